/*
 * Ties the settings file to the main window's lifetime. StartUp fixes the working directory and
 * settings path, then loads the saved options, start folder and window place. ShutDown writes them
 * back to the path StartUp chose.
 */
#include "app/lifecycle.h"

#include <filesystem>
#include <system_error>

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
    // Making the directory just read current again checks that it is usable. A failure is kept as
    // text for the window and does not stop start-up.
    SetCurrentDir(start.WorkingDir);
  } catch (const OndrillError& error) {
    start.WorkingDirError = error.what();
  }
  start.SettingsPath = SettingsFilePath(start.WorkingDir);
  TSettings settings = LoadSettings(ProfileFile(start.SettingsPath), start.WorkingDir);
  start.Values = std::move(settings.Values);
  start.StartFolder = std::move(settings.StartFolder);
  start.Window = settings.Window;
  // The mp3 fallback happens here at start-up alone; LoadSettings leaves an empty format choice as
  // it is.
  FallBackToMp3(start.Values.FormatFlags);
  return start;
}

void ShutDown(const Options& options, const std::string& selectedFolder,
              const std::string& settingsPath, const std::optional<TWindowPlace>& window) {
  // The configuration folder is made when the settings are first written there.
  const std::filesystem::path folder = std::filesystem::path(settingsPath).parent_path();
  std::error_code error;
  // The error_code overloads report failures instead of throwing. An existing folder skips
  // creation, and a failed creation names the settings path with the system's message.
  if (!folder.empty() && !std::filesystem::exists(folder, error)) {
    std::filesystem::create_directories(folder, error);
    if (error) throw OndrillError("Unable to write to " + settingsPath + ": " + error.message());
  }
  ProfileFile file(settingsPath);
  SaveSettings(options, selectedFolder, file, window);
}

}  // namespace ondrill
