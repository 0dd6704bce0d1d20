/*
 * Reads a file's first 10 bytes and, when they form an ID3v2 header, records the whole tag's size
 * so that audio readers can skip it.
 */
#include "audio/id3v2_probe.h"

#include "platform/file_bytes.h"
#include "platform/id3_layout.h"

namespace ondrill {

bool TID3v2::ReadFromFile(const std::string& path) noexcept {
  FileBytes bytes(path);
  return ReadFrom(bytes);
}

bool TID3v2::ReadFrom(FileBytes& bytes) noexcept {
  Clear();
  TagInfo info;
  if (!bytes.IsOpen()) return false;
  if (bytes.ReadAt(0, info.Header.data(), info.Header.size()) != info.Header.size()) return false;
  info.FileSize = bytes.Size();
  const TId3v2Header header = TId3v2Header::FromBytes(info.Header);
  // A file without a tag still counts as read successfully, with TagSize left at 0.
  if (!header.HasTag) return true;
  TagFound = true;
  // Whole size bytes count, which keeps the sum below 2^29 and so inside 32 bits.
  const int64_t size = TId3v2Header::kSize + header.SizeCountingTopBits();
  // A tag that claims to reach past the file's end gets size 0, so readers start the audio at byte
  // 0.
  TagSize = size > info.FileSize ? 0 : static_cast<int32_t>(size);
  return true;
}

}  // namespace ondrill
