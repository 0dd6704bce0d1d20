#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "app/options.h"
#include "cli/cli_events.h"
#include "cli/cli_options.h"
#include "playlist/playlist_runs.h"
#include "search/folder_scan.h"

namespace ondrill {

// One search and playlist run over the folder.
struct TPass {
  int Exit = 0;
  bool Ran = false;  // a playlist run was made and Report holds what it did
  size_t Found = 0;
  TRunReport Report;
};
// Makes one pass with the events, search and stop token given; `first` is the
// first run, which reports as a run without --watch does.
using TPassFunction =
    std::function<TPass(TCliEvents&, TMusicSearch&, const TStopToken&, bool first)>;

// --watch: the first run, then an update after each settled change of `root`,
// until SIGTERM or SIGINT (0) or the root is gone (1). An update says in one
// line on standard error what it did.
int WatchFolder(const std::string& root, const CliOptions& cli, const Options& options,
                const TPassFunction& pass);

}  // namespace ondrill
