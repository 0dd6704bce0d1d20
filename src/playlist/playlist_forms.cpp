/*
 * Defines how each playlist form is written. A table pairs each extended mode with its extension,
 * its default name and three writers, called as header once, entry once per track, then trailer
 * with the entry count. Plain M3U writes only paths, and extended M3U adds an EXTINF line. PLS
 * writes numbered File, Title and Length keys, and XSPF writes XML track elements holding only the
 * chosen fields. Lookups by mode or by extension go through the same table.
 */
#include "playlist/playlist_forms.h"

#include <algorithm>

#include "platform/ascii.h"
#include "playlist/entry_format.h"
#include "playlist/xspf_text.h"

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
  // PLS keys carry the entry's number, so entry 3 gives File3=, Title3= and Length3=.
  const std::string n = std::to_string(entry.Number);
  text.Line("File" + n + "=" + std::string(entry.Path));
  text.Line("Title" + n + "=" + ControlsToSpaces(entry.Info.Song));
  text.Line("Length" + n + "=" + entry.Info.DurationText);
}

void PlsTrailer(TPlaylistText& text, int entryCount) {
  text.Line("NumberOfEntries=" + std::to_string(entryCount));
  text.Line("Version=2");
}

void XspfHeader(TPlaylistText& text) {
  text.Line(R"(<?xml version="1.0" encoding="UTF-8"?>)");
  text.Line(R"(<playlist version="1" xmlns="http://xspf.org/ns/0/">)");
  text.Line("  <trackList>");
}

bool Chosen(const TFieldOrder& fields, int32_t field) {
  return std::find(fields.begin(), fields.end(), field) != fields.end();
}

// A number as tags give it ("03", "3/12"), or 0 where it is none.
int64_t LeadingNumber(std::string_view text) {
  int64_t number = 0;
  size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  // The loop stops once the value reaches a billion, so a long run of digits cannot overflow;
  // "3/12" stops at the slash giving 3, and " 07" gives 7.
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && number < 1'000'000'000; ++at) {
    number = number * 10 + (text[at] - '0');
  }
  return number;
}

void XspfElement(TPlaylistText& text, std::string_view name, const std::string& value) {
  const std::string xml = XmlText(value);
  // An empty escaped value leaves the element out rather than writing an empty one.
  if (xml.empty()) return;
  text.Line("      <" + std::string(name) + ">" + xml + "</" + std::string(name) + ">");
}

// Each chosen field in its own element; a file without a title tag is
// titled as an extended M3U entry would show it.
void XspfEntry(TPlaylistText& text, const TFormEntry& entry) {
  const TrackInfo& info = entry.Info;
  text.Line("    <track>");
  text.Line("      <location>" + XmlText(LocationOf(entry.Path)) + "</location>");
  if (Chosen(entry.Fields, fcSong)) {
    // A song tag wins; without one, the title composed from the chosen fields stands in.
    XspfElement(text, "title", !info.Song.empty() ? info.Song : ComposeTitle(entry.Fields, info));
  }
  if (Chosen(entry.Fields, fcArtist)) XspfElement(text, "creator", info.Artist);
  if (Chosen(entry.Fields, fcAlbum)) XspfElement(text, "album", info.Album);
  if (Chosen(entry.Fields, fcTrack)) {
    if (const int64_t track = LeadingNumber(info.Track); track > 0) {
      text.Line("      <trackNum>" + std::to_string(track) + "</trackNum>");
    }
  }
  // The duration text's leading digits are taken as seconds and written as milliseconds, so "245"
  // becomes 245000; zero or no digits writes no duration.
  if (const int64_t seconds = LeadingNumber(info.DurationText); seconds > 0) {
    text.Line("      <duration>" + std::to_string(seconds * 1000) + "</duration>");
  }
  text.Line("    </track>");
}

void XspfTrailer(TPlaylistText& text, int) {
  text.Line("  </trackList>");
  text.Line("</playlist>");
}

// Two rows share ".m3u"; the first, plain row is also what PlaylistFormOf falls back to.
constexpr std::array<TPlaylistForm, 4> kPlaylistForms = {{
    {TExtendedMode::emNone, ".m3u", "C:\\Playlist.m3u", NoLines, PlainEntry, NoTrailer},
    {TExtendedMode::emM3u, ".m3u", "C:\\Playlist.m3u", M3uHeader, M3uEntry, NoTrailer},
    {TExtendedMode::emPls, ".pls", "C:\\Playlist.pls", PlsHeader, PlsEntry, PlsTrailer},
    {TExtendedMode::emXspf, ".xspf", "C:\\Playlist.xspf", XspfHeader, XspfEntry, XspfTrailer},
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
  // ".m3u8" is accepted though no row carries it, since M3U playlists with UTF-8 names take that
  // extension.
  if (lower == ".m3u8") return true;
  for (const TPlaylistForm& form : kPlaylistForms) {
    if (form.Extension == lower) return true;
  }
  return false;
}

}  // namespace ondrill
