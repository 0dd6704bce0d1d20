/*
 * Any bytes read as an Ogg stream: its duration is never negative or NaN.
 */
#include <cstdint>

#include "audio/ogg_stream.h"
#include "platform/file_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ondrill::FileBytes bytes = ondrill::FileBytes::FromMemory({data, size});
  const ondrill::TOggStream stream = ondrill::ReadOggStream(bytes);
  const double duration = stream.Duration();
  if (!(duration >= 0)) __builtin_trap();
  // No codec recognised means no last granule position either.
  if (stream.Codec == ondrill::TOggCodec::ocNone && stream.LastGranule != 0) __builtin_trap();
  return 0;
}
