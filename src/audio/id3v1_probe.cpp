#include "audio/id3v1_probe.h"

#include <array>
#include <cstdint>

#include "audio/byte_view.h"
#include "platform/file_bytes.h"

namespace ondrill {

bool TID3v1::ReadFromFile(const std::string& path) noexcept {
  FileBytes bytes(path);
  return ReadFrom(bytes);
}

bool TID3v1::ReadFrom(FileBytes& bytes) noexcept {
  Clear();
  std::array<uint8_t, kTagSize> block{};
  if (!bytes.IsOpen()) return false;
  const int64_t position = bytes.Size() - kTagSize;
  if (position < 0) return false;
  if (bytes.ReadAt(position, block.data(), block.size()) != block.size()) return false;
  TagFound = ByteView(block).Matches(0, "TAG");
  return true;
}

}  // namespace ondrill
