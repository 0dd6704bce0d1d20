#include "playlist/run_executor.h"

#include <algorithm>
#include <set>

#include "platform/directory.h"
#include "platform/error.h"
#include "platform/text_file.h"
#include "playlist/playlist_store.h"
#include "playlist/playlist_writer.h"
#include "playlist/run_cache.h"
#include "track/track_gatherer.h"

namespace ondrill {
namespace {

// With a cache, the writer also hands each file's row over to be stored,
// and the thread that stores them takes a processor from it now and then:
// the workers read this far ahead meanwhile (a few megabytes).
constexpr size_t kStoringWindow = 2048;

int JobsOf(const TRunSettings& settings) {
  return settings.Jobs <= 0 ? kDefaultJobs : std::min(settings.Jobs, kMaxJobs);
}

// One run of a plan: the track cache, the gatherer, the store, and the events
// as the front ends know them.
class TExecution {
 public:
  TExecution(const TRunPlan& plan, const TFileList& files, TEngineEvents& events,
             const TStopToken& stop, const TRunSettings& settings)
      : plan_(plan),
        files_(files),
        events_(events),
        stop_(stop),
        settings_(settings),
        cache_(settings.TrackCache, events),
        store_(plan, events, cache_),
        writer_(plan.Format) {}

  // Whether the run went to its end; false when a stop ended it.
  bool Consolidated();
  bool PerFolder();
  void Finish(bool complete) { cache_.Finish(files_, plan_, complete); }
  void Prune() {
    std::set<std::string> merged;
    for (const TPlannedPlaylist& playlist : plan_.Playlists) {
      merged.insert(playlist.DiscFolders.begin(), playlist.DiscFolders.end());
    }
    cache_.Prune(files_, plan_.Base, plan_.Directory, merged);
  }
  void FollowMoved() { cache_.FollowMoved(plan_, plan_.RemoveMoved || plan_.Prune); }

 private:
  TTrackGatherer Gatherer(const TPlaceholders& placeholders) {
    const size_t window =
        settings_.TrackCache.empty() ? TTrackGatherer::kDefaultWindow : kStoringWindow;
    return TTrackGatherer(files_, plan_.Gathered, placeholders, JobsOf(settings_), window,
                          ThreadWaits,
                          cache_.Known(files_, plan_, JobsOf(settings_), settings_.StampsAhead));
  }
  // Stores a per-folder playlist; one that fails alone is reported and the run goes on.
  void Store(const TPlannedPlaylist& playlist, const std::string& bytes);
  // Adds the entry's lines; false when it is left out.
  bool Add(const TPlannedEntry& entry, TTrackGatherer& gatherer);

  const TRunPlan& plan_;
  const TFileList& files_;
  TEngineEvents& events_;
  const TStopToken& stop_;
  const TRunSettings& settings_;
  TRunCache cache_;
  TPlaylistStore store_;
  TPlaylistWriter writer_;
};

bool TExecution::Add(const TPlannedEntry& entry, TTrackGatherer& gatherer) {
  if (entry.LeftOut != TLeftOut::lNone) {
    events_.LeftOut(entry.LeftOut, std::string(entry.Path));
    return false;
  }
  const TFoundFile file = files_[entry.File];
  TrackInfo info;
  if (entry.Gathered) {
    TGathered gathered = gatherer.Take(entry.File);
    cache_.Keep(file.FoundPath, gathered);
    if (!gathered.TagError.empty())
      events_.TagSkipped(std::string(file.FoundPath), gathered.TagError);
    info = std::move(gathered.Info);
  }
  writer_.Add(file.FoundPath, entry.Path, info);
  return true;
}

void TExecution::Store(const TPlannedPlaylist& playlist, const std::string& bytes) {
  try {
    store_.Store(playlist, bytes);
  } catch (const OndrillError& error) {
    // A full, read-only or vanished medium fails every playlist after this
    // one too: the run ends. Anything else (no permission for this folder, a
    // name refused, the folder removed meanwhile) is this playlist's alone.
    if (FailsEveryWrite(error.SystemError()) || !DirectoryExists(plan_.Base)) throw;
    events_.PlaylistFailed(playlist.Name, error.what());
  }
}

bool TExecution::Consolidated() {
  const TPlannedPlaylist& playlist = plan_.Playlists.front();
  const int total = static_cast<int>(playlist.Entries.size());
  {
    TTrackGatherer gatherer = Gatherer(kConsolidatedPlaceholders);
    for (int index = 0; index < total; ++index) {
      events_.Idle();
      if (stop_.Requested()) return false;
      Add(playlist.Entries[static_cast<size_t>(index)], gatherer);
      events_.RunProgress(TRunPhase::rpEntries, index + 1, total, {});
    }
  }  // no worker is left reading when the playlist is written
  // Written whole or not at all: the old file stays as it was.
  if (stop_.Requested()) return false;
  const std::string bytes = writer_.Finish();
  events_.PlaylistBytes(bytes, plan_.Format.LineEnding);
  if (playlist.OutsideRoot != 0) events_.KeptFullPaths(playlist.Name, playlist.OutsideRoot);
  store_.Store(playlist, bytes);
  return true;
}

bool TExecution::PerFolder() {
  const int total = static_cast<int>(plan_.Files);
  // A stop during the planning pass ends the run before anything is written.
  if (stop_.Requested()) return false;
  events_.RunProgress(TRunPhase::rpEntries, 0, total, {});
  const bool extended = plan_.Format.Form != TExtendedMode::emNone;
  // Gone before the run ends, however it ends: a failed write stops the workers.
  TTrackGatherer gatherer = Gatherer(kPerFolderPlaceholders);
  // Before anything is written: a playlist that moved here may be one whose
  // record names a place this run writes.
  FollowMoved();
  int done = 0;
  for (const TPlannedPlaylist& playlist : plan_.Playlists) {
    if (stop_.Requested()) return false;
    if (playlist.LeftAsItIs) {
      done += static_cast<int>(playlist.Unplanned);
      continue;
    }
    for (const TPlannedEntry& entry : playlist.Entries) {
      events_.Idle();
      events_.RunProgress(TRunPhase::rpEntries, ++done, total, playlist.Shown);
      if (Add(entry, gatherer) && !extended) events_.Idle();
    }
    const std::string bytes = writer_.Finish();
    if (playlist.LeftOut != TLeftOut::lNone) {
      events_.LeftOut(playlist.LeftOut, playlist.Name);
    } else {
      if (playlist.OutsideRoot != 0) events_.KeptFullPaths(playlist.Name, playlist.OutsideRoot);
      Store(playlist, bytes);
    }
  }
  // Removing files is more work the stop asked not to do.
  return !(plan_.Prune && stop_.Requested());
}

}  // namespace

void ExecutePlan(const TRunPlan& plan, const TFileList& files, TEngineEvents& events,
                 const TStopToken& stop, const TRunSettings& settings) {
  // An empty consolidated run writes nothing, not even an empty playlist.
  if (plan.Consolidated && plan.Playlists.empty()) {
    events.RunEnded(false);
    return;
  }
  TExecution run(plan, files, events, stop, settings);
  bool complete = false;
  bool failed = false;
  try {
    complete = plan.Consolidated ? run.Consolidated() : run.PerFolder();
  } catch (const OndrillError& error) {
    failed = true;
    events.RunFailed(error.what());
  }
  run.Finish(complete);
  if (!plan.Consolidated && plan.Prune && complete) run.Prune();
  events.RunEnded(!complete && !failed);
}

}  // namespace ondrill
