#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "app/options.h"
#include "app/track_info.h"

namespace ondrill {

// A playlist's bytes as its form writes them, line by line, each line ended
// by the plan's line ending.
class TPlaylistText {
 public:
  explicit TPlaylistText(std::string_view lineEnding = "\r\n") : ending_(lineEnding) {}

  void Line(std::string_view text) {
    bytes_ += text;
    bytes_ += ending_;
  }
  const std::string& Bytes() const { return bytes_; }
  // The bytes written so far; the text starts empty again.
  std::string Take() { return std::exchange(bytes_, {}); }

 private:
  std::string ending_;
  std::string bytes_;
};

// What an entry of a playlist is made of.
struct TFormEntry {
  std::string_view Path;  // the path its line holds
  int Number;             // from 1, in the playlist's order
  const TrackInfo& Info;  // tag texts reach the lines with controls as spaces
  const TFieldOrder& Fields;
};

// One playlist form: what its playlists start with, each entry's lines, what
// they end with, and their names. Adding a form is one row and its entry writer.
struct TPlaylistForm {
  TExtendedMode Mode;
  std::string_view Extension;    // of its playlists (M3U ones may be named ".m3u8")
  std::string_view DefaultName;  // of a consolidated playlist, as the settings start it
  void (*Header)(TPlaylistText& text);
  void (*Entry)(TPlaylistText& text, const TFormEntry& entry);
  void (*Trailer)(TPlaylistText& text, int entryCount);
};

// The row of `mode`.
const TPlaylistForm& PlaylistFormOf(TExtendedMode mode);
// Whether `extension` (".pls", in any case) names a playlist of some form.
bool IsPlaylistExtension(std::string_view extension);

}  // namespace ondrill
