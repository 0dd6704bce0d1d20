/*
 * Any bytes through one Ogg Vorbis reader, kept across inputs: its duration must not be negative
 * or NaN.
 */
#include <cstdint>

#include "audio/ogg_vorbis.h"
#include "platform/file_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ondrill::TOggVorbis ogg;  // reused, as the playlist runs do
  ondrill::FileBytes bytes = ondrill::FileBytes::FromMemory({data, size});
  ogg.ReadFrom(bytes);
  const double duration = ogg.Duration();
  if (!(duration >= 0)) __builtin_trap();
  return 0;
}
