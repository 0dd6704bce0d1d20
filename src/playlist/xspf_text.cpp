#include "playlist/xspf_text.h"

#include <cstdint>

#include "platform/path_style.h"
#include "playlist/entry_path.h"

namespace ondrill {
namespace {

// The length of the well-formed UTF-8 sequence at `text[at]` and its code
// point; 0 when the bytes there are none.
size_t Utf8Sequence(std::string_view text, size_t at, uint32_t& code) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  size_t length = 0;
  uint32_t min = 0;
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  // Overlong forms and code points past Unicode's end are no UTF-8.
  if (code < min || code > 0x10FFFF) return 0;
  return length;
}

bool XmlHolds(uint32_t code) {
  return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
         (code >= 0xE000 && code <= 0xFFFD) || code >= 0x10000;
}

bool Unreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

// The path's parts percent-encoded, host separators as "/". `relative`: only
// what a reader could take for URI syntax is encoded ("%", "#", "?", ":",
// controls): readers resolve a relative location as a path, and would take
// "%20" for three characters of a name.
std::string Encoded(std::string_view path, bool relative = false) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(path.size() + path.size() / 4);
  for (const char c : path) {
    if (c == kHostSeparator || c == '/') {
      // On Linux a "\" is a file name's own character; only "/" separates.
      if (c == '/' || kHostPathStyle == PathStyle::Backslash) {
        encoded += '/';
        continue;
      }
    }
    const auto code = static_cast<unsigned char>(c);
    const bool syntax =
        code < 0x20 || code == 0x7F || std::string_view("%#?:").find(c) != std::string_view::npos;
    if (Unreserved(c) || (relative && !syntax)) {
      encoded += c;
    } else {
      const auto byte = static_cast<unsigned char>(c);
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0xF];
    }
  }
  return encoded;
}

}  // namespace

std::string XmlText(std::string_view text) {
  std::string xml;
  xml.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    uint32_t code = 0;
    const size_t length = Utf8Sequence(text, at, code);
    if (length == 0) {
      ++at;
      continue;
    }
    if (XmlHolds(code)) {
      switch (code) {
        case '&':
          xml += "&amp;";
          break;
        case '<':
          xml += "&lt;";
          break;
        case '>':
          xml += "&gt;";
          break;
        case '"':
          xml += "&quot;";
          break;
        case '\'':
          xml += "&apos;";
          break;
        case '\t':
        case '\n':
        case '\r':
          xml += ' ';
          break;
        default:
          xml.append(text.substr(at, length));
      }
    }
    at += length;
  }
  return xml;
}

std::string LocationOf(std::string_view path) {
  if (kHostPathStyle == PathStyle::Backslash) {
    if (path.size() >= 3 && path[1] == ':' && path[2] == '\\') {
      return "file:///" + std::string(1, path[0]) + ":" + Encoded(path.substr(2));
    }
    if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') {
      return "file:" + Encoded(path);
    }
  }
  if (IsAbsolutePath(path)) return "file://" + Encoded(path);
  return Encoded(path, true);
}

}  // namespace ondrill
