#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>

#include "app/found_file.h"
#include "app/options.h"
#include "app/settings.h"
#include "cache/track_cache.h"
#include "cli/cli_events.h"
#include "cli/cli_options.h"
#include "cli/cli_watch.h"
#include "platform/directory.h"
#include "platform/error.h"
#include "platform/input_file.h"
#include "platform/profile_file.h"
#include "playlist/playlist_runs.h"
#include "search/folder_scan.h"
#include "search/path_helpers.h"

namespace ondrill {
namespace {

// The folder tree hands the search absolute paths; so does the command line,
// which also keeps the per-folder run's paths valid once the scan root is current.
std::string AbsoluteFolder(const std::string& folder) {
  return WithoutTrailingSeparators(std::filesystem::absolute(folder).lexically_normal().string());
}

// Finishes a run: its failure, or what it wrote and left out.
int Report(TCliEvents& events, const TRunReport& report) {
  events.EndProgress();
  for (const auto& note : report.CacheNotes) events.Warn("ondrill-cli: " + note);
  if (!report.Error.empty()) {
    events.Warn("ondrill-cli: " + report.Error);
    return 1;
  }
  for (const auto& name : report.Written) events.Say("Playlist stored in " + name);
  for (const auto& renamed : report.Renamed) events.Warn(renamed);
  if (!report.Unchanged.empty()) events.Say(WrittenCountText(report));
  for (const auto& name : report.Removed) events.Say("Stale playlist removed: " + name);
  for (const auto& error : report.TagErrors) {
    events.Warn("ondrill-cli: ID3v2 tag not read, entry written without it: " + error);
  }
  for (const auto& skipped : report.Skipped) events.Warn("ondrill-cli: " + skipped);
  return 0;
}

TPass SearchAndRun(const CliOptions& cli, const Options& options, TCliEvents& events,
                   TMusicSearch& search) {
  search.Run(options, AbsoluteFolder(cli.Folder), events);
  if (!cli.Watch) RestoreInterruptHandler();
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
  const bool ended = search.Halted() || !search.Failure().empty();
  if (ended) pass.Exit = 1;
  if (ended || cli.List || search.Found().empty()) return pass;
  if (!options.Consolidated && !PerFolderRunAllowed(options, search.ScanRoot())) return pass;

  const TRunSettings run{cli.Jobs, options.TrackCache ? DefaultTrackCachePath() : ""};
  const TStopToken& stop = search.StopToken();
  pass.Ran = true;
  pass.Report =
      options.Consolidated
          ? RunConsolidated(options, search.TakeFound(), search.ScanRoot(), events, stop, run)
          : RunPerFolder(options, search.TakeFound(), search.ScanRoot(), events, stop, run);
  return pass;
}

int Run(const CliOptions& cli) {
  TCliEvents events(cli.Quiet, ::isatty(STDERR_FILENO) != 0);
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
  DeriveSearchPatterns(options, /*atStartUp=*/true);
  ApplyCliOptions(cli, options);

  if (!DirectoryExists(cli.Folder)) throw OndrillError("No such folder: " + cli.Folder);
  if (cli.IntoDirectory && !cli.IntoDirectory->empty()) {
    options.PlaylistDirectory = AbsoluteFolder(*cli.IntoDirectory);
  }

  if (cli.Watch) {
    // Absolute once: a run makes the folder current.
    CliOptions watched = cli;
    watched.Folder = AbsoluteFolder(cli.Folder);
    return WatchFolder(watched.Folder, watched, options,
                       [&](TCliEvents& runEvents, TMusicSearch& search, bool first) {
                         TPass pass = SearchAndRun(watched, options, runEvents, search);
                         if (first && pass.Ran) pass.Exit = Report(runEvents, pass.Report);
                         return pass;
                       });
  }
  TMusicSearch search;
  events.WatchStop(&search.StopToken());
  InstallInterruptHandler(search.StopToken());
  const TPass pass = SearchAndRun(cli, options, events, search);
  return pass.Ran ? Report(events, pass.Report) : pass.Exit;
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
