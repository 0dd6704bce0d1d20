#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/settings.h"
#include "platform/error.h"
#include "support/recording_port.h"
#include "support/temp_dir.h"

namespace ondrill {
namespace {

OptionState Load(const std::string& contents, test::RecordingPort& port) {
  test::TempDir dir;
  test::WriteFile(dir / "s.ini", contents);
  OptionState s;
  s.PlaylistDirectory = "/start/dir";
  const ProfileFile file(dir / "s.ini");
  if (auto error = LoadSettings(s, file, port)) std::rethrow_exception(error);
  return s;
}

OptionState Load(const std::string& contents) {
  test::RecordingPort port;
  return Load(contents, port);
}

TEST(LoadSettings, MissingKeysTakeTheirDefaults) {
  test::RecordingPort port;
  const OptionState s = Load("", port);
  EXPECT_EQ(s.FieldOrder, (std::array<int32_t, 5>{0, 0, 0, 0, 0}));
  EXPECT_EQ(s.ExtendedMode, TExtendedMode::emNone);
  EXPECT_EQ(s.PathMode, TPathMode::pmNone);
  EXPECT_FALSE(s.StoreInDirectory || s.Consolidated || s.ProperCase);
  EXPECT_FALSE(s.FormatFlags.Mp3 || s.FormatFlags.Ogg || s.FormatFlags.Flac);
  EXPECT_EQ(s.PlaylistDirectory, "/start/dir");
  EXPECT_EQ(port.StartFolder, "");
}

TEST(LoadSettings, IntegerAndBooleanForms) {
  const OptionState s = Load(
      "[m3uorder]\nfirst=0x3\nsecond=7\nthird=abc\nfourth=-2\nfifth= 5 \n"
      "[formats]\nmp3=true\nwma=2\nogg=-1\naac=yes\nape=\nflac=$1\n");
  EXPECT_EQ(s.FieldOrder, (std::array<int32_t, 5>{3, 7, 0, -2, 5}));
  EXPECT_FALSE(s.FormatFlags.Mp3);
  EXPECT_TRUE(s.FormatFlags.Wma);
  EXPECT_TRUE(s.FormatFlags.Ogg);
  EXPECT_FALSE(s.FormatFlags.Aac);
  EXPECT_FALSE(s.FormatFlags.Ape);
  EXPECT_TRUE(s.FormatFlags.Flac);
}

TEST(LoadSettings, ModesPathsAndFolders) {
  test::RecordingPort port;
  const OptionState s = Load(
      "[EXTENDED]\nMode=pls\npath=remove\nstart=/music/rock\nstorepls=1\nconsol=1\ncase=1\n"
      "[Formats]\nMP3=1\n",
      port);
  EXPECT_EQ(s.ExtendedMode, TExtendedMode::emPls);
  EXPECT_EQ(s.PathMode, TPathMode::pmRemove);
  EXPECT_EQ(port.StartFolder, "/music/rock");
  EXPECT_TRUE(s.StoreInDirectory);
#ifdef _WIN32
  EXPECT_EQ(s.PlaylistDirectory, "c:\\");  // storepls without plspath
#else
  EXPECT_EQ(s.PlaylistDirectory, "/");  // storepls without plspath: the root
#endif
  EXPECT_TRUE(s.Consolidated && s.ProperCase && s.FormatFlags.Mp3);

  EXPECT_EQ(Load("[extended]\nstorepls=0\nplspath=D:\\Lists\n").PlaylistDirectory, "/start/dir");
  EXPECT_EQ(Load("[extended]\nstorepls=1\nplspath=D:\\Lists\n").PlaylistDirectory, "D:\\Lists");
  EXPECT_EQ(Load("[extended]\nmode=M3U\npath=CUT\n").ExtendedMode, TExtendedMode::emNone);
  EXPECT_EQ(Load("[extended]\nmode=M3U\npath=CUT\n").PathMode, TPathMode::pmNone);
}

TEST(LoadSettings, ARejectedStartFolderStillLoadsTheRest) {
  test::TempDir dir;
  test::WriteFile(dir / "s.ini",
                  "[extended]\nstart=/gone\nconsol=1\nstorepls=1\nplspath=/lists\n"
                  "[formats]\nogg=1\n");
  test::RecordingPort port;
  port.RejectStartFolder = true;
  OptionState s;
  const std::exception_ptr error = LoadSettings(s, ProfileFile(dir / "s.ini"), port);
  EXPECT_TRUE(error);
  EXPECT_TRUE(s.Consolidated);
  EXPECT_EQ(s.PlaylistDirectory, "/lists");
  EXPECT_TRUE(s.FormatFlags.Ogg);
}

TEST(SaveSettings, WritesANewFileInItsOrderAndReadsBack) {
  test::TempDir dir;
  OptionState s;
  s.SettingsPath = dir / "folderplaylist.ini";
  s.FormatFlags.Mp3 = true;
  s.SelectedFolder = "/music";
  s.PlaylistDirectory = "/tools";
  ProfileFile file(s.SettingsPath);
  SaveSettings(s, file);
  EXPECT_EQ(test::ReadFile(s.SettingsPath),
            "[m3uorder]\r\nfirst=0\r\nsecond=0\r\nthird=0\r\nfourth=0\r\nfifth=0\r\n"
            "[formats]\r\nmp3=1\r\nwma=0\r\naac=0\r\nape=0\r\nogg=0\r\nflac=0\r\n"
            "[extended]\r\nmode=none\r\nstart=/music\r\nstorepls=0\r\nconsol=0\r\n"
            "plspath=/tools\r\npath=none\r\ncase=0\r\n");

  OptionState changed = s;
  changed.FieldOrder = {1, 2, -3, 4, 99};
  changed.ExtendedMode = TExtendedMode::emPls;
  changed.PathMode = TPathMode::pmCut;
  changed.StoreInDirectory = changed.Consolidated = changed.ProperCase = true;
  changed.FormatFlags = {false, true, true, true, true, true};
  ProfileFile again(s.SettingsPath);
  SaveSettings(changed, again);
  test::RecordingPort port;
  OptionState back;
  LoadSettings(back, ProfileFile(s.SettingsPath), port);
  EXPECT_EQ(back.FieldOrder, changed.FieldOrder);
  EXPECT_EQ(back.ExtendedMode, TExtendedMode::emPls);
  EXPECT_EQ(back.PathMode, TPathMode::pmCut);
  EXPECT_EQ(back.PlaylistDirectory, "/tools");
  EXPECT_TRUE(back.StoreInDirectory && back.Consolidated && back.ProperCase);
  EXPECT_FALSE(back.FormatFlags.Mp3);
  EXPECT_TRUE(back.FormatFlags.Flac && back.FormatFlags.Ape && back.FormatFlags.Wma);
  EXPECT_EQ(port.StartFolder, "/music");
}

TEST(SaveSettings, UnwritableFileRaisesAndKeepsWhatWasThere) {
  test::TempDir dir;
  OptionState s;
  s.SettingsPath = dir / "folderplaylist.ini";
  const std::string before = "[extended]\nstart=/keep\nunknown=kept\n";
  test::WriteFile(s.SettingsPath, before);
  ASSERT_EQ(::chmod(s.SettingsPath.c_str(), 0444), 0);
#ifdef _WIN32
  if (!test::ReadOnlyHolds(s.SettingsPath)) {
    GTEST_SKIP() << "this process may write read-only files (Wine run by root ignores them)";
  }
#endif
  ProfileFile file(s.SettingsPath);
  try {
    SaveSettings(s, file);
    FAIL() << "no error";
  } catch (const OndrillError& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + s.SettingsPath);
  }
  EXPECT_EQ(test::ReadFile(s.SettingsPath), before);
}

TEST(SaveSettings, UnknownKeysSurviveAnUpdate) {
  test::TempDir dir;
  OptionState s;
  s.SettingsPath = dir / "folderplaylist.ini";
  test::WriteFile(s.SettingsPath, "[extended]\nmine=42\nmode=m3u\n[other]\nx=y\n");
  ProfileFile file(s.SettingsPath);
  SaveSettings(s, file);
  const ProfileFile back(s.SettingsPath);
  EXPECT_EQ(back.ReadString("extended", "mine", ""), "42");
  EXPECT_EQ(back.ReadString("other", "x", ""), "y");
  EXPECT_EQ(back.ReadString("extended", "mode", ""), "none");
}

TEST(SaveSettings, AValueHoldingALineBreakKeepsTheOldValueAndTheRestIsSaved) {
  test::TempDir dir;
  OptionState s;
  s.SettingsPath = dir / "folderplaylist.ini";
  test::WriteFile(s.SettingsPath, "[extended]\r\nstart=/old\r\nplspath=/lists\r\n");
  s.SelectedFolder = "/music/evil\r\n[formats]\r\nwma=1";
  s.PlaylistDirectory = "/new\nlists";
  s.ExtendedMode = TExtendedMode::emM3u;
  ProfileFile file(s.SettingsPath);
  SaveSettings(s, file);
  const std::string text = test::ReadFile(s.SettingsPath);
  EXPECT_EQ(text.find("evil"), std::string::npos) << text;
  const ProfileFile back(s.SettingsPath);
  EXPECT_EQ(back.ReadString("extended", "start", ""), "/old");
  EXPECT_EQ(back.ReadString("extended", "plspath", ""), "/lists");
  EXPECT_EQ(back.ReadString("extended", "mode", ""), "m3u");
  EXPECT_EQ(back.ReadString("formats", "wma", ""), "0");
}

}  // namespace
}  // namespace ondrill
