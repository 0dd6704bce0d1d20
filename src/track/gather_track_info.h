#pragma once

#include <optional>
#include <string>

#include "app/track_info.h"
#include "cache/track_cache.h"
#include "platform/input_file.h"

namespace ondrill {

struct TReaderSet;

// Fills the track information of one file. `openPath` is where the file was
// found: the extension of its real name, in any letter case, picks the
// readers, which all parse the file opened once (the formats beyond MP3 and
// Ogg Vorbis go through TagLib, which opens them itself; AAC files are timed
// from their frames when it gives no time, Ogg files of other codecs from
// their last page). When the ID3v2
// reader fails on the file, the values are gathered as if it had no ID3v2 tag
// and the reader's message goes to `tagError`. `listed` tells what the
// search saw at `openPath`.
// Changes whenever a reader's rules change what it gives for a file, so that
// values kept from older rules are read again.
inline constexpr int kReaderVersion = 2;

// Gathering with these leaves missing MP3 values empty, for WithPlaceholders.
inline constexpr TPlaceholders kNoPlaceholders = {"", ""};

// When StampedAsOpened(openPath), `opened`, if given, gets the file's stamp
// as it was opened, before anything is read: no second look up of its path.
TrackInfo GatherTrackInfo(const std::string& openPath, TReaderSet& readers,
                          const TPlaceholders& placeholders, std::string& tagError,
                          TListedAs listed = TListedAs::Unknown,
                          std::optional<TFileStamp>* opened = nullptr);
// Whether gathering opens the file at `openPath` itself first (MP3, Ogg), not
// through TagLib.
bool StampedAsOpened(const std::string& openPath);

// The values gathered with kNoPlaceholders from the file at `openPath`, as
// gathering them with `placeholders` gives them.
TrackInfo WithPlaceholders(TrackInfo info, const std::string& openPath,
                           const TPlaceholders& placeholders);

}  // namespace ondrill
