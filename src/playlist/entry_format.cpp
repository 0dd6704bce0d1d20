/*
 * Builds the title of an extended M3U entry from the track fields in a chosen order, and keeps
 * outside text from breaking playlist lines or reports.
 */
#include "playlist/entry_format.h"

#include <cstring>

namespace ondrill {
namespace {

// An unknown code gives null, and that field is left out of the title.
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

}  // namespace

std::string ComposeTitle(const TFieldOrder& fieldOrder, const TrackInfo& info) {
  // Stays only when the first slot names no field; later unknown codes are skipped, so the codes
  // {unknown, Song} give "(nothing) - " followed by the song.
  std::string title = "(nothing)";
  if (const std::string* first = FieldOf(fieldOrder[0], info)) title = *first;
  for (size_t slot = 1; slot < fieldOrder.size(); ++slot) {
    if (const std::string* field = FieldOf(fieldOrder[slot], info)) title += " - " + *field;
  }
  return title;
}

std::string ControlsToSpaces(std::string text) {
  for (char& c : text) {
    const auto code = static_cast<unsigned char>(c);
    // Bytes 128 and above, as in UTF-8 text, are kept.
    if (code < 32 || code == 127) c = ' ';
  }
  return text;
}

bool HoldsLineBreak(std::string_view text) {
  if (text.empty()) return false;
  // Either character alone counts, so a lone CR is caught too.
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

}  // namespace ondrill
