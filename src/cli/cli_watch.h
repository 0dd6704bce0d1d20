#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "app/options.h"
#include "cli/cli_events.h"
#include "cli/cli_options.h"
#include "playlist/playlist_runs.h"
#include "playlist/run_plan.h"
#include "search/folder_scan.h"
#include "session/run_job.h"
#include "watch/found_tree.h"

namespace ondrill {

// One playlist run over the files found.
struct TPass {
  int Exit = 0;
  bool Ran = false;  // a playlist run was made and Report holds what it did
  size_t Found = 0;
  TRunReport Report;
};
// Makes the playlist run over `files`, found below the watched folder,
// stopped through `stop`, writing the playlists `only` takes; `first` is the
// first run, which reports as a run without --watch does.
using TRunFunction =
    std::function<TPass(TCliEvents&, const TFileList& files, const TStopToken& stop,
                        const TPlaylistChoice& only, bool first)>;

// --watch: the first run, then an update after each settled change of `root`,
// until SIGTERM or SIGINT (0) or the root is gone (1). An update searches
// again only where the tree changed and says in one line on standard error
// what it did.
int WatchFolder(const std::string& root, const CliOptions& cli, const Options& options,
                const TRunFunction& run);

}  // namespace ondrill
