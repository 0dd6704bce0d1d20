#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace ondrill {

class FileBytes;

// Where ID3 tags lie in a file and how their headers read, for the byte
// reader that fetches them, the MPEG analyser's probes and the tag readers.

// A synchsafe number: 7 bits a byte, most significant byte first; the top bit
// of each byte is not looked at.
constexpr uint64_t DecodeSynchsafe(std::span<const uint8_t> bytes) {
  uint64_t value = 0;
  for (const uint8_t byte : bytes) value = (value << 7) | (byte & 0x7F);
  return value;
}

// The 10 bytes at the start of a file that open an ID3v2 tag.
struct TId3v2Header {
  static constexpr int64_t kSize = 10;

  bool HasTag = false;  // the bytes start with "ID3"
  uint8_t MajorVersion = 0;
  uint8_t RevisionNumber = 0;
  uint8_t FlagBits = 0;
  std::array<uint8_t, 4> SizeBytes{};

  // The header of the bytes a file starts with; without "ID3" in the first
  // 10 of them, HasTag is false and every other field 0.
  static constexpr TId3v2Header FromBytes(std::span<const uint8_t> bytes) {
    TId3v2Header header;
    if (bytes.size() < kSize || bytes[0] != 'I' || bytes[1] != 'D' || bytes[2] != '3') {
      return header;
    }
    header.HasTag = true;
    header.MajorVersion = bytes[3];
    header.RevisionNumber = bytes[4];
    header.FlagBits = bytes[5];
    for (size_t i = 0; i < header.SizeBytes.size(); ++i) header.SizeBytes[i] = bytes[6 + i];
    return header;
  }

  // The tag's size after this header.
  constexpr uint32_t Size() const { return static_cast<uint32_t>(DecodeSynchsafe(SizeBytes)); }
  // The same with the top bit of every size byte counted as it stands: the
  // MPEG analyser measures a tag so. Below 2^29, whatever the bytes.
  constexpr int64_t SizeCountingTopBits() const {
    int64_t size = 0;
    for (const uint8_t byte : SizeBytes) size = size * 128 + byte;
    return size;
  }
  // Where the tag ends (a footer not counted); 0 without a tag.
  constexpr int64_t TagEnd() const { return HasTag ? kSize + Size() : 0; }

  constexpr bool Unsynchronised() const { return (FlagBits & 0x80) != 0; }
  // Version 2.2 used this bit for compression.
  constexpr bool HasExtendedHeader() const { return (FlagBits & 0x40) != 0 && MajorVersion != 2; }
  constexpr bool Experimental() const { return (FlagBits & 0x20) != 0; }
  constexpr bool HasFooter() const { return (FlagBits & 0x10) != 0; }
};

// The last 128 bytes of a file, where an ID3v1 tag lies.
struct TId3v1Block {
  static constexpr int64_t kSize = 128;

  std::array<uint8_t, kSize> Bytes{};
  bool Complete = false;  // all 128 bytes arrived: the file is open and long enough

  // A block that holds a tag starts with "TAG".
  constexpr bool IsTag() const {
    return Complete && Bytes[0] == 'T' && Bytes[1] == 'A' && Bytes[2] == 'G';
  }

  // Never throws; a file that cannot be read or is shorter than a block gives
  // one that is not Complete.
  static TId3v1Block ReadFrom(FileBytes& bytes) noexcept;
};

}  // namespace ondrill
