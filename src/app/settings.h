#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/options.h"
#include "platform/profile_file.h"

namespace ondrill {

inline constexpr const char* kSettingsFileName = "folderplaylist.ini";

// The settings file the window and ondrill-cli use: folderplaylist.ini in the
// working directory when there is one there. Otherwise, on Linux, the user's
// configuration folder: $XDG_CONFIG_HOME/ondrill/folderplaylist.ini, or
// $HOME/.config/ondrill/folderplaylist.ini when XDG_CONFIG_HOME is unset or not
// an absolute path; the working directory's file when neither is known.
std::string SettingsFilePath(const std::string& workingDir);

// Where the main window was and how large, in the [window] section.
struct TWindowPlace {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  bool Maximized = false;
  bool operator==(const TWindowPlace&) const = default;
};

// What the settings file gives: the options, the folder the tree starts at,
// and the window's place once one was stored.
struct TSettings {
  Options Values;
  std::string StartFolder;
  std::optional<TWindowPlace> Window;
};

// Reads the settings. `workingDir` is the playlist directory unless the file
// says to store playlists in a directory of its own.
TSettings LoadSettings(const ProfileFile& file, const std::string& workingDir);

// Writes the options and the start folder, and the window's place when given;
// the first key that cannot be written raises "Unable to write to PATH: REASON"
// (the file's path and the system's reason) and the keys after it are not
// written. A value holding a line break is not written at
// all: its key keeps what it held.
void SaveSettings(const Options& options, const std::string& startFolder, ProfileFile& file,
                  const std::optional<TWindowPlace>& window = std::nullopt);

}  // namespace ondrill
