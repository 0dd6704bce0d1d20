#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/track_info.h"
#include "playlist/playlist_forms.h"
#include "playlist/run_plan.h"

namespace ondrill {

// Writes one playlist after another as the plan's form and fields say: its
// bytes as they are to be stored. With the order by tags, the entries of one
// folder wait until the folder ends and then go in by disc and track number;
// those without come after, and ties go by name (the walk lists a folder's
// files format by format).
class TPlaylistWriter {
 public:
  explicit TPlaylistWriter(const TPlanFormat& format);
  // `foundPath` is where the file was found.
  void Add(std::string_view foundPath, std::string_view entryPath, const TrackInfo& info);
  // The bytes of the playlist written so far; the next one starts empty.
  std::string Finish();

 private:
  struct TPending {
    std::string EntryPath;
    TrackInfo Info;
    std::pair<int64_t, int64_t> Key;  // disc, track; numberless last
    std::string Name;                 // the file's name in its folder
  };

  void Entry(std::string_view entryPath, const TrackInfo& info);
  void FlushFolder();

  const TPlanFormat& format_;
  const TPlaylistForm& form_;
  TPlaylistText text_;
  int count_ = 0;
  std::string pendingFolder_;
  std::vector<TPending> pending_;
};

}  // namespace ondrill
