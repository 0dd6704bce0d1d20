#include <cstdint>

#include "audio/ogg_vorbis.h"
#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFile file;
  static ondrill::TOggVorbis ogg;  // reused, as the playlist runs do
  ogg.ReadFromFile(file.Write(data, size));
  const double duration = ogg.Duration();
  if (!(duration >= 0)) __builtin_trap();
  return 0;
}
