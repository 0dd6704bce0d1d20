#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ondrill {

// Bounds-checked, read-only access to a block of bytes with explicit byte
// order. A read that does not fit the block yields zero (or false), so a
// caller that forgets a check still never reads past the block.
class ByteView {
 public:
  explicit ByteView(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  size_t Size() const { return bytes_.size(); }

  // Written so that neither sum can overflow.
  bool Has(size_t pos, size_t count) const {
    return pos <= bytes_.size() && count <= bytes_.size() - pos;
  }

  uint8_t U8(size_t pos) const { return Has(pos, 1) ? bytes_[pos] : 0; }

  uint32_t Be32(size_t pos) const {
    if (!Has(pos, 4)) return 0;
    return uint32_t{bytes_[pos]} << 24 | uint32_t{bytes_[pos + 1]} << 16 |
           uint32_t{bytes_[pos + 2]} << 8 | uint32_t{bytes_[pos + 3]};
  }

  uint16_t Le16(size_t pos) const {
    if (!Has(pos, 2)) return 0;
    return static_cast<uint16_t>(bytes_[pos] | bytes_[pos + 1] << 8);
  }

  uint32_t Le32(size_t pos) const {
    if (!Has(pos, 4)) return 0;
    return uint32_t{bytes_[pos]} | uint32_t{bytes_[pos + 1]} << 8 |
           uint32_t{bytes_[pos + 2]} << 16 | uint32_t{bytes_[pos + 3]} << 24;
  }

  uint64_t Le64(size_t pos) const {
    if (!Has(pos, 8)) return 0;
    return uint64_t{Le32(pos)} | uint64_t{Le32(pos + 4)} << 32;
  }

  // Exact, case-sensitive byte comparison.
  bool Matches(size_t pos, std::string_view pattern) const {
    if (!Has(pos, pattern.size())) return false;
    for (size_t i = 0; i < pattern.size(); ++i) {
      if (bytes_[pos + i] != static_cast<uint8_t>(pattern[i])) return false;
    }
    return true;
  }

  // The bytes as they stand, clipped to the block, without a copy.
  std::string_view Chars(size_t pos, size_t count) const {
    if (pos > bytes_.size()) return {};
    if (count > bytes_.size() - pos) count = bytes_.size() - pos;
    return std::string_view(reinterpret_cast<const char*>(bytes_.data() + pos), count);
  }

  // The bytes as they stand, clipped to the block.
  std::string Text(size_t pos, size_t count) const {
    if (pos > bytes_.size()) return {};
    if (count > bytes_.size() - pos) count = bytes_.size() - pos;
    return std::string(reinterpret_cast<const char*>(bytes_.data() + pos), count);
  }

 private:
  std::span<const uint8_t> bytes_;
};

}  // namespace ondrill
