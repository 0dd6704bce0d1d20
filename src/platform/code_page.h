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

std::string Utf16ToSystem(std::u16string_view text);
// Text a file declares as ISO-8859-1, in the system code page. Windows-1252 is
// read for it, as Western systems write it into such fields; where that is
// the system code page the bytes stay as they are.
std::string Latin1ToSystem(std::string_view text);
std::u16string SystemToUtf16(std::string_view text);

}  // namespace ondrill
