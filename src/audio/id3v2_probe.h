#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/id3_layout.h"

namespace ondrill {

class FileBytes;

// Measures the ID3v2 tag at the start of a file, so that the MPEG analyser
// knows where the audio begins.
class TID3v2 {
 public:
  // The working record: the first 10 bytes as read and the file size.
  struct TagInfo {
    std::array<uint8_t, TId3v2Header::kSize> Header{};
    int64_t FileSize = 0;
  };

  bool TagFound = false;
  // Whole tag with its header; 0 without a tag or when it would pass the end
  // of the file.
  int32_t TagSize = 0;

  void Clear() noexcept {
    TagFound = false;
    TagSize = 0;
  }

  // False when the file cannot be opened or holds fewer than 10 bytes; the
  // fields are then cleared. Never throws.
  bool ReadFromFile(const std::string& path) noexcept;
  // The same over the bytes of a file already opened.
  bool ReadFrom(FileBytes& bytes) noexcept;
};

}  // namespace ondrill
