#pragma once

#include <cstdint>

namespace ondrill {

class FileBytes;

// The codec whose identification header opens an Ogg file's first page.
enum class TOggCodec { ocNone, ocVorbis, ocOpus, ocFlac, ocSpeex };

// What the pages of an Ogg file tell beyond its comments: the codec of its
// first page, the rate of that stream's granule positions, and the granule
// position of the stream's last intact page.
struct TOggStream {
  TOggCodec Codec = TOggCodec::ocNone;
  uint32_t Serial = 0;
  uint32_t GranuleRate = 0;  // granule positions per second; 0 when unknown
  uint64_t PreSkip = 0;      // Opus: positions the decoder drops before the audio
  uint64_t LastGranule = 0;  // 0 when no intact page of the stream was found

  // Seconds; 0 when the rate or the last page is unknown.
  double Duration() const;
};

// Reads the first page and looks for the last one near the end; a file whose
// first page is not an intact Ogg page gives codec none. Reads a bounded
// number of bytes whatever the file holds. Never throws.
TOggStream ReadOggStream(FileBytes& bytes) noexcept;

}  // namespace ondrill
