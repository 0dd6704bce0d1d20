#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tags/id3_types.h"

namespace ondrill {

// Removes unsynchronisation: drops every 0x00 that directly follows an input
// 0xFF. `read` fills up to the given count of bytes and returns how many came;
// the source is read in chunks of at most 61440 bytes and the preceding-0xFF
// test carries across chunks. Raises EOdID3Error "Could not read data from
// stream" when the source runs dry before `count` bytes. Appends to `target`.
inline constexpr size_t kUnsyncChunkSize = 61440;
using UnsyncSource = std::function<size_t(uint8_t* buffer, size_t count)>;
void CopyRemovingUnsync(const UnsyncSource& read, std::vector<uint8_t>& target, uint64_t count);

// The tag bytes in memory with a read position, one reading window and the
// text-encoding state. Positions are signed 64-bit so that a window reaching
// past the end (from a size field of the file) cannot overflow anything.
class TOdID3Stream {
 public:
  TOdID3Stream() = default;

  std::vector<uint8_t>& Bytes() { return bytes_; }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  int64_t Size() const { return static_cast<int64_t>(bytes_.size()); }
  int64_t Position() const { return position_; }
  void SetPosition(int64_t position) { position_ = position; }

  // Reading windows: raise "Already reading/writing frame" / "Not reading frame".
  void BeginReadFrame(int64_t size);
  void EndReadFrame();
  bool InWindow() const { return window_open_; }
  int64_t RemainingInFrame() const { return window_start_ + window_size_ - position_; }
  int64_t RemainingInTag() const { return Size() - position_; }
  bool CanRead(uint64_t count) const;
  bool InFrame(int64_t offset) const;

  // Plain reads stop only at the stream's end: bytes beyond it read as zero
  // and the position does not move past the end.
  size_t Read(uint8_t* buffer, size_t count);
  uint8_t ReadByte();
  uint32_t ReadUInt(int byteCount);      // big-endian, 1 to 4 bytes
  uint64_t ReadSyncSafe(int byteCount);  // 7 bits per byte, up to 5 bytes
  // The bytes from the position to the window end (none when past it).
  std::vector<uint8_t> ReadRestOfFrame();

  // Text encoding state.
  TOdID3Encoding SourceEncoding() const { return source_encoding_; }
  TOdID3Encoding DestEncoding() const { return dest_encoding_; }
  uint8_t AllowedEncodings() const { return allowed_encodings_; }  // bit per TOdID3Encoding
  void SetEncodingRules(TOdID3Version version, uint8_t forcedReadEncoding);
  void CopyEncodingStateFrom(const TOdID3Stream& other);
  // Reads the encoding byte with a plain read; above 3 raises "Unknown encoding".
  TOdID3Encoding ReadEncoding();
  // A zero-terminated 8-bit text, never converted, ended by the window end.
  std::string ReadNarrowText();
  // One text in the source encoding, delivered in the destination encoding.
  TOdID3StringPair ReadText();

 private:
  int64_t TextLimit() const;
  std::u16string ReadUtf16Units(bool bigEndian);
  void RecomputeDestEncoding();

  std::vector<uint8_t> bytes_;
  int64_t position_ = 0;
  bool window_open_ = false;
  int64_t window_start_ = 0;
  int64_t window_size_ = 0;
  TOdID3Encoding source_encoding_ = ienISO_8859_1;
  TOdID3Encoding dest_encoding_ = ienISO_8859_1;
  uint8_t allowed_encodings_ = 1u << ienISO_8859_1;
};

}  // namespace ondrill
