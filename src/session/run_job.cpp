#include "session/run_job.h"

#include "cache/track_cache.h"
#include "platform/path_helpers.h"
#include "playlist/playlist_runs.h"

namespace ondrill {
namespace {

// A consolidated name that names a file: quotes and the spaces around left
// out, not empty, not a folder.
bool NamesPlaylistFile(std::string name) {
  std::erase(name, '"');
  const size_t first = name.find_first_not_of(" \t");
  if (first == std::string::npos) return false;
  name = name.substr(first, name.find_last_not_of(" \t") - first + 1);
  return !BareFileName(name).empty();
}

}  // namespace

TRunReport RunPlaylists(const Options& options, const TFileList& files, const std::string& root,
                        TEngineEvents& events, const TStopToken& stop, const TRunRequest& request) {
  TRunPlan plan = PlanRun(options, files, root, &events, request.Choice.Same);
  plan.RemoveMoved = plan.RemoveMoved || request.Choice.RemoveMoved;
  if (!plan.Consolidated) plan.SearchedAgain = request.Choice.SearchedAgain;
  if (request.Choice.Planned) request.Choice.Planned(plan);
  TRunCollector collector(events, request.KeepLines);
  ExecutePlan(plan, files, collector, stop, request.Settings);
  return collector.TakeReport();
}

std::string RunRefusal(const Options& options, const std::string& root) {
  if (options.Consolidated) {
    // An empty name would write a hidden ".m3u" in the searched folder.
    if (!NamesPlaylistFile(options.ConsolidatedFileName)) {
      return "Type a name for the consolidated playlist";
    }
    return {};
  }
  if (!PerFolderRunAllowed(options, root)) {
    return "Type the directory to store the playlists in, or clear \"Store all created "
           "playlists in specific directory\"";
  }
  return {};
}

std::string TrackCacheFor(const Options& options) {
  return options.TrackCache ? DefaultTrackCachePath() : std::string();
}

}  // namespace ondrill
