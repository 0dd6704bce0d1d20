#include "app/lifecycle.h"

#include "app/settings.h"
#include "platform/directory.h"
#include "platform/error.h"
#include "platform/path_style.h"
#include "platform/profile_file.h"

namespace ondrill {

TStartUp StartUp() {
  TStartUp start;
  start.WorkingDir = GetCurrentDir();
  try {
    SetCurrentDir(start.WorkingDir);
  } catch (const OndrillError& error) {
    start.WorkingDirError = error.what();
  }
  // A root working directory gives two separators in a row; the system takes that.
  start.SettingsPath = start.WorkingDir + kHostSeparator + kSettingsFileName;
  TSettings settings = LoadSettings(ProfileFile(start.SettingsPath), start.WorkingDir);
  start.Values = std::move(settings.Values);
  start.StartFolder = std::move(settings.StartFolder);
  DeriveSearchPatterns(start.Values, /*atStartUp=*/true);
  return start;
}

void ShutDown(const Options& options, const std::string& selectedFolder,
              const std::string& settingsPath) {
  ProfileFile file(settingsPath);
  SaveSettings(options, selectedFolder, file);
}

}  // namespace ondrill
