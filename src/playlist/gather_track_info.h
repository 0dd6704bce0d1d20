#pragma once

#include <string>

#include "platform/input_file.h"
#include "playlist/track_info.h"

namespace ondrill {

struct TReaderSet;

// Which readers a file gets: decided by the extension of its real name,
// letter case ignored. FLAC, APE, WMA and M4A files are read through TagLib,
// AAC files too, with a count of their ADTS frames when it gives no time.
enum class TReaderKind { rkNone, rkMpeg, rkOgg, rkTagLib, rkAac };
TReaderKind ReaderFor(const std::string& path);

// Fills the track information of one file. `openPath` is where the file was
// found: the extension of its real name picks the readers (ReaderFor), which
// all parse the file opened once (TagLib opens it itself). When the ID3v2
// reader fails on the file, the values are gathered as if it had no ID3v2 tag
// and the reader's message goes to `tagError`. `listed` tells what the
// search saw at `openPath`.
TrackInfo GatherTrackInfo(const std::string& openPath, TReaderSet& readers,
                          const TPlaceholders& placeholders, std::string& tagError,
                          TListedAs listed = TListedAs::Unknown);

}  // namespace ondrill
