#pragma once

#include "app/option_state.h"
#include "app/window_port.h"

namespace ondrill {

// The main window's creation: fixes SettingsPath in the working directory,
// loads the settings and derives the search patterns. Errors (the working
// directory cannot be made current again, the tree rejects the start folder)
// are raised only after everything else has been set up, so start-up can
// show them and go on with the settings loaded.
void FormCreate(OptionState& state, TWindowPort& port);

// The main window's closing: writes the settings back to SettingsPath.
void FormClose(const OptionState& state);

}  // namespace ondrill
