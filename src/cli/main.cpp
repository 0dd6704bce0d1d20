#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>

#include "app/found_file.h"
#include "app/option_state.h"
#include "app/settings.h"
#include "cli/cli_options.h"
#include "cli/cli_port.h"
#include "platform/directory.h"
#include "platform/error.h"
#include "platform/input_file.h"
#include "platform/path_style.h"
#include "platform/profile_file.h"
#include "playlist/playlist_runs.h"
#include "search/folder_scan.h"

namespace ondrill {
namespace {

// The folder tree hands the search absolute paths; so does the command line,
// which also keeps the per-folder run's paths valid once ScanRoot is current.
std::string AbsoluteFolder(const std::string& folder) {
  std::string path = std::filesystem::absolute(folder).lexically_normal().string();
  while (path.size() > 1 && path.back() == kHostSeparator) path.pop_back();
  return path;
}

void WarnReport(TCliPort& port, const TRunReport& report) {
  for (const auto& error : report.TagErrors) {
    port.Warn("ondrill-cli: ID3v2 tag not read, entry written without it: " + error);
  }
  for (const auto& skipped : report.Skipped) port.Warn("ondrill-cli: " + skipped);
}

int Run(const CliOptions& options) {
  TCliPort port(options.Quiet, ::isatty(STDERR_FILENO) != 0);
  OptionState state;
  const std::string workingDir = GetCurrentDir();
  state.PlaylistDirectory = workingDir;
  state.SettingsPath =
      options.SettingsFile.value_or(workingDir + kHostSeparator + kSettingsFileName);
  if (!options.NoSettings) {
    // Only a readability check: the profile file reads the settings itself.
    if (options.SettingsFile && !InputFile(*options.SettingsFile).IsOpen()) {
      throw OndrillError("Cannot read settings file " + *options.SettingsFile);
    }
    // The settings' start folder is the window's business; FOLDER replaces it.
    LoadSettings(state, ProfileFile(state.SettingsPath), port);
  }
  DeriveSearchPatterns(state, /*atStartUp=*/true);
  ApplyCliOptions(options, state);

  if (!DirectoryExists(options.Folder)) throw OndrillError("No such folder: " + options.Folder);
  state.SelectedFolder = AbsoluteFolder(options.Folder);
  if (options.IntoDirectory && !options.IntoDirectory->empty()) {
    state.PlaylistDirectory = AbsoluteFolder(*options.IntoDirectory);
  }

  TFileList mp3List;
  TLineList musicList;
  TMusicSearch search(state, mp3List, musicList, port);
  port.SetInterruptHandler([&] {
    if (state.SearchActive) search.btnSearchForMusicClick();
  });
  InstallInterruptHandler();
  search.btnSearchForMusicClick();
  RestoreInterruptHandler();
  port.EndProgress();

  if (options.List) {
    for (const auto& file : mp3List) {
      std::fwrite(file.Listed.data(), 1, file.Listed.size(), stdout);
      std::fputc('\n', stdout);
    }
    std::fflush(stdout);
  }
  if (state.StopRequested) return 1;
  if (options.List || mp3List.empty()) return 0;

  if (state.Consolidated) {
    TConsolidatedRunner runner;
    port.CountPumps(static_cast<int>(mp3List.size()), "Writing");
    const TRunReport report = runner.btnCreateSingleClick(state, mp3List, musicList, port);
    port.CountPumps(0, "");
    port.EndProgress();
    WarnReport(port, report);
    return 0;
  }
  if (!TPerFolderRunner::btnCreateAllClick(state)) return 0;
  TPerFolderRunner runner;
  const TRunReport report = runner.FormActivate(state, mp3List, port);
  runner.FormClose(port);
  port.EndProgress();
  for (const auto& name : report.Written) port.Say("Playlist stored in " + name);
  WarnReport(port, report);
  return 0;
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
