#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/found_file.h"
#include "app/options.h"
#include "app/track_info.h"
#include "track/duration_text.h"

namespace ondrill {

// The title of an extended M3U entry: the fields of FieldOrder joined by " - ".
std::string ComposeTitle(const TFieldOrder& fieldOrder, const TrackInfo& info);

// Outside input never chooses where a playlist line ends.
// Control characters (codes 0 to 31 and 127) as spaces: for tag texts.
std::string ControlsToSpaces(std::string text);
// A path or name holding CR or LF cannot stand in a line at all.
bool HoldsLineBreak(std::string_view text);
// A text as a report shows it: CR and LF as "\r" and "\n".
std::string ShownInReport(std::string_view text);

}  // namespace ondrill
