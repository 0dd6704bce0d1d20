#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/engine_events.h"
#include "app/found_file.h"
#include "app/options.h"
#include "app/stop_token.h"
#include "front/run_report.h"
#include "playlist/run_executor.h"
#include "playlist/run_plan.h"

namespace ondrill {

// What a watch update leaves as it is.
struct TPlaylistChoice {
  // The per-folder playlists that come out as they are; null: every playlist
  // is planned and written.
  TLeftAsItIs Same;
  // Told the plan once it is made, before the run.
  std::function<void(const TRunPlan&)> Planned;
  // The playlists that moved here with a renamed folder are removed.
  bool RemoveMoved = false;
  // The folders searched again (TRunPlan::SearchedAgain).
  std::vector<std::string> SearchedAgain;
};

// How one playlist run goes beyond its options.
struct TRunRequest {
  TRunSettings Settings;
  TPlaylistChoice Choice;
  // Whether the report keeps the consolidated playlist's lines (a window shows them).
  bool KeepLines = true;
};

// Plans the run `options` choose over `files`, found below `root`, lets the
// request's choice mark what is left as it is, and carries it out, its
// events to `events`; returns what it did. The caller has made the checks
// before a run (RunRefusal).
TRunReport RunPlaylists(const Options& options, const TFileList& files, const std::string& root,
                        TEngineEvents& events, const TStopToken& stop, const TRunRequest& request);

// Why the run `options` choose (Consolidated or not) cannot start over the
// files of `root`, as both front ends say it; empty when it can. Raises
// "Error, Check Directory Name: DIR" where the per-folder run's directory
// does not exist.
std::string RunRefusal(const Options& options, const std::string& root);

// The track cache the runs use under `options`: empty without one.
std::string TrackCacheFor(const Options& options);

}  // namespace ondrill
