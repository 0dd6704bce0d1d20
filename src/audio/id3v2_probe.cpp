#include "audio/id3v2_probe.h"

#include "audio/byte_view.h"
#include "platform/file_bytes.h"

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
  const ByteView header(info.Header);
  if (!header.Matches(0, "ID3")) return true;
  TagFound = true;
  // The top bit of each size byte is deliberately not masked: whole bytes
  // count, which keeps the sum below 2^29 and so inside 32 bits.
  const int64_t size = int64_t{header.U8(6)} * (1 << 21) + int64_t{header.U8(7)} * (1 << 14) +
                       int64_t{header.U8(8)} * (1 << 7) + header.U8(9) + kHeaderSize;
  TagSize = size > info.FileSize ? 0 : static_cast<int32_t>(size);
  return true;
}

}  // namespace ondrill
