#pragma once

#include <string>

namespace ondrill {

class FileBytes;

// Tells whether the last 128 bytes of a file hold an ID3v1 tag, so that the
// MPEG analyser can keep its end block clear of it.
class TID3v1 {
 public:
  bool TagFound = false;

  void Clear() noexcept { TagFound = false; }

  // False when the file cannot be opened or read or holds fewer than 128
  // bytes; the fields are then cleared. Never throws.
  bool ReadFromFile(const std::string& path) noexcept;
  // The same over the bytes of a file already opened.
  bool ReadFrom(FileBytes& bytes) noexcept;
};

}  // namespace ondrill
