#pragma once

#include <string>
#include <string_view>

namespace ondrill {

// Conversion between UTF-16 text and 8-bit text. The system code page is
// UTF-8 on Linux and the system's ANSI code page on Windows. Characters a
// code page lacks become its default character ('?' for UTF-8 and
// Windows-1252); a lone surrogate is one of those.
std::string Utf16ToUtf8(std::u16string_view text);
std::string Utf16ToWindows1252(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);  // broken bytes become U+FFFD
std::u16string Windows1252ToUtf16(std::string_view text);

// Strict: overlong forms, encoded surrogates, values above U+10FFFF and cut
// sequences are not UTF-8.
bool IsValidUtf8(std::string_view text);
// 8-bit text of unknown code page as UTF-8: bytes that already form valid
// UTF-8 stay as they are (some taggers write UTF-8 where Latin-1 belongs),
// any other text is read as Windows-1252, as Western systems write it.
std::string Utf8OrWindows1252ToUtf8(std::string_view text);

std::string Utf16ToSystem(std::u16string_view text);
std::u16string SystemToUtf16(std::string_view text);

// Where a tag's 8-bit text comes from.
enum class TagText { kId3v1Field, kDeclaredLatin1 };
// 8-bit tag text in the system code page. Linux: Utf8OrWindows1252ToUtf8 for
// both, so playlists stay valid UTF-8. Windows: an ID3v1 field keeps its
// bytes, and text declared ISO-8859-1 is read as Windows-1252 (where that is
// the system code page, its bytes stay too).
std::string TagTextToSystem(std::string_view text, TagText origin);

}  // namespace ondrill
