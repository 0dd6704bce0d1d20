#pragma once

#include <optional>
#include <string>

#include "app/options.h"
#include "app/settings.h"

namespace ondrill {

// What start-up gives the main window.
struct TStartUp {
  Options Values;
  std::string SettingsPath;            // as SettingsFilePath chose it
  std::optional<TWindowPlace> Window;  // where the window was, once it was moved or resized
  std::string WorkingDir;              // also the directory field's first browse folder
  std::string StartFolder;             // the folder the tree is to show
  std::string WorkingDirError;         // the working directory could not be made current again
};

// The main window's creation without widgets: fixes the settings path (see
// SettingsFilePath), loads the settings; no format at all becomes mp3.
TStartUp StartUp();

// The main window's closing: writes the options and the tree's folder back,
// and the window's place when given; makes the settings file's folder first
// when it is missing.
void ShutDown(const Options& options, const std::string& selectedFolder,
              const std::string& settingsPath,
              const std::optional<TWindowPlace>& window = std::nullopt);

}  // namespace ondrill
