#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/found_file.h"
#include "app/option_state.h"
#include "playlist/track_info.h"

namespace ondrill {

// The title of an extended M3U entry: the fields of FieldOrder joined by " - ".
std::string ComposeTitle(const std::array<int32_t, 5>& fieldOrder, const TrackInfo& info);

// Seconds rounded to a whole number, halves away from zero, decided on the
// value's decimal expansion to 18 significant digits.
std::string DurationText(double seconds);

// The lines of each playlist form, added to a line buffer in this order:
// header, entries numbered from 1, trailer.
void AddHeaderLines(TLineList& lines, TExtendedMode form);
void AddEntryLines(TLineList& lines, TExtendedMode form, const std::array<int32_t, 5>& fieldOrder,
                   const std::string& entryPath, int entryNumber, const TrackInfo& info);
void AddTrailerLines(TLineList& lines, TExtendedMode form, int entryCount);

}  // namespace ondrill
