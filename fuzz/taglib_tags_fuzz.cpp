// Any bytes through the TagLib reader, once under each extension it serves
// (TagLib picks its parser by the extension), and once through each Ogg class
// that an Ogg file of another codec than Vorbis is given.
#include <array>
#include <cstdint>
#include <optional>

#include "fuzz_file.h"
#include "tags/taglib_tags.h"

namespace {

void Check(const std::optional<ondrill::TTagLibValues>& values) {
  if (values && !(values->Duration >= 0)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::array<FuzzFile, 11> files{
      FuzzFile("input.flac"), FuzzFile("input.ape"),  FuzzFile("input.wma"), FuzzFile("input.m4a"),
      FuzzFile("input.aac"),  FuzzFile("input.opus"), FuzzFile("input.wv"),  FuzzFile("input.mpc"),
      FuzzFile("input.wav"),  FuzzFile("input.aiff"), FuzzFile("input.aif")};
  for (FuzzFile& file : files) Check(ondrill::ReadTagLibTags(file.Write(data, size)));

  static FuzzFile ogg("input.ogg");
  const std::string& oggPath = ogg.Write(data, size);
  for (const auto parser : {ondrill::TTagLibParser::tpOggOpus, ondrill::TTagLibParser::tpOggFlac,
                            ondrill::TTagLibParser::tpOggSpeex}) {
    Check(ondrill::ReadTagLibTags(oggPath, ondrill::TListedAs::Unknown, parser));
  }
  return 0;
}
