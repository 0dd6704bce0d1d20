#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace ondrill {

// The integer parse shared by the settings file, Ogg track numbers and ID3v2
// number frames: optional leading blanks, an optional sign, then decimal
// digits, or hexadecimal digits after "$", "x" or "0x" (x in either case).
// The whole text must be consumed. Decimal values must lie in the signed
// 32-bit range; hexadecimal ones may use all 32 bits ("$FFFFFFFF" is -1).
std::optional<int32_t> ParseInt32(std::string_view text);

inline int32_t ParseInt32Or(std::string_view text, int32_t fallback) {
  return ParseInt32(text).value_or(fallback);
}

}  // namespace ondrill
