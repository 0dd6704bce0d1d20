/*
 * Converts text between UTF-16, UTF-8 and Windows-1252 by hand, with UTF-16 as the middle step for
 * most paths. Nothing is rejected: a character Windows-1252 lacks, or a lone surrogate, becomes
 * '?', and malformed UTF-8 becomes U+FFFD. Outside Windows the system encoding is taken to be
 * UTF-8, and tag text is read as UTF-8 where it is valid, else as Windows-1252.
 */
#include "platform/code_page.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace ondrill {
namespace {

// Windows-1252 bytes 0x80 to 0x9F; 0 marks the five undefined positions.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

constexpr char kDefaultChar = '?';

// Takes a code point up to U+10FFFF; U+00E9 gives C3 A9.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// U+1F600 minus 0x10000 is 0xF600, which splits into 0x3D and 0x200 to give D83D DE00.
void AppendUtf16(std::u16string& out, uint32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

bool IsHigh(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLow(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // A high surrogate joins only an immediately following low one; any other surrogate gives one
    // '?'.
    if (IsHigh(c) && i + 1 < text.size() && IsLow(text[i + 1])) {
      const uint32_t cp = 0x10000 + ((static_cast<uint32_t>(c) - 0xD800) << 10) +
                          (static_cast<uint32_t>(text[i + 1]) - 0xDC00);
      AppendUtf8(out, cp);
      ++i;
    } else if (IsHigh(c) || IsLow(c)) {
      out.push_back(kDefaultChar);
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

std::string Utf16ToWindows1252(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // ASCII and U+00A0 to U+00FF share their byte values; only the rest goes through the 32-entry
    // search.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    char mapped = kDefaultChar;
    for (size_t k = 0; k < kCp1252High.size(); ++k) {
      // The five undefined bytes stand for the control characters of their own value,
      // both ways, as the system's converter has them.
      const char16_t unit = kCp1252High[k] != 0 ? kCp1252High[k] : static_cast<char16_t>(0x80 + k);
      if (unit == c) {
        mapped = static_cast<char>(0x80 + k);
        break;
      }
    }
    // A surrogate pair is one character the code page lacks: one default character.
    if (IsHigh(c) && i + 1 < text.size() && IsLow(text[i + 1])) ++i;
    out.push_back(mapped);
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
      continue;
    }
    int extra = 0;
    uint32_t cp = 0;
    uint32_t min = 0;
    // The lead byte fixes the continuation count, the bits it contributes and the least value its
    // length may encode, which rejects overlong forms: C0 80 decodes to 0, below 0x80, and gives
    // U+FFFD.
    if ((b0 & 0xE0) == 0xC0) {
      extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
      extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
      extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    size_t j = 1;
    bool ok = true;
    for (; j <= static_cast<size_t>(extra); ++j) {
      if (i + j >= text.size() || (static_cast<unsigned char>(text[i + j]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + j]) & 0x3F);
    }
    if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      // A complete but invalid sequence is skipped whole. At a bad continuation byte, j points at
      // that byte, so it is read again as a new start: E2 41 gives U+FFFD, then 'A'.
      i += ok ? j : std::max<size_t>(j, 1);
      continue;
    }
    AppendUtf16(out, cp);
    i += j;
  }
  return out;
}

std::u16string Windows1252ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    if (b >= 0x80 && b <= 0x9F) {
      const char16_t mapped = kCp1252High[b - 0x80];
      // The five zero entries map back to the control character of the same byte, matching the
      // reverse direction.
      out.push_back(mapped != 0 ? mapped : static_cast<char16_t>(b));
    } else {
      out.push_back(b);
    }
  }
  return out;
}

#ifndef _WIN32
std::string Utf16ToSystem(std::u16string_view text) {
  return Utf16ToUtf8(text);
}

std::u16string SystemToUtf16(std::string_view text) {
  return Utf8ToUtf16(text);
}
#endif

bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
      ++i;
      continue;
    }
    // The lead byte fixes the length and the range of the second byte, which
    // shuts out overlong forms, surrogates and values above U+10FFFF.
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 could only lead overlong forms, and F5 and up only values above U+10FFFF, so they
    // fail. ED A0 80 would be U+D800 and fails because A0 is above 9F.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      length = 3;
      if (b0 == 0xE0) low = 0xA0;
      if (b0 == 0xED) high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      length = 4;
      if (b0 == 0xF0) low = 0x90;
      if (b0 == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text fails.
    if (length > text.size() - i) return false;
    const auto b1 = static_cast<unsigned char>(text[i + 1]);
    if (b1 < low || b1 > high) return false;
    for (size_t k = 2; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

std::string Utf8OrWindows1252ToUtf8(std::string_view text) {
  // ASCII-only text is valid UTF-8 and comes back unchanged.
  if (IsValidUtf8(text)) return std::string(text);
  return Utf16ToUtf8(Windows1252ToUtf16(text));
}

std::string TagTextToSystem(std::string_view text, [[maybe_unused]] TagText origin) {
#ifdef _WIN32
  // On Windows an ID3v1 field passes through untouched, and any other origin is read as
  // Windows-1252 and rewritten in the system encoding; elsewhere the origin is ignored.
  if (origin == TagText::kId3v1Field) return std::string(text);
  return Utf16ToSystem(Windows1252ToUtf16(text));
#else
  return Utf8OrWindows1252ToUtf8(text);
#endif
}

}  // namespace ondrill
