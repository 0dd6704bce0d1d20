#include <cstdint>

#include "audio/id3v1_probe.h"
#include "audio/id3v2_probe.h"
#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFile file;
  const std::string& path = file.Write(data, size);
  ondrill::TID3v1 v1;
  ondrill::TID3v2 v2;
  const bool read1 = v1.ReadFromFile(path);
  const bool read2 = v2.ReadFromFile(path);
  if (read1 != (size >= 128) || read2 != (size >= 10)) __builtin_trap();
  if (v2.TagSize < 0 || static_cast<size_t>(v2.TagSize) > size) __builtin_trap();
  return 0;
}
