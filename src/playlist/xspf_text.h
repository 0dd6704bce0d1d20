#pragma once

#include <string>
#include <string_view>

namespace ondrill {

// Tag text as XML 1.0 character data: markup characters escaped, line
// breaks and tabs as spaces (an element stays on its line), and what XML
// cannot hold (other control characters, bytes that are no UTF-8, U+FFFE,
// U+FFFF, surrogates) left out.
std::string XmlText(std::string_view text);

// An entry path as an XSPF location: an absolute path as a "file:" URI
// ("file:///C:/Music/a.mp3" for a drive letter, "file://server/share/a.mp3"
// for a share), each part percent-encoded but for the unreserved characters;
// any other as a relative reference, where only "%", "#", "?", ":" and
// controls are encoded. Parts are joined by "/".
std::string LocationOf(std::string_view path);

}  // namespace ondrill
