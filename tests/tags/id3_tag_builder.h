/*
 * Builds the raw bytes of ID3v2 tags for the reader tests: frames in the 2.2, 2.3 and 2.4 layouts,
 * the 10-byte tag header, and big-endian and sync-safe size fields.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ondrill::test {

// Byte strings of ID3v2 tags for the reader tests.
inline std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  // Only the low byte of each value is kept, so 0xFF becomes '\xFF'.
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

inline std::string BigEndian(uint32_t value, int count) {
  std::string out;
  // Writes the most significant byte first: BigEndian(0x0102, 3) gives 00 01 02.
  for (int i = count - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  return out;
}

inline std::string SyncSafe(uint32_t value) {
  std::string out;
  // Writes seven bits per byte, high part first: SyncSafe(200) gives 00 00 01 48, since 200 =
  // 1*128 + 0x48; bits above 28 are lost.
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<char>((value >> (7 * i)) & 0x7F));
  return out;
}

inline std::string Frame22(std::string_view id, std::string_view body) {
  // The 2.2 layout has a three-character id and a three-byte size, with no flag bytes.
  return std::string(id) + BigEndian(static_cast<uint32_t>(body.size()), 3) + std::string(body);
}

inline std::string Frame23(std::string_view id, std::string_view body, uint8_t status = 0,
                           uint8_t format = 0) {
  return std::string(id) + BigEndian(static_cast<uint32_t>(body.size()), 4) +
         static_cast<char>(status) + static_cast<char>(format) + std::string(body);
}

inline std::string Frame24(std::string_view id, std::string_view body, uint8_t status = 0,
                           uint8_t format = 0) {
  // Unlike 2.3, a 2.4 frame states its size as a sync-safe number.
  return std::string(id) + SyncSafe(static_cast<uint32_t>(body.size())) +
         static_cast<char>(status) + static_cast<char>(format) + std::string(body);
}

// The 10-byte header and the data; `size` overrides the declared size.
inline std::string Tag(int major, uint8_t flags, std::string_view data, int64_t size = -1) {
  // A negative size means the real data length; a given size lets a tag state a size that differs
  // from the data it carries.
  const auto declared = static_cast<uint32_t>(size < 0 ? static_cast<int64_t>(data.size()) : size);
  // The byte after the major version is the revision, always 0 here.
  return std::string("ID3") + static_cast<char>(major) + '\0' + static_cast<char>(flags) +
         SyncSafe(declared) + std::string(data);
}

// A text frame body: encoding byte 0 and the text.
inline std::string Latin1(std::string_view text) {
  return std::string(1, '\0') + std::string(text);
}

}  // namespace ondrill::test
