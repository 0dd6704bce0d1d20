#pragma once

#include <string>

#include "app/engine_events.h"
#include "app/found_file.h"
#include "app/stop_token.h"
#include "playlist/run_plan.h"

namespace ondrill {

class TStampsAhead;

// How a run goes about its work, not what it writes; not a saved option.
struct TRunSettings {
  // Files the extended runs read at a time: 1 reads them one by one on the
  // calling thread, more read ahead on worker threads; 0 is kDefaultJobs.
  // The playlists and the events are the same either way.
  int Jobs = 0;
  // The track cache's database; empty: every file is read, nothing is kept.
  // The playlists and the events are the same either way.
  std::string TrackCache;
  // The stamps of the found files, taken while they were searched just
  // before (not the caller's to use again); null: the run takes them.
  TStampsAhead* StampsAhead = nullptr;
};
// Reads waiting on the disk overlap: on two cores, 20,000 MP3s from a cold
// cache took a third of the time with 16 jobs; 32 gained nothing more.
inline constexpr int kDefaultJobs = 16;
inline constexpr int kMaxJobs = 64;

// Carries out `plan` over `files`, the list it was made from: reads what it
// gathers (through the track cache), writes its playlists, records them and,
// per-folder with plan.Prune, removes the stale ones of earlier runs (with
// plan.RemoveMoved too, those that moved with a renamed folder).
// Every outcome is an event, reported on the calling thread in the plan's
// order, RunEnded last; a TRunCollector makes a report of them.
//
// A stop requested through `stop` ends a per-folder run between playlists
// (the one begun is written whole; none after it is begun; nothing is
// pruned), and a consolidated run before its playlist is written, the old
// file left as it was. A per-folder playlist that cannot be written is
// reported (PlaylistFailed) and the run goes on, unless the failure fails
// every write (a full, read-only or vanished medium): that ends the run, and
// those written before it remain.
void ExecutePlan(const TRunPlan& plan, const TFileList& files, TEngineEvents& events,
                 const TStopToken& stop, const TRunSettings& settings = {});

}  // namespace ondrill
