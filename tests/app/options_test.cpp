#include <gtest/gtest.h>

#include "app/options.h"

namespace ondrill {
namespace {

std::vector<std::string> Patterns(const Options& s) {
  std::vector<std::string> out;
  for (int i = 1; i <= s.SearchPatterns.Count; ++i) out.push_back(s.SearchPatterns.Slot(i));
  return out;
}

TEST(DeriveSearchPatterns, FixedOrderWhateverFlagsAreSet) {
  Options six;
  six.FormatFlags = {true, true, true, true, true, true};
  DeriveSearchPatterns(six, true);
  EXPECT_EQ(Patterns(six),
            (std::vector<std::string>{"*.mp3", "*.wma", "*.ogg", "*.flac", "*.aac", "*.ape"}));
  // The added formats come after the six.
  Options all;
  all.FormatFlags = {true, true, true, true, true, true, true, true, true, true, true};
  DeriveSearchPatterns(all, true);
  EXPECT_EQ(Patterns(all),
            (std::vector<std::string>{"*.mp3", "*.wma", "*.ogg", "*.flac", "*.aac", "*.ape",
                                      "*.opus", "*.wv", "*.mpc", "*.wav", "*.aiff"}));
  Options added;
  added.FormatFlags.Aiff = added.FormatFlags.Opus = added.FormatFlags.Mp3 = true;
  DeriveSearchPatterns(added, true);
  EXPECT_EQ(Patterns(added), (std::vector<std::string>{"*.mp3", "*.opus", "*.aiff"}));
  Options two;
  two.FormatFlags.Ape = two.FormatFlags.Wma = true;
  DeriveSearchPatterns(two, true);
  EXPECT_EQ(Patterns(two), (std::vector<std::string>{"*.wma", "*.ape"}));
  EXPECT_FALSE(two.FormatFlags.Mp3);
}

TEST(DeriveSearchPatterns, FallbackToMp3OnlyAtStartUp) {
  Options start;
  DeriveSearchPatterns(start, /*atStartUp=*/true);
  EXPECT_EQ(Patterns(start), std::vector<std::string>{"*.mp3"});
  EXPECT_TRUE(start.FormatFlags.Mp3);

  Options dialog;
  dialog.SearchPatterns.Slots[1] = "*.old";
  DeriveSearchPatterns(dialog, /*atStartUp=*/false);
  EXPECT_EQ(dialog.SearchPatterns.Count, 0);
  EXPECT_FALSE(dialog.FormatFlags.Mp3);
  EXPECT_EQ(dialog.SearchPatterns.Slots[1], "*.old");  // slots above the count stay
}

TEST(SlotWildcards, ASlotListsItsFormatsSecondNameAfterItsOwn) {
  EXPECT_EQ(SlotWildcards("*.aac"), (std::vector<std::string>{"*.aac", "*.m4a"}));
  EXPECT_EQ(SlotWildcards("*.ogg"), (std::vector<std::string>{"*.ogg", "*.oga"}));
  EXPECT_EQ(SlotWildcards("*.aiff"), (std::vector<std::string>{"*.aiff", "*.aif"}));
  EXPECT_EQ(SlotWildcards("*.opus"), (std::vector<std::string>{"*.opus"}));
  EXPECT_EQ(SlotWildcards("*.mp3"), (std::vector<std::string>{"*.mp3"}));
}

TEST(SetExtendedMode, RenamesOnlyTheTwoExactDefaultNames) {
  const struct {
    TExtendedMode mode;
    const char* before;
    const char* after;
  } cases[] = {{TExtendedMode::emM3u, "C:\\Playlist.pls", "C:\\Playlist.m3u"},
               {TExtendedMode::emPls, "C:\\Playlist.m3u", "C:\\Playlist.pls"},
               {TExtendedMode::emPls, "C:\\Playlist.pls", "C:\\Playlist.pls"},
               {TExtendedMode::emNone, "C:\\Playlist.m3u", "C:\\Playlist.m3u"},
               {TExtendedMode::emM3u, "c:\\playlist.pls", "c:\\playlist.pls"},
               {TExtendedMode::emPls, "", ""}};
  for (const auto& c : cases) {
    Options s;
    s.ConsolidatedFileName = c.before;
    SetExtendedMode(s, c.mode);
    EXPECT_EQ(s.ConsolidatedFileName, c.after) << c.before;
    EXPECT_EQ(s.ExtendedMode, c.mode);
  }
}

TEST(ModeWords, ExactAndCaseSensitive) {
  EXPECT_EQ(ExtendedModeFromWord("m3u"), TExtendedMode::emM3u);
  EXPECT_EQ(ExtendedModeFromWord("pls"), TExtendedMode::emPls);
  EXPECT_EQ(ExtendedModeFromWord("M3U"), TExtendedMode::emNone);
  EXPECT_EQ(ExtendedModeFromWord(" m3u"), TExtendedMode::emNone);
  EXPECT_EQ(PathModeFromWord("cut"), TPathMode::pmCut);
  EXPECT_EQ(PathModeFromWord("remove"), TPathMode::pmRemove);
  EXPECT_EQ(PathModeFromWord("Cut"), TPathMode::pmNone);
  EXPECT_STREQ(ExtendedModeWord(TExtendedMode::emPls), "pls");
  EXPECT_STREQ(PathModeWord(TPathMode::pmRemove), "remove");
}

}  // namespace
}  // namespace ondrill
