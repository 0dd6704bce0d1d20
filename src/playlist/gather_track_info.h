#pragma once

#include <string>

#include "playlist/track_info.h"

namespace ondrill {

struct TReaderSet;

// Fills the track information of one file. `listedPath` is the entry as the
// flow holds it (its ".mp3"/".ogg" tests decide which readers run);
// `openPath` is where the file was found, which the readers open. When the
// ID3v2 reader fails on the file, the values are gathered as if it had no
// ID3v2 tag and the reader's message goes to `tagError`.
TrackInfo GatherTrackInfo(const std::string& listedPath, const std::string& openPath,
                          TReaderSet& readers, const TPlaceholders& placeholders,
                          std::string& tagError);

}  // namespace ondrill
