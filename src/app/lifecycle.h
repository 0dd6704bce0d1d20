#pragma once

#include <string>

#include "app/options.h"

namespace ondrill {

// What start-up gives the main window.
struct TStartUp {
  Options Values;
  std::string SettingsPath;     // in the working directory
  std::string WorkingDir;       // also the directory field's first browse folder
  std::string StartFolder;      // the folder the tree is to show
  std::string WorkingDirError;  // the working directory could not be made current again
};

// The main window's creation without widgets: fixes the settings path in the
// working directory, loads the settings and derives the search patterns.
TStartUp StartUp();

// The main window's closing: writes the options and the tree's folder back.
void ShutDown(const Options& options, const std::string& selectedFolder,
              const std::string& settingsPath);

}  // namespace ondrill
