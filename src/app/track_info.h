#pragma once

#include <string>

namespace ondrill {

// The values of one file that an extended playlist entry shows.
struct TrackInfo {
  std::string Artist;
  std::string Album;
  std::string Track;
  std::string Song;
  std::string Year;
  std::string Disc;  // the part of a set, for the order by tags; never shown
  std::string DurationText = "0";
};

// Texts put in place of missing MP3 values; the two runs differ in two of them.
struct TPlaceholders {
  const char* Album;
  const char* Song;
};

inline constexpr TPlaceholders kConsolidatedPlaceholders = {"(not album)", "(no songname)"};
inline constexpr TPlaceholders kPerFolderPlaceholders = {"(no album)", "(no song title)"};

}  // namespace ondrill
