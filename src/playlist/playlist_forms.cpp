#include "playlist/playlist_forms.h"

#include "platform/ascii.h"
#include "playlist/entry_format.h"

namespace ondrill {
namespace {

void NoLines(TPlaylistText&) {}
void NoTrailer(TPlaylistText&, int) {}

void PlainEntry(TPlaylistText& text, const TFormEntry& entry) {
  text.Line(entry.Path);
}

void M3uHeader(TPlaylistText& text) {
  text.Line("#EXTM3U");
}

void M3uEntry(TPlaylistText& text, const TFormEntry& entry) {
  text.Line("#EXTINF:" + entry.Info.DurationText + "," +
            ControlsToSpaces(ComposeTitle(entry.Fields, entry.Info)));
  text.Line(entry.Path);
}

void PlsHeader(TPlaylistText& text) {
  text.Line("[playlist]");
}

void PlsEntry(TPlaylistText& text, const TFormEntry& entry) {
  const std::string n = std::to_string(entry.Number);
  text.Line("File" + n + "=" + entry.Path);
  text.Line("Title" + n + "=" + ControlsToSpaces(entry.Info.Song));
  text.Line("Length" + n + "=" + entry.Info.DurationText);
}

void PlsTrailer(TPlaylistText& text, int entryCount) {
  text.Line("NumberOfEntries=" + std::to_string(entryCount));
  text.Line("Version=2");
}

constexpr std::array<TPlaylistForm, 3> kPlaylistForms = {{
    {TExtendedMode::emNone, ".m3u", "C:\\Playlist.m3u", NoLines, PlainEntry, NoTrailer},
    {TExtendedMode::emM3u, ".m3u", "C:\\Playlist.m3u", M3uHeader, M3uEntry, NoTrailer},
    {TExtendedMode::emPls, ".pls", "C:\\Playlist.pls", PlsHeader, PlsEntry, PlsTrailer},
}};

}  // namespace

const TPlaylistForm& PlaylistFormOf(TExtendedMode mode) {
  for (const TPlaylistForm& form : kPlaylistForms) {
    if (form.Mode == mode) return form;
  }
  return kPlaylistForms.front();
}

bool IsPlaylistExtension(std::string_view extension) {
  const std::string lower = LowerAscii(extension);
  if (lower == ".m3u8") return true;
  for (const TPlaylistForm& form : kPlaylistForms) {
    if (form.Extension == lower) return true;
  }
  return false;
}

}  // namespace ondrill
