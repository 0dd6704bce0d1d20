/*
 * Sets TagFound from the file's last 128 bytes, using the shared ID3v1 block layout; a file that
 * is unreadable or too short leaves it cleared.
 */
#include "audio/id3v1_probe.h"

#include "platform/file_bytes.h"
#include "platform/id3_layout.h"

namespace ondrill {

bool TID3v1::ReadFromFile(const std::string& path) noexcept {
  FileBytes bytes(path);
  return ReadFrom(bytes);
}

bool TID3v1::ReadFrom(FileBytes& bytes) noexcept {
  Clear();
  const TId3v1Block block = TId3v1Block::ReadFrom(bytes);
  if (!block.Complete) return false;
  TagFound = block.IsTag();
  return true;
}

}  // namespace ondrill
