#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/engine_events.h"
#include "app/found_file.h"
#include "cache/row_storer.h"
#include "cache/stamps_ahead.h"
#include "cache/track_cache.h"
#include "playlist/run_plan.h"
#include "track/track_gatherer.h"

namespace ondrill {

// A run's use of the track cache: the rows of its files before it reads
// them, the rows and playlists it leaves for the next run, and the stale
// playlists it clears. Without a database it does nothing; what the
// database had to say goes to the run's events, each note once.
class TRunCache {
 public:
  // `path` empty: no cache.
  TRunCache(const std::string& path, TEngineEvents& events);
  ~TRunCache();
  TRunCache(const TRunCache&) = delete;
  TRunCache& operator=(const TRunCache&) = delete;

  // The rows of the files the plan gathers and the stamps of those files
  // now, taken by up to `jobs` threads, with those of the plan's playlists;
  // nothing without a cache.
  // With `ahead`, the files' stamps are the ones it took during the search.
  const TKnownTracks* Known(const TFileList& files, const TRunPlan& plan, int jobs,
                            TStampsAhead* ahead);
  // Keeps what reading the file at `path` gave, for the next run; stored a
  // batch at a time on a thread of its own, each in a transaction of its
  // own, so that a run stopped or killed midway leaves what it read before
  // for the next. `path` (the found list's) stays as it is until Finish().
  void Keep(std::string_view path, TGathered& gathered);
  // Whether the playlist at `path` (absolute) is, by its stamp, the file a
  // run recorded holding bytes of `hash`; `stamp` is its stamp, taken before
  // any read of it. Always false without a cache.
  bool Holds(const std::string& path, const std::string& hash, std::optional<TFileStamp>& stamp);
  // The playlist at `path` (absolute), just written, lists music folder
  // `folder` and holds bytes of `hash`.
  void Wrote(const std::string& path, const std::string& folder, const std::string& hash);
  // The same for one left as it was, whose stamp `stamp` Holds() gave.
  void Kept(const std::string& path, const std::string& folder, const std::string& hash,
            const std::optional<TFileStamp>& stamp);
  // Stores what the run kept; a run that handled every file also forgets the
  // rows of files gone from under the plan's base (an update that left
  // playlists as they were: from under the folders it wrote for).
  void Finish(const TFileList& files, const TRunPlan& plan, bool complete);
  // Finds, in the folders whose playlists a per-folder plan puts next to
  // their songs, the playlists earlier runs wrote that moved there with a
  // renamed folder: their bytes are those of a record whose file no longer
  // holds them. With `remove`, one of the plan's form that is not the plan's
  // playlist for its folder is removed; every other one keeps its record,
  // which now names where it is. Call after Known() and before the run
  // writes anything.
  void FollowMoved(const TRunPlan& plan, bool remove);
  // Removes the playlists earlier runs wrote for folders under `scanRoot` that
  // hold none of `files`, where they still hold what was written: next to
  // their songs, or in `directory` when it is not empty.
  // `merged`: disc folders whose songs went into their album's playlist.
  void Prune(const TFileList& files, const std::string& scanRoot, const std::string& directory,
             const std::set<std::string>& merged = {});

 private:
  void Say();
  // Matches the rows of the entries `stamped` (places in the plan
  // `gathered` of `files`, with their files' stamps); false when the
  // database failed.
  bool MatchBatch(const TFileList& files, const TFileIndices& gathered,
                  const std::vector<std::pair<size_t, TFileStamp>>& stamped);
  // Reads the rows of entries [from, to) of the plan `gathered` of `files`
  // (only those whose rows serve, with `serving`), in their paths' byte
  // order, into `take`; false when the database failed.
  bool ReadBatch(const TFileList& files, const TFileIndices& gathered, size_t from, size_t to,
                 bool serving, const TKnownTracks::TTake& take);
  // Reads the rows of the paths of `batch` into `take`, each with the
  // number beside its path; false when the database failed.
  bool ReadInOrder(std::vector<std::pair<std::string_view, size_t>> batch,
                   const std::function<void(size_t, std::string_view)>& take);

  std::unique_ptr<TTrackCache> cache_;
  std::unique_ptr<TRowStorer> storer_;  // after the cache: gone first
  TEngineEvents& events_;
  TKnownTracks known_;
  // It held no row under the searched folder before this run: none can be gone.
  bool firstRun_ = false;
  std::vector<std::pair<std::string_view, TCachedTrack>> fresh_;  // not stored yet
  size_t stored_ = 0;  // rows handed over to be stored, fresh_'s included
  std::vector<TPlaylistRecord> written_;
  // The plan's playlists' stamps as Known() took them, and what is recorded.
  struct TPlaylistNow {
    std::optional<TFileStamp> Now;
    std::optional<TPlaylistStamp> Recorded;
  };
  std::unordered_map<std::string_view, TPlaylistNow> playlists_;
};

}  // namespace ondrill
