/*
 * Reads a file's last 128 bytes through FileBytes into a TId3v1Block.
 */
#include "platform/id3_layout.h"

#include "platform/file_bytes.h"

namespace ondrill {

TId3v1Block TId3v1Block::ReadFrom(FileBytes& bytes) noexcept {
  TId3v1Block block;
  const int64_t position = bytes.Size() - kSize;
  // A 100-byte file gives position -28, so the block comes back all zero and not Complete.
  if (!bytes.IsOpen() || position < 0) return block;
  block.Complete =
      bytes.ReadAt(position, block.Bytes.data(), block.Bytes.size()) == block.Bytes.size();
  return block;
}

}  // namespace ondrill
