/*
 * Tests the pure option helpers that map format flags to search wildcards, fill in a default
 * format, rename the consolidated playlist when the extended mode changes, and convert modes to
 * and from their settings words. Patterns keeps only the first wildcard of each slot, so the tests
 * can compare the order of formats apart from their extra wildcards.
 */
#include <gtest/gtest.h>

#include "app/options.h"

namespace ondrill {
namespace {

// The first wildcard of each slot.
std::vector<std::string> Patterns(const TFormatFlags& flags) {
  std::vector<std::string> out;
  // front() needs every slot to hold at least one wildcard. The slot test below shows that a
  // format's own extension always comes first.
  for (const auto& slot : SearchPatternsOf(flags)) out.push_back(slot.front());
  return out;
}

TEST(SearchPatternsOf, FixedOrderWhateverFlagsAreSet) {
  // The output order is fixed by SearchPatternsOf (mp3, wma, ogg, flac, aac, ape, then the later
  // formats), so all flags set gives every format in that order.
  EXPECT_EQ(Patterns({true, true, true, true, true, true}),
            (std::vector<std::string>{"*.mp3", "*.wma", "*.ogg", "*.flac", "*.aac", "*.ape"}));
  // The added formats come after the six.
  EXPECT_EQ(Patterns({true, true, true, true, true, true, true, true, true, true, true}),
            (std::vector<std::string>{"*.mp3", "*.wma", "*.ogg", "*.flac", "*.aac", "*.ape",
                                      "*.opus", "*.wv", "*.mpc", "*.wav", "*.aiff"}));
  TFormatFlags added;
  added.Aiff = added.Opus = added.Mp3 = true;
  EXPECT_EQ(Patterns(added), (std::vector<std::string>{"*.mp3", "*.opus", "*.aiff"}));
  TFormatFlags two;
  two.Ape = two.Wma = true;
  EXPECT_EQ(Patterns(two), (std::vector<std::string>{"*.wma", "*.ape"}));
  EXPECT_TRUE(SearchPatternsOf(TFormatFlags()).empty());
}

TEST(SearchPatternsOf, ASlotListsItsFormatsSecondNameAfterItsOwn) {
  TFormatFlags flags;
  flags.Aac = flags.Ogg = flags.Aiff = flags.Mp3 = true;
  // Some slots carry a second wildcard after their own: ogg adds *.oga, aac adds *.m4a and aiff
  // adds *.aif, while mp3 has one only.
  EXPECT_EQ(
      SearchPatternsOf(flags),
      (TSearchPatterns{{"*.mp3"}, {"*.ogg", "*.oga"}, {"*.aac", "*.m4a"}, {"*.aiff", "*.aif"}}));
}

// FallBackToMp3 changes the flags in place. With no flag set it turns on mp3 alone. With any flag
// set it leaves them as they are, so Ogg alone gains no mp3.
TEST(FallBackToMp3, NoFormatBecomesMp3AndAChoiceStays) {
  TFormatFlags none;
  FallBackToMp3(none);
  EXPECT_EQ(Patterns(none), std::vector<std::string>{"*.mp3"});
  TFormatFlags ogg;
  ogg.Ogg = true;
  FallBackToMp3(ogg);
  EXPECT_EQ(Patterns(ogg), std::vector<std::string>{"*.ogg"});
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
  // Only the two exact default names are swapped. The lower-case name stays, so the match is
  // case-sensitive; emNone and an empty name also leave the name alone. ExtendedMode is set in
  // every case, whether or not the name changed.
  for (const auto& c : cases) {
    Options s;
    s.ConsolidatedFileName = c.before;
    SetExtendedMode(s, c.mode);
    EXPECT_EQ(s.ConsolidatedFileName, c.after) << c.before;
    EXPECT_EQ(s.ExtendedMode, c.mode);
  }
}

// Only the exact lower-case words parse. Capitals or a leading space give the None value rather
// than an error.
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
