#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>

#include "app/found_file.h"
#include "app/options.h"
#include "app/settings.h"
#include "cache/stamps_ahead.h"
#include "cache/track_cache.h"
#include "cli/cli_dry_run.h"
#include "cli/cli_events.h"
#include "cli/cli_options.h"
#include "cli/cli_watch.h"
#include "platform/directory.h"
#include "platform/error.h"
#include "platform/input_file.h"
#include "platform/path_helpers.h"
#include "platform/profile_file.h"
#include "playlist/playlist_runs.h"
#include "playlist/run_plan.h"
#include "search/folder_scan.h"

namespace ondrill {
namespace {

// The folder tree hands the search absolute paths; so does the command line,
// whose runs resolve relative playlist names against that folder.
std::string AbsoluteFolder(const std::string& folder) {
  return WithoutTrailingSeparators(std::filesystem::absolute(folder).lexically_normal().string());
}

// The playlist run over the files found below `root`; `only` marks the
// playlists a watch update leaves as they are.
TPass RunFound(const CliOptions& cli, const Options& options, const TFileList& files,
               const std::string& root, TCliEvents& events, const TStopToken& stop,
               const TPlaylistChoice& only = {}, TStampsAhead* ahead = nullptr) {
  TPass pass;
  pass.Found = files.size();
  if (files.empty()) return pass;
  if (!options.Consolidated && !PerFolderRunAllowed(options, root)) return pass;

  TRunSettings run;
  run.Jobs = cli.Jobs;
  run.TrackCache = options.TrackCache ? DefaultTrackCachePath() : "";
  run.StampsAhead = ahead;
  pass.Ran = true;
  TRunPlan plan = PlanRun(options, files, root);
  if (only) only(plan);
  TRunCollector collector(events, /*keepLines=*/false);
  ExecutePlan(plan, files, collector, stop, run);
  pass.Report = collector.TakeReport();
  return pass;
}

TPass SearchAndRun(const CliOptions& cli, const Options& options, TCliEvents& events,
                   TMusicSearch& search, const TStopToken& stop) {
  // The run follows the search at once: the stamps of the files it reads are
  // checked against the track cache's, and taken while the search walks on
  // (on a thread of their own: not with --jobs 1, which asks for none).
  std::optional<TStampsAhead> ahead;
  if (options.TrackCache && RunReadsFiles(options) && cli.Jobs != 1 && !cli.List && !cli.DryRun &&
      !DefaultTrackCachePath().empty()) {
    ahead.emplace();
    search.OnFolderFiles([&](const std::string& dir, std::vector<std::string> names) {
      ahead->Listed(dir, std::move(names));
    });
  }
  search.Run(options, AbsoluteFolder(cli.Folder), events, stop);
  search.OnFolderFiles({});
  events.EndProgress();

  if (cli.List) {
    for (const auto& file : search.Found()) {
      std::fwrite(file.Listed.data(), 1, file.Listed.size(), stdout);
      std::fputc('\n', stdout);
    }
    std::fflush(stdout);
  }
  TPass pass;
  pass.Found = search.Found().size();
  if (search.Halted()) pass.Exit = 130;
  if (!search.Failure().empty()) pass.Exit = 1;
  if (pass.Exit != 0 || cli.List || search.Found().empty()) return pass;
  if (cli.DryRun) {
    if (!options.Consolidated && !PerFolderRunAllowed(options, search.ScanRoot())) return pass;
    const std::string listing = PlanListing(PlanRun(options, search.Found(), search.ScanRoot()));
    std::fwrite(listing.data(), 1, listing.size(), stdout);
    std::fflush(stdout);
    return pass;
  }
  return RunFound(cli, options, search.Found(), search.ScanRoot(), events, stop, {},
                  ahead ? &*ahead : nullptr);
}

// The command without --watch. Ctrl+C is caught from before the settings are
// read until the command ends: a stop in the search or in the run ends it
// with 130, after what it wrote.
int RunOnce(const CliOptions& cli, const Options& options, TCliEvents& events, TStopToken& stop) {
  TMusicSearch search;
  events.WatchStop(&stop);
  const TPass pass = SearchAndRun(cli, options, events, search, stop);
  if (pass.Ran) return events.EndRun(pass.Report);
  if (pass.Exit == 130 && !cli.List) {
    TRunReport none;  // stopped in the search: no run was begun
    none.Halted = true;
    events.EndRun(none);
  }
  return pass.Exit;
}

Options CommandOptions(const CliOptions& cli) {
  const std::string workingDir = GetCurrentDir();
  Options options;
  options.PlaylistDirectory = workingDir;
  if (!cli.NoSettings) {
    const std::string path = cli.SettingsFile.value_or(SettingsFilePath(workingDir));
    // Only a readability check: the profile file reads the settings itself.
    if (cli.SettingsFile && !InputFile(*cli.SettingsFile).IsOpen()) {
      throw OndrillError("Cannot read settings file " + *cli.SettingsFile);
    }
    // The settings' start folder is the window's business; FOLDER replaces it.
    options = LoadSettings(ProfileFile(path), workingDir).Values;
  }
  FallBackToMp3(options.FormatFlags);
  ApplyCliOptions(cli, options);

  if (!DirectoryExists(cli.Folder)) throw OndrillError("No such folder: " + cli.Folder);
  if (cli.IntoDirectory && !cli.IntoDirectory->empty()) {
    options.PlaylistDirectory = AbsoluteFolder(*cli.IntoDirectory);
  }
  return options;
}

int Run(const CliOptions& cli) {
  TCliEvents events(cli.Quiet, ::isatty(STDERR_FILENO) != 0);
  if (!cli.Watch) {
    TStopToken stop;
    const TInterruptHandler interrupt(stop);
    return RunOnce(cli, CommandOptions(cli), events, stop);
  }
  const Options options = CommandOptions(cli);
  // Absolute once: the watch and every update name the same folder.
  CliOptions watched = cli;
  watched.Folder = AbsoluteFolder(cli.Folder);
  return WatchFolder(watched.Folder, watched, options,
                     [&](TCliEvents& runEvents, const TFileList& files, const TStopToken& stop,
                         const TPlaylistChoice& only, bool first) {
                       TPass pass =
                           RunFound(watched, options, files, watched.Folder, runEvents, stop, only);
                       if (first && pass.Ran) pass.Exit = runEvents.EndRun(pass.Report);
                       return pass;
                     });
}

}  // namespace
}  // namespace ondrill

int main(int argc, char** argv) {
  using namespace ondrill;
  const std::vector<std::string> args(argv + 1, argv + argc);
  const CliParseResult parsed = ParseCommandLine(args);
  if (!parsed.Error.empty()) {
    std::cerr << "ondrill-cli: " << parsed.Error << "\nTry 'ondrill-cli --help'.\n";
    return 2;
  }
  if (parsed.Options.Help) {
    std::cout << UsageText();
    return 0;
  }
  if (parsed.Options.Version) {
    std::cout << "ondrill-cli " << ONDRILL_VERSION << '\n';
    return 0;
  }
  try {
    return Run(parsed.Options);
  } catch (const std::exception& e) {
    std::cerr << "ondrill-cli: " << e.what() << '\n';
    return 1;
  }
}
