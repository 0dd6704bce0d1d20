#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ondrill {

enum class TExtendedMode { emNone, emM3u, emPls, emXspf };
// Relative: each entry's path from the folder that holds its playlist.
enum class TPathMode { pmNone, pmCut, pmRemove, pmRelative };
// The separator written in entry paths: the host's, or one for another reader.
enum class TSeparator { spNative, spSlash, spBackslash };

// Title field codes; a slot may hold any integer, and only 1 to 5 select a field.
enum FieldCode : int32_t {
  fcNone = 0,
  fcArtist = 1,
  fcAlbum = 2,
  fcTrack = 3,
  fcSong = 4,
  fcYear = 5
};

// The fields of an extended M3U title, first slot to fifth.
using TFieldOrder = std::array<int32_t, 5>;

struct TFormatFlags {
  bool Mp3 = false;
  bool Ogg = false;
  bool Wma = false;
  bool Ape = false;
  bool Aac = false;
  bool Flac = false;
  bool Opus = false;
  bool WavPack = false;
  bool Musepack = false;
  bool Wav = false;
  bool Aiff = false;
};

// The rows of the formats table (app/format_table.h).
inline constexpr size_t kFormatCount = 11;

// The wildcards of the folder scan: a slot for each enabled format, in the
// order of the formats table, each slot's wildcards listed one after the
// other (the aac slot also lists AAC in its usual container, "*.m4a").
using TSearchPatterns = std::vector<std::vector<std::string>>;

// What the settings file stores and the dialogs edit. A search and a run each
// take the options as they are when they start; a dialog edits a copy and
// hands it back when its choice takes effect.
struct Options {
  TFormatFlags FormatFlags;
  TFieldOrder FieldOrder = {0, 0, 0, 0, 0};
  TExtendedMode ExtendedMode = TExtendedMode::emNone;
  TPathMode PathMode = TPathMode::pmNone;
  bool ProperCase = false;
  bool Consolidated = false;      // one playlist of all, or one per folder
  bool StoreInDirectory = false;  // per-folder playlists all in PlaylistDirectory
  std::string PlaylistDirectory;
  std::string ConsolidatedFileName;
  bool Utf8Names = false;    // M3U playlists named ".m3u8"
  bool OrderByTags = false;  // a folder's entries by disc and track number
  bool TrackCache = true;    // values read from files kept for the next run
  bool Prune = false;        // per-folder runs remove the stale playlists they wrote
  // Entries written relative to this folder (a music server's music folder);
  // empty: the path mode decides.
  std::string RelativeTo;
  // A folder whose audio lies only in disc folders ("CD1", "Disc 2") gets one
  // playlist of all its discs.
  bool MergeDiscs = false;
  TSeparator Separator = TSeparator::spNative;
};

// The words the settings file stores.
const char* ExtendedModeWord(TExtendedMode mode);
const char* PathModeWord(TPathMode mode);
TExtendedMode ExtendedModeFromWord(const std::string& word);  // exact; anything else is none
TPathMode PathModeFromWord(const std::string& word);

// What the search looks for with these formats; none enabled: nothing.
TSearchPatterns SearchPatternsOf(const TFormatFlags& flags);

// At start-up no format at all becomes mp3 alone, so that mp3 is saved as
// enabled too. A choice of none made later stands: the search lists nothing.
void FallBackToMp3(TFormatFlags& flags);

// Switches ExtendedMode; the two default consolidated names follow the mode.
void SetExtendedMode(Options& options, TExtendedMode mode);

}  // namespace ondrill
