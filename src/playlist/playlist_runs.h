#pragma once

#include <string>

#include "app/engine_events.h"
#include "app/found_file.h"
#include "app/options.h"
#include "app/stop_token.h"
#include "playlist/run_executor.h"

namespace ondrill {

// The two runs, each planned and then carried out (PlanRun, ExecutePlan);
// they report through `events` alone (a TRunCollector makes a report).
// Relative names are resolved against `base`, the searched folder; the
// working directory is never changed. The options, the list and the base are
// the run's own copies, so a dialog or a search started meanwhile (the run
// lets the front end catch up between entries) cannot change them.

// The consolidated run: every found file into one playlist, named by the options.
void RunConsolidated(Options options, TFileList files, std::string base, TEngineEvents& events,
                     const TStopToken& stop, const TRunSettings& settings = {});

// The per-folder run: one playlist per folder, next to its songs or in the
// playlist directory.
void RunPerFolder(Options options, TFileList files, std::string base, TEngineEvents& events,
                  const TStopToken& stop, const TRunSettings& settings = {});

// The per-folder command's check before anything is shown: false when there
// is nothing to do (storing in a directory whose name is empty); raises
// "Error, Check Directory Name: DIR" when that directory does not exist. A
// relative directory is looked for in `base`, where the run puts the playlists.
bool PerFolderRunAllowed(const Options& options, const std::string& base);

}  // namespace ondrill
