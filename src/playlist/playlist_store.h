#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/engine_events.h"
#include "app/found_file.h"
#include "cache/track_cache.h"
#include "playlist/run_plan.h"

namespace ondrill {

class TRunCache;

// Puts a run's playlists on disk. A playlist that already holds its bytes is
// left alone, inode and time and all (sync tools and media servers would see
// a rewrite as new). A per-folder playlist whose name the medium refuses
// ("AC:DC" on FAT) is written once more with the characters such media refuse
// replaced, never over another playlist of the run. The cache records where
// each per-folder playlist went, for the stale playlists of later runs.
class TPlaylistStore {
 public:
  TPlaylistStore(const TRunPlan& plan, TEngineEvents& events, TRunCache& cache);

  // Stores `bytes` as `playlist` of the plan. Raises OndrillError when it
  // cannot, naming the playlist as the run reports it.
  void Store(const TPlannedPlaylist& playlist, const std::string& bytes);

 private:
  void StoreRenamed(const TPlannedPlaylist& playlist, const std::string& bytes,
                    const std::string& hash, uint32_t refused);
  // Whether the file at `path` holds `bytes`, of `hash`; `stamp` is its stamp.
  bool Holds(const std::string& path, std::string_view bytes, const std::string& hash,
             std::optional<TFileStamp>& stamp);
  // Reports the playlist `name` stored, written or left as it was.
  void Stored(const std::string& name, bool unchanged);
  bool Taken(const std::string& stem, const std::string& name) const;

  const TRunPlan& plan_;
  TEngineEvents& events_;
  TRunCache& cache_;
  std::vector<std::string> stored_;  // the names stored so far, as reported
};

// Whether the file at `path` holds exactly `bytes`.
bool FileHolds(const std::string& path, std::string_view bytes);

}  // namespace ondrill
