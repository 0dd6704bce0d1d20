/*
 * Any bytes through one MPEG audio reader, kept across inputs: its duration must not go negative.
 */
#include <cstdint>

#include "audio/mpeg_audio.h"
#include "platform/file_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ondrill::TMPEGaudio mpeg;  // reused, as the playlist runs do
  ondrill::FileBytes bytes = ondrill::FileBytes::FromMemory({data, size});
  mpeg.ReadFrom(bytes);
  const double duration = mpeg.Duration();
  // Negated, so a NaN duration traps too.
  if (!(duration >= 0)) __builtin_trap();
  return 0;
}
