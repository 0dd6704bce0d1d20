#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "cache/track_cache.h"
#include "playlist/run_plan.h"
#include "session/run_job.h"
#include "watch/found_tree.h"

namespace ondrill {

// The per-folder playlists a watch update writes: those of the folders it
// searched again, those planned otherwise than last time (a name made anew
// when a folder of the same name came or went, a disc gone from an album),
// those deleted or edited since, and every one after a whole search or a
// failed run. The others would come out as they are: they are left so, and
// their entries are not even planned, so an update costs what changed.
class TPlaylistsToWrite {
 public:
  // The choice for the next run over `tree`'s list: what it leaves as it
  // is; the playlists that moved with their folder go.
  TPlaylistChoice Choice(const TFoundTree& tree);
  // What the run did: its plan stands but for the playlists named in
  // `failed`, which the next update writes again; when the run failed, the
  // next one writes everything again.
  void Done(bool written, const std::vector<std::string>& failed = {});

 private:
  // What decides a playlist's bytes besides its folders' files and their
  // tags, known before its entries are planned.
  static size_t Fingerprint(const TPlannedPlaylist& playlist);
  bool LeftAsItIs(const TFoundTree& tree, const TPlannedPlaylist& playlist);

  // A playlist as the last update left it: its plan and its file's stamp.
  struct TWritten {
    size_t Print = 0;
    std::string Name;  // as the run reports it
    std::string Path;
    std::optional<TFileStamp> Stamp;
    bool Stamped = false;  // Stamp taken (nothing, for a file that is not there)
  };
  bool all_ = true;
  std::unordered_map<std::string, TWritten> prints_;  // music folder → its playlist
  std::unordered_map<std::string, TWritten> next_;
};

}  // namespace ondrill
