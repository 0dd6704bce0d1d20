/*
 * Checks the text that playlist entries are built from and the bytes that each playlist form
 * writes. ComposeTitle joins the TrackInfo fields picked by a five-slot field order, and
 * DurationText turns seconds into whole-second text. TPlaylistWriter, set up from a TPlanFormat,
 * collects Add calls, and Finish returns the finished playlist. The form test runs one tagged and
 * one empty TrackInfo through the writer for every form and both line endings. It then calls
 * Finish a second time to check that the writer starts a new, empty playlist.
 */
#include <gtest/gtest.h>

#include "platform/path_style.h"
#include "playlist/entry_format.h"
#include "playlist/playlist_forms.h"
#include "playlist/playlist_writer.h"

namespace ondrill {
namespace {

// Track is the padded text "03", so the XSPF row can show it written as 3. DurationText "216"
// reaches XSPF as 216000 and PLS and M3U as 216.
TrackInfo Sample() {
  return TrackInfo{.Artist = "A",
                   .Album = "B",
                   .Track = "03",
                   .Song = "S",
                   .Year = "1999",
                   .Disc = "",
                   .DurationText = "216"};
}

// Slot values pick fields: 1 artist, 2 album, 3 track, 4 song, 5 year. A zero or an out-of-range
// value is skipped in later slots, but in the first slot it writes "(nothing)". So {5,5,7,-1,4}
// gives year, year, song, and {0,4,0,0,0} gives "(nothing) - S".
TEST(ComposeTitle, FieldOrderTable) {
  const struct {
    TFieldOrder order;
    const char* title;
  } cases[] = {
      {{1, 2, 3, 4, 0}, "A - B - 03 - S"},
      {{0, 0, 0, 0, 0}, "(nothing)"},
      {{1, 0, 0, 0, 2}, "A - B"},
      {{0, 4, 0, 0, 0}, "(nothing) - S"},
      {{5, 5, 7, -1, 4}, "1999 - 1999 - S"},
      {{9, 0, 0, 0, 0}, "(nothing)"},
  };
  for (const auto& c : cases) EXPECT_EQ(ComposeTitle(c.order, Sample()), c.title);
  // Empty fields get no placeholder: four blank picks still give their three " - " separators.
  EXPECT_EQ(ComposeTitle({1, 2, 3, 4, 0}, TrackInfo{}), " -  -  - ");
}

// Halves round away from zero on the exact decimal value, so 2.5 gives 3 and -2.5 gives -3, while
// 2.4999 gives 2. 1e20 is written out in full digits, and 1e-300 rounds to 0.
TEST(DurationText, RoundsHalvesAwayFromZeroOnTheDecimalExpansion) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {
      {0, "0"},
      {0.4, "0"},
      {0.5, "1"},
      {2.5, "3"},
      {2.4999, "2"},
      {215.5, "216"},
      {26.122448979591837, "26"},
      {62.5, "63"},
      {0.49999999999999994, "0"},  // its 18 digits are 4.99999999999999944e-01
      {1e-300, "0"},
      {99.5, "100"},
      {1234567.5, "1234568"},
      {1e20, "100000000000000000000"},
      {-2.5, "-3"},
  };
  for (const auto& c : cases) EXPECT_EQ(DurationText(c.seconds), c.text) << c.seconds;
}

// Each form's row writes its playlists' bytes: header, entries numbered from
// 1, trailer, each line ended as the plan says.
TEST(PlaylistForms, EachFormWritesItsBytesWithThePlansLineEnding) {
  // lines is what the first Finish must return after the two Adds below.
  const struct {
    TExtendedMode form;
    std::string_view extension;
    std::vector<std::string> lines;
    std::vector<std::string> empty;  // the next playlist, started anew
  } cases[] = {
      {TExtendedMode::emNone, ".m3u", {"/m/a.mp3", "b.mp3"}, {}},
      {TExtendedMode::emM3u,
       ".m3u",
       {"#EXTM3U", "#EXTINF:216,A - B - 03 - S", "/m/a.mp3", "#EXTINF:0, -  -  - ", "b.mp3"},
       {"#EXTM3U"}},
      {TExtendedMode::emPls,
       ".pls",
       {"[playlist]", "File1=/m/a.mp3", "Title1=S", "Length1=216", "File2=b.mp3",
        "Title2=", "Length2=0", "NumberOfEntries=2", "Version=2"},
       {"[playlist]", "NumberOfEntries=0", "Version=2"}},
      // Each field its own element; no title tag: the extended entry's title;
      // nothing for what is not known.
      {TExtendedMode::emXspf,
       ".xspf",
       {R"(<?xml version="1.0" encoding="UTF-8"?>)",
        R"(<playlist version="1" xmlns="http://xspf.org/ns/0/">)", "  <trackList>", "    <track>",
        kHostPathStyle == PathStyle::Slash ? "      <location>file:///m/a.mp3</location>"
                                           : "      <location>/m/a.mp3</location>",
        "      <title>S</title>", "      <creator>A</creator>", "      <album>B</album>",
        "      <trackNum>3</trackNum>", "      <duration>216000</duration>", "    </track>",
        "    <track>", "      <location>b.mp3</location>", "      <title> -  -  - </title>",
        "    </track>", "  </trackList>", "</playlist>"},
       {R"(<?xml version="1.0" encoding="UTF-8"?>)",
        R"(<playlist version="1" xmlns="http://xspf.org/ns/0/">)", "  <trackList>",
        "  </trackList>", "</playlist>"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlaylistFormOf(c.form).Extension, c.extension);
    // Both endings are tried, so every expected line, the last one included, must end with exactly
    // the chosen ending.
    for (const std::string ending : {"\r\n", "\n"}) {
      TPlanFormat format;
      format.Form = c.form;
      format.Fields = {1, 2, 3, 4, 0};
      format.LineEnding = ending;
      TPlaylistWriter writer(format);
      // The second argument is the text the entry shows, as the XSPF row's "b.mp3" for "/m/b.mp3"
      // makes plain. The second Add has an empty TrackInfo, so PLS writes an empty Title2 and
      // Length2=0, and M3U writes duration 0.
      writer.Add("/m/a.mp3", "/m/a.mp3", Sample());
      writer.Add("/m/b.mp3", "b.mp3", TrackInfo{});
      std::string expected;
      for (const std::string& line : c.lines) expected += line + ending;
      EXPECT_EQ(writer.Finish(), expected) << static_cast<int>(c.form);
      // The next playlist starts anew, with its header.
      std::string empty;
      for (const std::string& line : c.empty) empty += line + ending;
      // A second Finish with no Add in between must give just the form's header and trailer. PLS
      // then counts NumberOfEntries=0, so Finish also resets the entry count.
      EXPECT_EQ(writer.Finish(), empty) << static_cast<int>(c.form);
    }
  }
}

}  // namespace
}  // namespace ondrill
