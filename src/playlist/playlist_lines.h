#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/found_file.h"
#include "app/options.h"
#include "app/track_info.h"

namespace ondrill {

// One playlist as it is built: its lines and the entries written so far. With
// the order by tags, the entries of one folder wait until the folder ends and
// then go in by disc and track number; those without come after, and ties go
// by name (the walk lists a folder's files format by format).
class TPlaylistLines {
 public:
  explicit TPlaylistLines(const Options& options);
  // `foundPath` is where the file was found.
  void Add(std::string_view foundPath, const std::string& entryPath, const TrackInfo& info);
  // The lines of the playlist built so far; the next one starts empty.
  TLineList Finish();

 private:
  struct TPending {
    std::string EntryPath;
    TrackInfo Info;
    std::pair<int64_t, int64_t> Key;  // disc, track; numberless last
    std::string Name;                 // the file's name in its folder
  };

  void FlushFolder();

  TExtendedMode form_;
  TFieldOrder order_;
  bool byTags_;
  TLineList lines_;
  int count_ = 0;
  std::string pendingFolder_;
  std::vector<TPending> pending_;
};

}  // namespace ondrill
