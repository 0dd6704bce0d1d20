#pragma once

#include <exception>
#include <string>

#include "app/option_state.h"
#include "app/window_port.h"
#include "platform/profile_file.h"

namespace ondrill {

inline constexpr const char* kSettingsFileName = "folderplaylist.ini";

// Reads the settings into `state`. The start folder goes to the folder tree
// through `port`; when the tree rejects it the remaining keys are still
// applied, and the tree's error is returned for the caller to raise once the
// load is complete (so a following save does not overwrite the user's
// settings with defaults).
std::exception_ptr LoadSettings(OptionState& state, const ProfileFile& file, TWindowPort& port);

// Writes the settings; the first key that cannot be written raises
// "Unable to write to SETTINGSPATH" and the keys after it are not written.
void SaveSettings(const OptionState& state, ProfileFile& file);

}  // namespace ondrill
