/*
 * Tests reading and writing the INI settings file. LoadSettings turns a ProfileFile plus a
 * fallback directory into TSettings (Values, StartFolder, optional Window), and SaveSettings
 * writes Options, a start folder and an optional window place back through a ProfileFile. Each
 * test writes text into a temporary directory and loads it, or saves and compares the exact CRLF
 * text, then reloads to check the round trip. Together they pin defaults, lenient number parsing,
 * key and section order, keys that stay out until chosen, kept unknown keys, and a failed save
 * that leaves the file untouched.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cerrno>
#include <cstring>

#include <filesystem>
#include <vector>

#include "app/format_table.h"
#include "app/settings.h"
#include "platform/error.h"
#include "support/temp_dir.h"
#include "support/vfat_mount.h"

namespace ondrill {
namespace {

// The file is written into a fresh temporary directory and loaded with "/start/dir" as the
// fallback playlist directory. The directory goes away on return, after LoadSettings has already
// read the file into the returned values.
TSettings LoadWhole(const std::string& contents) {
  test::TempDir dir;
  test::WriteFile(dir / "s.ini", contents);
  return LoadSettings(ProfileFile(dir / "s.ini"), "/start/dir");
}

Options Load(const std::string& contents) {
  return LoadWhole(contents).Values;
}

TEST(LoadSettings, MissingKeysTakeTheirDefaults) {
  // In an empty file every key is missing. PlaylistDirectory falls back to the directory handed to
  // LoadSettings, while StartFolder stays empty because it comes only from the start key.
  const TSettings loaded = LoadWhole("");
  const Options& s = loaded.Values;
  EXPECT_EQ(s.FieldOrder, (TFieldOrder{0, 0, 0, 0, 0}));
  EXPECT_EQ(s.ExtendedMode, TExtendedMode::emNone);
  EXPECT_EQ(s.PathMode, TPathMode::pmNone);
  EXPECT_FALSE(s.StoreInDirectory || s.Consolidated || s.ProperCase);
  EXPECT_FALSE(s.FormatFlags.Mp3 || s.FormatFlags.Ogg || s.FormatFlags.Flac);
  EXPECT_EQ(s.PlaylistDirectory, "/start/dir");
  EXPECT_EQ(loaded.StartFolder, "");
}

TEST(LoadSettings, IntegerAndBooleanForms) {
  // Numbers are read leniently: "0x3" gives 3, "abc" gives 0, "-2" stays negative and " 5 " gives
  // 5 despite the spaces. Booleans are true only when their number is nonzero, so "2", "-1" and
  // "$1" are true, while "true", "yes" and an empty value are false.
  const Options s = Load(
      "[m3uorder]\nfirst=0x3\nsecond=7\nthird=abc\nfourth=-2\nfifth= 5 \n"
      "[formats]\nmp3=true\nwma=2\nogg=-1\naac=yes\nape=\nflac=$1\n");
  EXPECT_EQ(s.FieldOrder, (TFieldOrder{3, 7, 0, -2, 5}));
  EXPECT_FALSE(s.FormatFlags.Mp3);
  EXPECT_TRUE(s.FormatFlags.Wma);
  EXPECT_TRUE(s.FormatFlags.Ogg);
  EXPECT_FALSE(s.FormatFlags.Aac);
  EXPECT_FALSE(s.FormatFlags.Ape);
  EXPECT_TRUE(s.FormatFlags.Flac);
}

TEST(LoadSettings, ModesPathsAndFolders) {
  const TSettings loaded = LoadWhole(
      "[EXTENDED]\nMode=pls\npath=remove\nstart=/music/rock\nstorepls=1\nconsol=1\ncase=1\n"
      "[Formats]\nMP3=1\n");
  const Options& s = loaded.Values;
  EXPECT_EQ(s.ExtendedMode, TExtendedMode::emPls);
  EXPECT_EQ(s.PathMode, TPathMode::pmRemove);
  EXPECT_EQ(loaded.StartFolder, "/music/rock");
  EXPECT_TRUE(s.StoreInDirectory);
#ifdef _WIN32
  // With storepls=1 and no plspath, the directory becomes the root of the drive.
  EXPECT_EQ(s.PlaylistDirectory, "c:\\");  // storepls without plspath
#else
  EXPECT_EQ(s.PlaylistDirectory, "/");  // storepls without plspath: the root
#endif
  EXPECT_TRUE(s.Consolidated && s.ProperCase && s.FormatFlags.Mp3);

  // plspath is used only when storepls is 1. Otherwise the fallback directory wins even though
  // plspath is present.
  EXPECT_EQ(Load("[extended]\nstorepls=0\nplspath=D:\\Lists\n").PlaylistDirectory, "/start/dir");
  EXPECT_EQ(Load("[extended]\nstorepls=1\nplspath=D:\\Lists\n").PlaylistDirectory, "D:\\Lists");
  EXPECT_EQ(Load("[extended]\nmode=M3U\npath=CUT\n").ExtendedMode, TExtendedMode::emNone);
  EXPECT_EQ(Load("[extended]\nmode=M3U\npath=CUT\n").PathMode, TPathMode::pmNone);
}

TEST(SaveSettings, WritesANewFileInItsOrderAndReadsBack) {
  test::TempDir dir;
  const std::string path = dir / "folderplaylist.ini";
  Options s;
  s.FormatFlags.Mp3 = true;
  s.PlaylistDirectory = "/tools";
  ProfileFile file(path);
  SaveSettings(s, "/music", file);
  // A new file pins the section order (m3uorder, formats, extended), the key order within each
  // section, CRLF line ends, 0/1 for booleans and words for modes.
  EXPECT_EQ(test::ReadFile(path),
            "[m3uorder]\r\nfirst=0\r\nsecond=0\r\nthird=0\r\nfourth=0\r\nfifth=0\r\n"
            "[formats]\r\nmp3=1\r\nwma=0\r\naac=0\r\nape=0\r\nogg=0\r\nflac=0\r\n"
            "[extended]\r\nmode=none\r\nstart=/music\r\nstorepls=0\r\nconsol=0\r\n"
            "plspath=/tools\r\npath=none\r\ncase=0\r\n");

  Options changed = s;
  // The values -3 and 99 round-trip unchanged, so field order values are neither range-checked on
  // save nor on load.
  changed.FieldOrder = {1, 2, -3, 4, 99};
  changed.ExtendedMode = TExtendedMode::emPls;
  changed.PathMode = TPathMode::pmCut;
  changed.StoreInDirectory = changed.Consolidated = changed.ProperCase = true;
  // Initialized in field order: the first flag (Mp3) is false and the next five are true.
  changed.FormatFlags = {false, true, true, true, true, true};
  ProfileFile again(path);
  SaveSettings(changed, "/music", again);
  const TSettings loaded = LoadSettings(ProfileFile(path), "/start/dir");
  const Options& back = loaded.Values;
  EXPECT_EQ(back.FieldOrder, changed.FieldOrder);
  EXPECT_EQ(back.ExtendedMode, TExtendedMode::emPls);
  EXPECT_EQ(back.PathMode, TPathMode::pmCut);
  EXPECT_EQ(back.PlaylistDirectory, "/tools");
  EXPECT_TRUE(back.StoreInDirectory && back.Consolidated && back.ProperCase);
  EXPECT_FALSE(back.FormatFlags.Mp3);
  EXPECT_TRUE(back.FormatFlags.Flac && back.FormatFlags.Ape && back.FormatFlags.Wma);
  // StartFolder comes back as the folder given to SaveSettings, not the directory given to
  // LoadSettings.
  EXPECT_EQ(loaded.StartFolder, "/music");
}

#ifndef _WIN32
// FAT media refuse permission bits: the settings are saved there all the same.
TEST(SaveSettings, AWorkingFolderOnAFatStickKeepsItsSettings) {
  test::TempDir dir;
  const std::string stick = dir / "stick";
  test::VfatMount vfat(stick);
  // Mounting a FAT image can fail, for example without root or FUSE, and then the test is skipped
  // rather than failed.
  if (!vfat.Mounted()) GTEST_SKIP() << "no FAT file system can be mounted here (root, FUSE)";
  const std::string path = stick + "/folderplaylist.ini";
  Options s;
  s.PathMode = TPathMode::pmRelative;
  // The first pass creates the file and the second replaces it, since PathMode stays the same and
  // only ProperCase changes.
  for (const bool proper : {false, true}) {  // a new file, then one replaced
    s.ProperCase = proper;
    ProfileFile file(path);
    SaveSettings(s, stick, file);
    const TSettings back = LoadSettings(ProfileFile(path), "/start");
    EXPECT_EQ(back.Values.PathMode, TPathMode::pmRelative);
    EXPECT_EQ(back.Values.ProperCase, proper);
    EXPECT_EQ(back.StartFolder, stick);
  }
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(stick)) {
    names.push_back(entry.path().filename().string());
  }
  // After both saves the folder holds the settings file and nothing else.
  EXPECT_EQ(names, std::vector<std::string>{"folderplaylist.ini"});
}
#endif

TEST(SaveSettings, TheAddedChoicesRoundTripAndStayOutUntilChosen) {
  test::TempDir dir;
  const std::string path = dir / "folderplaylist.ini";
  Options s;
  ProfileFile file(path);
  SaveSettings(s, "/music", file);
  const std::string untouched = test::ReadFile(path);
  // With default Options none of the later keys are written, so a file saved by default Options
  // has none of them.
  EXPECT_EQ(untouched.find("\nm3u8="), std::string::npos);
  EXPECT_EQ(untouched.find("\norder="), std::string::npos);
  EXPECT_EQ(untouched.find("\ncache="), std::string::npos);
  EXPECT_EQ(untouched.find("\nprune="), std::string::npos);
  for (const char* key : {"\nrelativeto=", "\nmergediscs=", "\nseparator="}) {
    EXPECT_EQ(untouched.find(key), std::string::npos) << key;
  }

  s.PathMode = TPathMode::pmRelative;
  s.ExtendedMode = TExtendedMode::emXspf;
  s.RelativeTo = "/srv/music";
  s.MergeDiscs = true;
  s.Separator = TSeparator::spBackslash;
  s.Utf8Names = true;
  s.OrderByTags = true;
  s.TrackCache = false;
  s.Prune = true;
  SaveSettings(s, "/music", file);
  const std::string text = test::ReadFile(path);
  // Once chosen, each later option is written as a word or 0/1 next to the older keys.
  EXPECT_NE(text.find("path=relative\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("m3u8=1\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("order=tags\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("cache=0\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("mode=xspf\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("separator=backslash\r\n"), std::string::npos) << text;
  Options back = LoadSettings(ProfileFile(path), "/start").Values;
  EXPECT_EQ(back.ExtendedMode, TExtendedMode::emXspf);
  EXPECT_EQ(back.RelativeTo, "/srv/music");
  EXPECT_TRUE(back.MergeDiscs);
  EXPECT_EQ(back.Separator, TSeparator::spBackslash);
  EXPECT_EQ(back.PathMode, TPathMode::pmRelative);
  EXPECT_TRUE(back.Utf8Names && back.OrderByTags && back.Prune);
  EXPECT_FALSE(back.TrackCache);

  // Switched back again: the keys say so.
  s.Utf8Names = s.OrderByTags = s.Prune = s.MergeDiscs = false;
  s.TrackCache = true;
  s.RelativeTo.clear();
  s.Separator = TSeparator::spNative;
  SaveSettings(s, "/music", file);
  back = LoadSettings(ProfileFile(path), "/start").Values;
  EXPECT_FALSE(back.Utf8Names || back.OrderByTags || back.Prune || back.MergeDiscs);
  EXPECT_EQ(back.RelativeTo, "");
  EXPECT_EQ(back.Separator, TSeparator::spNative);
  EXPECT_TRUE(back.TrackCache);
  EXPECT_NE(test::ReadFile(path).find("cache=1\r\n"), std::string::npos);
  EXPECT_NE(test::ReadFile(path).find("order=name\r\n"), std::string::npos);
}

TEST(SaveSettings, TheAddedFormatsRoundTripAndStayOutUntilChosen) {
  test::TempDir dir;
  const std::string path = dir / "folderplaylist.ini";
  // A file of a user who never chose them: saved again, it stays as it was.
  const std::string old =
      "[m3uorder]\r\nfirst=0\r\nsecond=0\r\nthird=0\r\nfourth=0\r\nfifth=0\r\n"
      "[formats]\r\nmp3=1\r\nwma=0\r\naac=0\r\nape=0\r\nogg=1\r\nflac=0\r\n"
      "[extended]\r\nmode=none\r\nstart=/music\r\nstorepls=0\r\nconsol=0\r\n"
      "plspath=/tools\r\npath=none\r\ncase=0\r\n";
  test::WriteFile(path, old);
  Options s = LoadSettings(ProfileFile(path), "/tools").Values;
  for (const TFormatInfo& format : kFormats) {
    // OptIn marks the later formats. From this file only mp3 and ogg load as true, and every
    // opt-in format loads as false because its key is absent.
    EXPECT_EQ(s.FormatFlags.*format.Flag, !format.OptIn && (format.Flag == &TFormatFlags::Mp3 ||
                                                            format.Flag == &TFormatFlags::Ogg))
        << format.SettingsKey;
  }
  ProfileFile file(path);
  SaveSettings(s, "/music", file);
  // Saving values that were loaded without choosing any opt-in format reproduces the old file byte
  // for byte.
  EXPECT_EQ(test::ReadFile(path), old);

  // Each chosen alone is stored, after the six, and reads back.
  for (const TFormatInfo& format : kFormats) {
    if (!format.OptIn) continue;
    SCOPED_TRACE(format.SettingsKey);
    test::WriteFile(path, old);
    Options chosen = s;
    chosen.FormatFlags.*format.Flag = true;
    ProfileFile again(path);
    SaveSettings(chosen, "/music", again);
    const std::string text = test::ReadFile(path);
    // A chosen opt-in format is written right after flac=0, just before [extended].
    EXPECT_NE(text.find(std::string("flac=0\r\n") + format.SettingsKey + "=1\r\n[extended]"),
              std::string::npos)
        << text;
    Options back = LoadSettings(ProfileFile(path), "/start").Values;
    EXPECT_TRUE(back.FormatFlags.*format.Flag);
    EXPECT_TRUE(back.FormatFlags.Mp3 && back.FormatFlags.Ogg && !back.FormatFlags.Wma);

    // Switched off again: the key says so.
    SaveSettings(s, "/music", again);
    // Once the key is in the file, turning the format off again writes it as 0.
    EXPECT_NE(test::ReadFile(path).find(std::string(format.SettingsKey) + "=0\r\n"),
              std::string::npos);
    back = LoadSettings(ProfileFile(path), "/start").Values;
    EXPECT_FALSE(back.FormatFlags.*format.Flag);
  }

  // All of them in a new file, in the order they are written.
  Options all = s;
  for (const TFormatInfo& format : kFormats) all.FormatFlags.*format.Flag = true;
  ProfileFile fresh(dir / "new.ini");
  SaveSettings(all, "/music", fresh);
  // With every format set, the opt-in keys follow the six older ones in table order.
  EXPECT_NE(test::ReadFile(dir / "new.ini")
                .find("[formats]\r\nmp3=1\r\nwma=1\r\naac=1\r\nape=1\r\n"
                      "ogg=1\r\nflac=1\r\nopus=1\r\nwv=1\r\nmpc=1\r\nwav=1\r\n"
                      "aiff=1\r\n[extended]"),
            std::string::npos);
}

TEST(SaveSettings, UnwritableFileRaisesAndKeepsWhatWasThere) {
  test::TempDir dir;
  Options s;
  const std::string settingsPath = dir / "folderplaylist.ini";
  const std::string before = "[extended]\nstart=/keep\nunknown=kept\n";
  test::WriteFile(settingsPath, before);
  // The settings file is made read-only so that the save must fail.
  ASSERT_EQ(::chmod(settingsPath.c_str(), 0444), 0);
#ifdef _WIN32
  // Some Windows hosts let this process write read-only files anyway, so the test skips there
  // instead of failing.
  if (!test::ReadOnlyHolds(settingsPath)) {
    GTEST_SKIP() << "this process may write read-only files (Wine run by root ignores them)";
  }
#endif
  ProfileFile file(settingsPath);
  try {
    SaveSettings(s, "/keep", file);
    FAIL() << "no error";
  } catch (const OndrillError& e) {
    // The system's reason follows the path.
    const std::string message = e.what();
    // The error reads "Unable to write to <path>: " followed by the system's reason, which on
    // POSIX is the text of EACCES.
    EXPECT_EQ(message.rfind("Unable to write to " + settingsPath + ": ", 0), 0u) << message;
    EXPECT_GT(message.size(), ("Unable to write to " + settingsPath + ": ").size());
#ifndef _WIN32
    EXPECT_EQ(message, "Unable to write to " + settingsPath + ": " + std::strerror(EACCES));
#endif
  }
  // The failed save leaves the file exactly as it was, including the unknown key.
  EXPECT_EQ(test::ReadFile(settingsPath), before);
}

TEST(SaveSettings, TheWindowPlaceIsWrittenOnlyWhenGivenAndReadOnlyWhole) {
  test::TempDir dir;
  const std::string path = dir / "folderplaylist.ini";
  Options s;
  {
    ProfileFile file(path);
    SaveSettings(s, "/music", file);
  }
  EXPECT_EQ(test::ReadFile(path).find("[window]"), std::string::npos);
  EXPECT_FALSE(LoadSettings(ProfileFile(path), "/").Window.has_value());
  {
    ProfileFile file(path);
    // A negative left coordinate is kept, so only the size is required to be positive.
    SaveSettings(s, "/music", file, TWindowPlace{-5, 30, 900, 700, false});
  }
  const auto place = LoadSettings(ProfileFile(path), "/").Window;
  ASSERT_TRUE(place.has_value());
  EXPECT_EQ(*place, (TWindowPlace{-5, 30, 900, 700, false}));

  // Half a place, or a size of nothing, is no place.
  for (const char* text :
       {"[window]\nleft=1\ntop=2\nwidth=300\n", "[window]\nleft=1\ntop=2\nwidth=0\nheight=300\n",
        "[window]\nleft=x\ntop=2\nwidth=300\nheight=300\n"}) {
    test::WriteFile(path, text);
    EXPECT_FALSE(LoadSettings(ProfileFile(path), "/").Window.has_value()) << text;
  }
}

TEST(SaveSettings, UnknownKeysSurviveAnUpdate) {
  test::TempDir dir;
  Options s;
  const std::string settingsPath = dir / "folderplaylist.ini";
  // Unknown keys in a known section and whole unknown sections stay, while known keys such as mode
  // are overwritten from Options (default none).
  test::WriteFile(settingsPath, "[extended]\nmine=42\nmode=m3u\n[other]\nx=y\n");
  ProfileFile file(settingsPath);
  SaveSettings(s, "/music", file);
  const ProfileFile back(settingsPath);
  EXPECT_EQ(back.ReadString("extended", "mine", ""), "42");
  EXPECT_EQ(back.ReadString("other", "x", ""), "y");
  EXPECT_EQ(back.ReadString("extended", "mode", ""), "none");
}

TEST(SaveSettings, AValueHoldingALineBreakKeepsTheOldValueAndTheRestIsSaved) {
  test::TempDir dir;
  Options s;
  const std::string settingsPath = dir / "folderplaylist.ini";
  test::WriteFile(settingsPath, "[extended]\r\nstart=/old\r\nplspath=/lists\r\n");
  s.PlaylistDirectory = "/new\nlists";
  s.ExtendedMode = TExtendedMode::emM3u;
  ProfileFile file(settingsPath);
  // Both the playlist directory and the start folder contain line breaks, which would otherwise
  // split the line and start a [formats] section.
  SaveSettings(s, "/music/evil\r\n[formats]\r\nwma=1", file);
  const std::string text = test::ReadFile(settingsPath);
  EXPECT_EQ(text.find("evil"), std::string::npos) << text;
  const ProfileFile back(settingsPath);
  // Values holding a line break are not written, so the old start and plspath remain. The other
  // keys are still saved: mode becomes m3u and wma stays 0.
  EXPECT_EQ(back.ReadString("extended", "start", ""), "/old");
  EXPECT_EQ(back.ReadString("extended", "plspath", ""), "/lists");
  EXPECT_EQ(back.ReadString("extended", "mode", ""), "m3u");
  EXPECT_EQ(back.ReadString("formats", "wma", ""), "0");
}

}  // namespace
}  // namespace ondrill
