/*
 * Checks the command-line parser without starting a process. ParseCommandLine turns an argument
 * list into Options or an Error string, and ApplyCliOptions then lays the given options over a
 * saved Options, leaving alone whatever was not given. UsageText is checked for the rows that name
 * the word choices. Errors are compared as whole strings, so changing a message's wording means
 * changing these tables too.
 */
#include <gtest/gtest.h>

#include "cli/cli_options.h"

namespace ondrill {
namespace {

TEST(ParseCommandLine, UsageErrors) {
  // Each case pairs an argument list with the exact error it must give; the bad option may come
  // before or after the folder, and both spaced and = forms are covered.
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{}, "no FOLDER given"},
      {{"a", "b"}, "only one FOLDER may be given"},
      {{"--bogus", "a"}, "unknown option --bogus"},
      {{"a", "--form"}, "--form needs a value"},
      {{"a", "--form", "xml"}, "--form takes plain, m3u, pls or xspf"},
      {{"a", "--separator", "colon"}, "--separator takes native, slash or backslash"},
      {{"a", "--relative-to", ""}, "--relative-to needs a folder"},
      {{"a", "--path=left"}, "--path takes full, cut, remove or relative"},
      {{"a", "--order", "track"}, "--order takes name or tags"},
      {{"a", "--formats", "mp3,zip"},
       "unknown format 'zip' (mp3,wma,ogg,flac,aac,ape,opus,wv,mpc,wav,aiff)"},
      {{"a", "--formats", "aif"},
       "unknown format 'aif' (mp3,wma,ogg,flac,aac,ape,opus,wv,mpc,wav,aiff)"},
      {{"a", "--fields", "artist,album,track,song,year,none"}, "--fields takes one to five fields"},
      {{"a", "--fields", "artist,title"},
       "unknown field 'title' (artist,album,track,song,year,none)"},
      {{"a", "--list=yes"}, "--list takes no value"},
      {{"a", "--settings", "x", "--no-settings"},
       "--settings and --no-settings exclude each other"},
      {{"a", "--jobs", "0"}, "--jobs takes a number from 1 to 64"},
      {{"a", "--jobs=65"}, "--jobs takes a number from 1 to 64"},
      {{"a", "--jobs", "-2"}, "--jobs takes a number from 1 to 64"},
      {{"a", "--jobs", "2x"}, "--jobs takes a number from 1 to 64"},
      {{"a", "--jobs="}, "--jobs takes a number from 1 to 64"},
      {{"a", "--consolidated", "x", "--into", "d"},
       "--consolidated excludes --per-folder and --into"},
  };
  // Options is not checked for these cases, only the error text.
  for (const auto& c : cases) EXPECT_EQ(ParseCommandLine(c.args).Error, c.error);
  // --help is no error: its Error is empty, even though no folder is given.
  EXPECT_EQ(ParseCommandLine({"--help"}).Error, "");
  // After --, a word that starts with dashes is taken as the folder.
  EXPECT_EQ(ParseCommandLine({"--", "--odd-folder"}).Options.Folder, "--odd-folder");
  // Jobs stays 0 when not given; 1 and 64 are the bounds accepted, while 0, 65, -2, 2x and an
  // empty value are refused above.
  EXPECT_EQ(ParseCommandLine({"a"}).Options.Jobs, 0);
  EXPECT_EQ(ParseCommandLine({"a", "--jobs", "1"}).Options.Jobs, 1);
  EXPECT_EQ(ParseCommandLine({"--jobs=64", "a"}).Options.Jobs, 64);
}

TEST(ParseCommandLine, TheAddedFormatWordsAndTheUsageThatNamesThem) {
  // The formats are given out of order, yet the patterns come back in the fixed format order mp3,
  // opus, wv, mpc, wav, aiff; aiff also matches .aif.
  const auto parsed = ParseCommandLine({"--formats", "aiff,opus,mp3,wav,mpc,wv", "/music"});
  ASSERT_EQ(parsed.Error, "");
  Options s;
  ApplyCliOptions(parsed.Options, s);
  EXPECT_EQ(SearchPatternsOf(s.FormatFlags),
            (TSearchPatterns{
                {"*.mp3"}, {"*.opus"}, {"*.wv"}, {"*.mpc"}, {"*.wav"}, {"*.aiff", "*.aif"}}));
  EXPECT_TRUE(s.FormatFlags.Opus && s.FormatFlags.WavPack && s.FormatFlags.Musepack &&
              s.FormatFlags.Wav && s.FormatFlags.Aiff && s.FormatFlags.Mp3);
  // Ogg was not asked for, so its flag stays off.
  EXPECT_FALSE(s.FormatFlags.Ogg);
  // The row is matched with its padding, so the description column is checked along with the
  // words.
  EXPECT_NE(UsageText().find(
                "  --formats LIST          comma list of mp3,wma,ogg,flac,aac,ape,opus,wv,mpc,wav,"
                "aiff\n"),
            std::string::npos)
      << UsageText();
}

