#include "audio/id3v1_probe.h"

#include <array>
#include <cstdint>

#include "audio/byte_view.h"
#include "platform/input_file.h"

namespace ondrill {

bool TID3v1::ReadFromFile(const std::string& path) noexcept {
  Clear();
  std::array<uint8_t, kTagSize> block{};
  {
    InputFile file(path);
    if (!file.IsOpen()) return false;
    const int64_t position = file.Size() - kTagSize;
    if (position < 0) return false;
    if (file.ReadAt(position, block.data(), block.size()) != block.size()) return false;
  }
  TagFound = ByteView(block).Matches(0, "TAG");
  return true;
}

}  // namespace ondrill
