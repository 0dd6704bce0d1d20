#include "app/lifecycle.h"

#include <exception>

#include "app/settings.h"
#include "platform/directory.h"
#include "platform/path_style.h"
#include "platform/profile_file.h"

namespace ondrill {

void FormCreate(OptionState& state, TWindowPort& port) {
  state.SearchActive = false;
  state.StopRequested = false;

  const std::string workingDir = GetCurrentDir();
  std::exception_ptr firstError;
  try {
    SetCurrentDir(workingDir);
  } catch (...) {
    firstError = std::current_exception();
  }
  // A root working directory gives two separators in a row; the system takes that.
  state.SettingsPath = workingDir + kHostSeparator + kSettingsFileName;
  state.PlaylistDirectory = workingDir;
  state.SearchPatterns.Count = 1;
  state.SearchPatterns.Slots[0] = "*.mp3";

  const ProfileFile file(state.SettingsPath);
  std::exception_ptr treeError = LoadSettings(state, file, port);
  DeriveSearchPatterns(state, /*atStartUp=*/true);

  if (!firstError) firstError = treeError;
  if (firstError) std::rethrow_exception(firstError);
}

void FormClose(const OptionState& state) {
  ProfileFile file(state.SettingsPath);
  SaveSettings(state, file);
}

}  // namespace ondrill
