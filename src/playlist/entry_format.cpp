#include "playlist/entry_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ondrill {
namespace {

const std::string* FieldOf(int32_t code, const TrackInfo& info) {
  switch (code) {
    case fcArtist:
      return &info.Artist;
    case fcAlbum:
      return &info.Album;
    case fcTrack:
      return &info.Track;
    case fcSong:
      return &info.Song;
    case fcYear:
      return &info.Year;
    default:
      return nullptr;
  }
}

// Adds one to a string of decimal digits.
void Increment(std::string& digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

}  // namespace

std::string ComposeTitle(const TFieldOrder& fieldOrder, const TrackInfo& info) {
  std::string title = "(nothing)";
  if (const std::string* first = FieldOf(fieldOrder[0], info)) title = *first;
  for (size_t slot = 1; slot < fieldOrder.size(); ++slot) {
    if (const std::string* field = FieldOf(fieldOrder[slot], info)) title += " - " + *field;
  }
  return title;
}

std::string DurationText(double seconds) {
  if (!std::isfinite(seconds)) return "0";
  char buffer[64];
  // Exact, as printf's "%.17e" is, at a fraction of its cost.
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer - 1, seconds, std::chars_format::scientific, 17);
  *written.ptr = '\0';
  // buffer: [-]d.ddddddddddddddddde[+-]X
  const char* p = buffer;
  const bool negative = *p == '-';
  if (negative) ++p;
  std::string digits;
  for (; *p != 'e' && *p != '\0'; ++p) {
    if (*p != '.') digits.push_back(*p);
  }
  const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;

  std::string whole;  // the integer part's digits
  int firstDropped = 0;
  if (exponent < 0) {
    whole = "0";
    firstDropped = exponent == -1 ? digits[0] - '0' : 0;
  } else {
    const size_t wholeLength = static_cast<size_t>(exponent) + 1;
    whole = digits.substr(0, wholeLength);
    if (whole.size() < wholeLength) whole.append(wholeLength - whole.size(), '0');
    firstDropped = wholeLength < digits.size() ? digits[wholeLength] - '0' : 0;
  }
  if (firstDropped >= 5) Increment(whole);
  const size_t nonZero = whole.find_first_not_of('0');
  whole = nonZero == std::string::npos ? "0" : whole.substr(nonZero);
  return (negative && whole != "0") ? "-" + whole : whole;
}

std::string ControlsToSpaces(std::string text) {
  for (char& c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || code == 127) c = ' ';
  }
  return text;
}

bool HoldsLineBreak(std::string_view text) {
  if (text.empty()) return false;
  return std::memchr(text.data(), '\n', text.size()) != nullptr ||
         std::memchr(text.data(), '\r', text.size()) != nullptr;
}

std::string ShownInReport(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    if (c == '\r') {
      shown += "\\r";
    } else if (c == '\n') {
      shown += "\\n";
    } else {
      shown += c;
    }
  }
  return shown;
}

void AddHeaderLines(TLineList& lines, TExtendedMode form) {
  if (form == TExtendedMode::emM3u) lines.emplace_back("#EXTM3U");
  if (form == TExtendedMode::emPls) lines.emplace_back("[playlist]");
}

void AddEntryLines(TLineList& lines, TExtendedMode form, const TFieldOrder& fieldOrder,
                   const std::string& entryPath, int entryNumber, const TrackInfo& info) {
  const std::string n = std::to_string(entryNumber);
  switch (form) {
    case TExtendedMode::emNone:
      lines.push_back(entryPath);
      break;
    case TExtendedMode::emM3u:
      lines.push_back("#EXTINF:" + info.DurationText + "," +
                      ControlsToSpaces(ComposeTitle(fieldOrder, info)));
      lines.push_back(entryPath);
      break;
    case TExtendedMode::emPls:
      lines.push_back("File" + n + "=" + entryPath);
      lines.push_back("Title" + n + "=" + ControlsToSpaces(info.Song));
      lines.push_back("Length" + n + "=" + info.DurationText);
      break;
  }
}

void AddTrailerLines(TLineList& lines, TExtendedMode form, int entryCount) {
  if (form != TExtendedMode::emPls) return;
  lines.push_back("NumberOfEntries=" + std::to_string(entryCount));
  lines.emplace_back("Version=2");
}

}  // namespace ondrill
