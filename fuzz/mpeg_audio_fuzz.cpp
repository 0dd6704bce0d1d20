#include <cstdint>

#include "audio/mpeg_audio.h"
#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFile file;
  static ondrill::TMPEGaudio mpeg;  // reused, as the playlist runs do
  mpeg.ReadFromFile(file.Write(data, size));
  const double duration = mpeg.Duration();
  if (!(duration >= 0)) __builtin_trap();
  return 0;
}
