/*
 * Both runs build a plan from the options, the list and the base, then hand it with the same list
 * to ExecutePlan; only the per-folder planner also receives the events.
 */
#include "playlist/playlist_runs.h"

#include "platform/directory.h"
#include "platform/error.h"
#include "playlist/run_plan.h"

namespace ondrill {

void RunConsolidated(Options options, TFileList files, std::string base, TEngineEvents& events,
                     const TStopToken& stop, const TRunSettings& settings) {
  ExecutePlan(PlanConsolidated(options, files, base), files, events, stop, settings);
}

void RunPerFolder(Options options, TFileList files, std::string base, TEngineEvents& events,
                  const TStopToken& stop, const TRunSettings& settings) {
  ExecutePlan(PlanPerFolder(options, files, base, &events), files, events, stop, settings);
}

bool PerFolderRunAllowed(const Options& options, const std::string& base) {
  if (!options.StoreInDirectory) return true;
  if (options.PlaylistDirectory.empty()) return false;
  // A relative directory is checked as resolved against base, where the playlists go, so the check
  // matches where they are written.
  if (!DirectoryExists(ResolvedAgainst(options.PlaylistDirectory, base))) {
    throw OndrillError("Error, Check Directory Name: " + options.PlaylistDirectory);
  }
  return true;
}

}  // namespace ondrill
