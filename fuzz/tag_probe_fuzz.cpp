/*
 * Any bytes through the ID3v1 and ID3v2 probes: each read reports true exactly when the input
 * holds a whole ID3v1 tag's 128 bytes or an ID3v2 header's 10.
 */
#include <cstdint>

#include "audio/id3v1_probe.h"
#include "audio/id3v2_probe.h"
#include "platform/file_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ondrill::FileBytes bytes = ondrill::FileBytes::FromMemory({data, size});
  ondrill::TID3v1 v1;
  ondrill::TID3v2 v2;
  const bool read1 = v1.ReadFrom(bytes);
  const bool read2 = v2.ReadFrom(bytes);
  if (read1 != (size >= 128) || read2 != (size >= 10)) __builtin_trap();
  // The ID3v2 tag size never runs past the input's end.
  if (v2.TagSize < 0 || static_cast<size_t>(v2.TagSize) > size) __builtin_trap();
  return 0;
}
