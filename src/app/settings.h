#pragma once

#include <string>

#include "app/options.h"
#include "platform/profile_file.h"

namespace ondrill {

inline constexpr const char* kSettingsFileName = "folderplaylist.ini";

// What the settings file gives: the options and the folder the tree starts at.
struct TSettings {
  Options Values;
  std::string StartFolder;
};

// Reads the settings. `workingDir` is the playlist directory unless the file
// says to store playlists in a directory of its own.
TSettings LoadSettings(const ProfileFile& file, const std::string& workingDir);

// Writes the options and the start folder; the first key that cannot be
// written raises "Unable to write to PATH" (the file's path) and the keys
// after it are not written. A value holding a line break is not written at
// all: its key keeps what it held.
void SaveSettings(const Options& options, const std::string& startFolder, ProfileFile& file);

}  // namespace ondrill
