#pragma once

#include "audio/mpeg_audio.h"
#include "audio/ogg_vorbis.h"
#include "tags/id3v1.h"
#include "tags/id3v2.h"

namespace ondrill {

// The readers one flow gathers with; reused from file to file, never shared
// between the two flows.
struct TReaderSet {
  TMPEGaudio Mpeg;
  TOggVorbis Ogg;
  TOdID3v1 Id3v1;
  TOdID3v2 Id3v2;
};

}  // namespace ondrill
