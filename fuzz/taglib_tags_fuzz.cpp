// Any bytes through the TagLib reader, once under each extension it serves
// (TagLib picks its parser by the extension).
#include <array>
#include <cstdint>

#include "fuzz_file.h"
#include "tags/taglib_tags.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::array<FuzzFile, 5> files{FuzzFile("input.flac"), FuzzFile("input.ape"),
                                       FuzzFile("input.wma"), FuzzFile("input.m4a"),
                                       FuzzFile("input.aac")};
  for (FuzzFile& file : files) {
    const auto values = ondrill::ReadTagLibTags(file.Write(data, size));
    if (values && !(values->Duration >= 0)) __builtin_trap();
  }
  return 0;
}
