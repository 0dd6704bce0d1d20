#include <gtest/gtest.h>

#include "playlist/entry_format.h"

namespace ondrill {
namespace {

TrackInfo Sample() {
  return TrackInfo{.Artist = "A",
                   .Album = "B",
                   .Track = "03",
                   .Song = "S",
                   .Year = "1999",
                   .Disc = "",
                   .DurationText = "216"};
}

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
  EXPECT_EQ(ComposeTitle({1, 2, 3, 4, 0}, TrackInfo{}), " -  -  - ");
}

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

TEST(EntryLines, EachFormWithHeaderAndTrailer) {
  const TFieldOrder order = {1, 2, 3, 4, 0};
  TLineList m3u, pls, plain;
  for (auto* list : {&m3u, &pls, &plain}) {
    const TExtendedMode form = list == &m3u   ? TExtendedMode::emM3u
                               : list == &pls ? TExtendedMode::emPls
                                              : TExtendedMode::emNone;
    AddHeaderLines(*list, form);
    AddEntryLines(*list, form, order, "/m/a.mp3", 1, Sample());
    AddEntryLines(*list, form, order, "b.mp3", 2, TrackInfo{});
    AddTrailerLines(*list, form, 2);
  }
  EXPECT_EQ(m3u, (TLineList{"#EXTM3U", "#EXTINF:216,A - B - 03 - S", "/m/a.mp3",
                            "#EXTINF:0, -  -  - ", "b.mp3"}));
  EXPECT_EQ(pls,
            (TLineList{"[playlist]", "File1=/m/a.mp3", "Title1=S", "Length1=216", "File2=b.mp3",
                       "Title2=", "Length2=0", "NumberOfEntries=2", "Version=2"}));
  EXPECT_EQ(plain, (TLineList{"/m/a.mp3", "b.mp3"}));
}

}  // namespace
}  // namespace ondrill
