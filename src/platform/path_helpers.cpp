/*
 * Text-only path transforms; nothing here touches the file system. LastSeparator's 1-based
 * position, which is also the length of the directory part with its separator, drives the splits
 * in BareFileName, DirectoryPart, FolderPath and FolderName.
 */
#include "platform/path_helpers.h"

#include "platform/ascii.h"

namespace ondrill {
std::string MakeProperCase(std::string_view text, PathStyle style) {
  const char sep = SeparatorOf(style);
  std::string result(text);
  for (size_t i = 0; i < result.size(); ++i) {
    const bool wordStart = i == 0 || result[i - 1] == ' ' || result[i - 1] == sep;
    result[i] = wordStart ? UpperAscii(result[i]) : LowerAscii(result[i]);
  }
  return result;
}

std::string CutDriveLetter(std::string_view text, PathStyle style) {
  if (style == PathStyle::Slash) return std::string(text);
  if (text.find(':') == std::string_view::npos) return std::string(text);
  // "C:" leaves nothing and "C:\Music" leaves "\Music". The colon may sit anywhere, but the cut is
  // always the first two characters.
  if (text.size() <= 2) return std::string();
  return std::string(text.substr(2, 400));
}

size_t LastSeparator(std::string_view text, PathStyle style) {
  const size_t pos = text.rfind(SeparatorOf(style));
  // In "a/b" the separator is at index 1, so 2 comes back: DirectoryPart gives "a/" and
  // BareFileName gives "b".
  return pos == std::string_view::npos ? 0 : pos + 1;
}

std::string BareFileName(std::string_view text, PathStyle style) {
  return std::string(text.substr(LastSeparator(text, style)));
}

std::string DirectoryPart(std::string_view text, PathStyle style) {
  return std::string(text.substr(0, LastSeparator(text, style)));
}

std::string WithoutTrailingSeparators(std::string path, PathStyle style) {
  while (path.size() > 1 && path.back() == SeparatorOf(style)) path.pop_back();
  return path;
}

std::string FolderPath(std::string_view text, PathStyle style) {
  return WithoutTrailingSeparators(DirectoryPart(text, style), style);
}

bool IsWithin(std::string_view path, std::string_view folder, PathStyle style) {
  // "/music/a" lies within "/music" but "/musicx" does not: the character after the folder must be
  // a separator.
  return path.substr(0, folder.size()) == folder &&
         (path.size() == folder.size() || path[folder.size()] == SeparatorOf(style));
}

bool SameFileName(std::string_view a, std::string_view b, PathStyle style) {
  return style == PathStyle::Backslash ? EqualsIgnoringAsciiCase(a, b) : a == b;
}

std::string FileNameKey(std::string_view name, PathStyle style) {
  return style == PathStyle::Backslash ? LowerAscii(name) : std::string(name);
}

std::string FolderName(std::string_view text, PathStyle style) {
  const size_t q = LastSeparator(text, style);
  if (q <= 3) return "Playlist";
  // For "/a/b/c.mp3", q is 5 and head is "/a/b"; the part after head's last separator, "b", comes
  // back.
  const std::string_view head = text.substr(0, q - 1);
  const size_t previous = head.rfind(SeparatorOf(style));
  return std::string(previous == std::string_view::npos ? head : head.substr(previous + 1));
}

}  // namespace ondrill
