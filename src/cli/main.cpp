#include <unistd.h>

#include <cstdio>
#include <exception>
#include <iostream>

#include "app/found_file.h"
#include "app/option_state.h"
#include "app/settings.h"
#include "cli/cli_options.h"
#include "cli/cli_port.h"
#include "platform/directory.h"
#include "platform/error.h"
#include "platform/path_style.h"
#include "platform/profile_file.h"
#include "platform/text_file.h"
#include "search/folder_scan.h"

namespace ondrill {
namespace {

int Run(const CliOptions& options) {
  TCliPort port(options.Quiet, ::isatty(STDERR_FILENO) != 0);
  OptionState state;
  const std::string workingDir = GetCurrentDir();
  state.PlaylistDirectory = workingDir;
  state.SettingsPath =
      options.SettingsFile.value_or(workingDir + kHostSeparator + kSettingsFileName);
  if (!options.NoSettings) {
    std::string probe;
    if (options.SettingsFile && !ReadWholeFile(*options.SettingsFile, probe)) {
      throw OndrillError("Cannot read settings file " + *options.SettingsFile);
    }
    // The settings' start folder is the window's business; FOLDER replaces it.
    LoadSettings(state, ProfileFile(state.SettingsPath), port);
  }
  DeriveSearchPatterns(state, /*atStartUp=*/true);
  ApplyCliOptions(options, state);

  if (!DirectoryExists(options.Folder)) throw OndrillError("No such folder: " + options.Folder);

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
  if (options.List) return 0;
  throw OndrillError("writing playlists is not built yet; use --list");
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