// The rows made from the tables line up with the typed ones.
TEST(UsageText, TheRowsOfTheWordListsKeepTheirColumns) {
  const std::string usage = UsageText();
  // Each row's description starts at column 26, the two leading spaces and option text padded out;
  // a row whose option runs past that column puts its description on the next line, indented 26
  // spaces.
  for (const char* row : {
           "\n  --form plain|m3u|pls|xspf\n"
           "                          plain M3U, extended M3U, PLS version 2 or XSPF\n",
           "\n  --fields LIST           up to five of artist,album,track,song,year,none\n",
           "\n  --path full|cut|remove|relative\n"
           "                          entry paths as found, cut, bare names, or relative to\n"
           "                          the playlist's folder;",
           "\n  --order name|tags       a folder's entries by name (the default) or by disc and\n"
           "                          track number from the tags\n",
       }) {
    EXPECT_NE(usage.find(row), std::string::npos) << row << "\nin\n" << usage;
  }
}

// Worked example for the fields: artist, album, track, song and year are 1 to 5 and none is 0, so
// song,none,artist becomes {4, 0, 1} padded with zeros to five.
TEST(ApplyCliOptions, OverridesOnlyWhatWasGiven) {
  const auto parsed =
      ParseCommandLine({"--formats", "ape,ogg", "--form", "pls", "--fields", "song,none,artist",
                        "--path=remove", "--proper-case", "--into", "/lists", "/music"});
  ASSERT_EQ(parsed.Error, "");
  Options s;
  // A saved consolidated name, so the effect of --form on its extension and of --into on the saved
  // mode can be seen.
  s.ConsolidatedFileName = "C:\\Playlist.m3u";
  s.Consolidated = true;
  ApplyCliOptions(parsed.Options, s);
  EXPECT_EQ(SearchPatternsOf(s.FormatFlags), (TSearchPatterns{{"*.ogg", "*.oga"}, {"*.ape"}}));
  EXPECT_EQ(s.ExtendedMode, TExtendedMode::emPls);
  // Only the extension follows the form; the rest of the saved name stays.
  EXPECT_EQ(s.ConsolidatedFileName, "C:\\Playlist.pls");
  EXPECT_EQ(s.FieldOrder, (TFieldOrder{4, 0, 1, 0, 0}));
  EXPECT_EQ(s.PathMode, TPathMode::pmRemove);
  EXPECT_TRUE(s.ProperCase);
  // --into turns the saved consolidated mode off and stores in the given directory instead.
  EXPECT_FALSE(s.Consolidated);
  EXPECT_TRUE(s.StoreInDirectory);
  EXPECT_EQ(s.PlaylistDirectory, "/lists");

  Options kept;
  kept.PathMode = TPathMode::pmCut;
  kept.FieldOrder = {1, 2, 3, 4, 5};
  // Only --consolidated is given, so the saved path mode and field order must come through
  // unchanged.
  ApplyCliOptions(ParseCommandLine({"/m", "--consolidated", "all.m3u"}).Options, kept);
  EXPECT_EQ(kept.PathMode, TPathMode::pmCut);
  EXPECT_EQ(kept.FieldOrder, (TFieldOrder{1, 2, 3, 4, 5}));
  EXPECT_TRUE(kept.Consolidated);
  // The name is taken as typed, extension included.
  EXPECT_EQ(kept.ConsolidatedFileName, "all.m3u");

  // The added choices: given, they set the options; not given, saved ones stay.
  Options added;
  ApplyCliOptions(
      ParseCommandLine({"--m3u8", "--order", "tags", "--path", "relative", "/m"}).Options, added);
  EXPECT_TRUE(added.Utf8Names);
  EXPECT_TRUE(added.OrderByTags);
  EXPECT_EQ(added.PathMode, TPathMode::pmRelative);
  // Only the folder is given, so each added choice keeps the value set before.
  ApplyCliOptions(ParseCommandLine({"/m"}).Options, added);
  EXPECT_TRUE(added.Utf8Names);
  EXPECT_TRUE(added.OrderByTags);
  EXPECT_EQ(added.PathMode, TPathMode::pmRelative);
  // Given as name, the order choice is turned back off.
  ApplyCliOptions(ParseCommandLine({"--order=name", "/m"}).Options, added);
  EXPECT_FALSE(added.OrderByTags);

  Options consumers;
  consumers.ConsolidatedFileName = "C:\\Playlist.m3u";
  // xspf changes the saved name's extension just as pls does.
  ApplyCliOptions(ParseCommandLine({"--form", "xspf", "--relative-to", "/srv/music",
                                    "--merge-discs", "--separator", "slash", "/m"})
                      .Options,
                  consumers);
  EXPECT_EQ(consumers.ExtendedMode, TExtendedMode::emXspf);
  EXPECT_EQ(consumers.ConsolidatedFileName, "C:\\Playlist.xspf");
  EXPECT_EQ(consumers.RelativeTo, "/srv/music");
  EXPECT_TRUE(consumers.MergeDiscs);
  EXPECT_EQ(consumers.Separator, TSeparator::spSlash);
}

}  // namespace
}  // namespace ondrill
