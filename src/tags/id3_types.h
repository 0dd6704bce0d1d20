#pragma once

#include <cstdint>
#include <string>

namespace ondrill {

enum TOdID3Version : uint8_t { iveLowerThan2_2, ive2_2, ive2_3, ive2_4, iveHigherThan2_4 };

TOdID3Version VersionOfMajor(uint8_t majorVersion);

enum TOdID3Encoding : uint8_t { ienISO_8859_1, ienUTF_16, ienUTF_16BE, ienUTF_8 };

// A set of the values of a small enumeration (at most 8 values).
template <typename Enum>
class TOdID3Set {
 public:
  bool Has(Enum value) const { return (bits_ >> value) & 1u; }
  void Add(Enum value) { bits_ = static_cast<uint8_t>(bits_ | (1u << value)); }
  bool Empty() const { return bits_ == 0; }
  bool operator==(const TOdID3Set&) const = default;

 private:
  uint8_t bits_ = 0;
};

// One text in its 8-bit (system code page) and its 16-bit form.
struct TOdID3StringPair {
  std::string Narrow;
  std::u16string Wide;
};

}  // namespace ondrill
