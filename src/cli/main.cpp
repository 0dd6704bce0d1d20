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
#include "cli/stop_signals.h"
#include "platform/directory.h"
#include "platform/error.h"
#include "platform/input_file.h"
#include "platform/path_helpers.h"
#include "platform/profile_file.h"
#include "playlist/entry_path.h"
#include "playlist/playlist_runs.h"
#include "playlist/run_plan.h"
#include "search/folder_scan.h"
#include "session/session.h"

namespace ondrill {
namespace {

// The folder tree hands the search absolute paths; so does the command line,
// whose runs resolve relative playlist names against that folder.
std::string AbsoluteFolder(const std::string& folder) {
  return WithoutTrailingSeparators(std::filesystem::absolute(folder).lexically_normal().string());
}

// The playlist run over the files found below `root`; `only` marks the
// playlists a watch update leaves as they are.
TPass RunFound(TSession& session, TCliEvents& events, const CliOptions& cli, const TFileList& files,
               const std::string& root, const TStopToken& stop, const TPlaylistChoice& only = {},
               TStampsAhead* ahead = nullptr) {
  TPass pass;
  pass.Found = files.size();
  if (files.empty()) return pass;
  // A run that cannot start says why, in the window's words.
  const Options& options = session.Values();
  if (const std::string refusal = RunRefusal(options, root); !refusal.empty()) {
    events.Warn("ondrill-cli: " + refusal);
    pass.Exit = 1;
    return pass;
  }

  TRunRequest request;
  request.Settings.Jobs = cli.Jobs;
  request.Settings.TrackCache = TrackCacheFor(options);
  request.Settings.StampsAhead = ahead;
  request.Choice = only;
  request.KeepLines = false;
  pass.Ran = true;
  pass.Report = session.RunHere(files, root, stop, request);
  return pass;
}

TPass SearchAndRun(const CliOptions& cli, TSession& session, TCliEvents& events,
                   const TStopToken& stop) {
  const Options& options = session.Values();
  // The run follows the search at once: the stamps of the files it reads are
  // checked against the track cache's, and taken while the search walks on
  // (on a thread of their own: not with --jobs 1, which asks for none).
  // Without a cache yet there is nothing to check them against.
  std::optional<TStampsAhead> ahead;
  std::function<void(const std::string&, std::vector<std::string>)> folderFiles;
  const std::string cache = DefaultTrackCachePath();
  std::error_code noCache;
  if (options.TrackCache && RunReadsFiles(options) && cli.Jobs != 1 && !cli.List && !cli.DryRun &&
      !cache.empty() && std::filesystem::exists(cache, noCache)) {
    ahead.emplace();
    folderFiles = [&](const std::string& dir, std::vector<std::string> names) {
      ahead->Listed(dir, std::move(names));
    };
  }
  session.SearchHere(AbsoluteFolder(cli.Folder), stop, std::move(folderFiles));
  events.EndProgress();

  const TFileList& found = session.Found();
  if (cli.List) {
    // As the run would list them: from the medium's root with cut.
    TMediumCut medium;
    std::string cut;
    for (const auto& file : found) {
      std::string_view listed = file.Listed;
      if (options.PathMode == TPathMode::pmCut) {
        cut = medium.Of(listed, file.FoundPath);
        listed = cut;
      }
      std::fwrite(listed.data(), 1, listed.size(), stdout);
      std::fputc('\n', stdout);
    }
    std::fflush(stdout);
  }
  TPass pass;
  pass.Found = found.size();
  if (session.SearchHalted()) pass.Exit = 130;
  if (!session.SearchFailure().empty()) pass.Exit = 1;
  if (pass.Exit != 0 || cli.List || found.empty()) return pass;
  if (cli.DryRun) {
    if (const std::string refusal = RunRefusal(options, session.ScanRoot()); !refusal.empty()) {
      events.Warn("ondrill-cli: " + refusal);
      pass.Exit = 1;
      return pass;
    }
    const std::string listing = PlanListing(PlanRun(options, found, session.ScanRoot()));
    std::fwrite(listing.data(), 1, listing.size(), stdout);
    std::fflush(stdout);
    return pass;
  }
  return RunFound(session, events, cli, found, session.ScanRoot(), stop, {},
                  ahead ? &*ahead : nullptr);
}

// The command without --watch. Ctrl+C is caught from before the settings are
// read until the command ends: a stop in the search or in the run ends it
// with 130, after what it wrote.
int RunOnce(const CliOptions& cli, const Options& options, TCliEvents& events, TStopToken& stop) {
  TSession session(events);
  session.Values() = options;
  events.WatchStop(&stop);
  const TPass pass = SearchAndRun(cli, session, events, stop);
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
  if (cli.RelativeTo) options.RelativeTo = AbsoluteFolder(*cli.RelativeTo);
  return options;
}

// A music folder given that cannot hold the searched one: nothing would
// come out relative to it.
std::string RelativeToError(const CliOptions& cli) {
  if (!cli.RelativeTo || !DirectoryExists(cli.Folder)) return {};
  if (!DirectoryExists(*cli.RelativeTo)) return "--relative-to: no such folder: " + *cli.RelativeTo;
  const std::string root = AbsoluteFolder(*cli.RelativeTo);
  const std::string folder = AbsoluteFolder(cli.Folder);
  if (folder == root || PathBelow(root, folder, folder)) return {};
  return "--relative-to: " + *cli.RelativeTo + " does not hold " + cli.Folder;
}

int Run(const CliOptions& cli) {
  TCliEvents events(cli.Quiet, ::isatty(STDERR_FILENO) != 0);
  if (!cli.Watch) {
    TStopToken stop;
    const TStopSignals interrupt(stop, /*terminate=*/false);
    return RunOnce(cli, CommandOptions(cli), events, stop);
  }
  const Options options = CommandOptions(cli);
  // Absolute once: the watch and every update name the same folder.
  CliOptions watched = cli;
  watched.Folder = AbsoluteFolder(cli.Folder);
  return WatchFolder(watched.Folder, watched, options,
                     [&](TCliEvents& runEvents, const TFileList& files, const TStopToken& stop,
                         const TPlaylistChoice& only, bool first) {
                       TSession session(runEvents);
                       session.Values() = options;
                       TPass pass =
                           RunFound(session, runEvents, watched, files, watched.Folder, stop, only);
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
  if (const std::string error = RelativeToError(parsed.Options); !error.empty()) {
    std::cerr << "ondrill-cli: " << error << "\nTry 'ondrill-cli --help'.\n";
    return 2;
  }
  try {
    return Run(parsed.Options);
  } catch (const std::exception& e) {
    std::cerr << "ondrill-cli: " << e.what() << '\n';
    return 1;
  }
}
