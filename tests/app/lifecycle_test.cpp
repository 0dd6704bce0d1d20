/*
 * Tests the loading and saving of the settings: where the settings file is looked for, what holds
 * without one, what a stored file yields, and how ShutDown writes back or reports a folder it
 * cannot make. Each test works in a temporary directory, switching the working directory and
 * environment variables through scoped helpers that restore them on exit. On Windows the file is
 * expected in the working directory; elsewhere the search also follows XDG_CONFIG_HOME and HOME.
 */
#include <gtest/gtest.h>

#include "app/lifecycle.h"
#include "platform/directory.h"
#include "platform/error.h"
#include "platform/path_style.h"
#include "platform/profile_file.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace ondrill {
namespace {

// Runs the body with `dir` as the working directory.
class InDirectory {
 public:
  // before_ is taken before the switch, so the destructor restores the directory even when an
  // assertion ends the test early.
  explicit InDirectory(const std::string& dir) : before_(GetCurrentDir()) { SetCurrentDir(dir); }
  ~InDirectory() { SetCurrentDir(before_); }

 private:
  std::string before_;
};

TEST(StartUp, WithoutSettingsFileOnlyMp3AndTheWorkingDirectory) {
  test::TempDir dir;
  test::MakeDirs(dir / "cwd");
  InDirectory cd(dir / "cwd");
  // Points the configuration folder into the temporary directory so the user's own is neither read
  // nor written.
  const test::ScopedEnv config("XDG_CONFIG_HOME", dir / "config");
  const std::string cwd = GetCurrentDir();
  const TStartUp start = StartUp();
  const Options& s = start.Values;
#ifdef _WIN32
  EXPECT_EQ(start.SettingsPath, cwd + kHostSeparator + "folderplaylist.ini");
#else
  // None in the working directory: the user's configuration folder, made at the first write.
  EXPECT_EQ(start.SettingsPath, dir / "config/ondrill/folderplaylist.ini");
  EXPECT_FALSE(DirectoryExists(dir / "config"));
#endif
  EXPECT_EQ(start.WorkingDir, cwd);
  EXPECT_EQ(start.StartFolder, "");
  EXPECT_EQ(start.WorkingDirError, "");
  EXPECT_EQ(s.PlaylistDirectory, cwd);
  // With no file, MP3 is the only format, giving the single pattern *.mp3.
  EXPECT_EQ(SearchPatternsOf(s.FormatFlags), TSearchPatterns{{"*.mp3"}});
  EXPECT_TRUE(s.FormatFlags.Mp3);
  EXPECT_FALSE(s.Consolidated);

  // The format flag, the playlist folder and the start folder are read back from the written file
  // by section and key.
  ShutDown(s, "/music", start.SettingsPath);
  const ProfileFile written(start.SettingsPath);
  EXPECT_EQ(written.ReadString("formats", "mp3", ""), "1");
  EXPECT_EQ(written.ReadString("extended", "plspath", ""), cwd);
  EXPECT_EQ(written.ReadString("extended", "start", ""), "/music");
}

TEST(StartUp, DerivesPatternsFromStoredFormatsAndGivesTheStartFolder) {
  test::TempDir dir;
  test::WriteFile(dir / "folderplaylist.ini",
                  "[extended]\nstart=/gone\nconsol=1\n[formats]\nape=1\nwma=1\n");
  InDirectory cd(dir.Path());
  const TStartUp start = StartUp();
  // The file lists ape before wma, yet the patterns give wma first: their order is not the file's.
  EXPECT_EQ(SearchPatternsOf(start.Values.FormatFlags), (TSearchPatterns{{"*.wma"}, {"*.ape"}}));
  EXPECT_FALSE(start.Values.FormatFlags.Mp3);
  EXPECT_TRUE(start.Values.Consolidated);
  // The folder is the window's to show, or to report that it cannot.
  EXPECT_EQ(start.StartFolder, "/gone");
}

TEST(StartUp, ARootWorkingDirectoryDoublesTheSeparator) {
#ifdef _WIN32
  const std::string root = GetCurrentDir().substr(0, 3);  // a drive root such as C:\ .
#else
  const std::string root = "/";
  // Where neither variable names a folder, the working directory's file is the one.
  const test::ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
  const test::ScopedEnv home("HOME", std::nullopt);
#endif
  InDirectory cd(root);
  // The root already ends in a separator, and another one follows it before the file name.
  EXPECT_EQ(StartUp().SettingsPath, root + kHostSeparator + "folderplaylist.ini");
}

#ifndef _WIN32
TEST(SettingsFilePath, TheWorkingDirectoryFirstThenTheConfigurationFolder) {
  test::TempDir dir;
  const std::string cwd = dir / "cwd";
  test::MakeDirs(cwd);
  struct Case {
    // nullopt leaves a variable unset; an empty string sets it empty.
    std::optional<std::string> xdg, home;
    std::string expected;
  };
  // A trailing slash on XDG_CONFIG_HOME gives the same path without a doubled slash; with neither
  // variable set, the file sits in the working directory.
  const Case cases[] = {
      {dir / "xdg", dir / "home", dir / "xdg/ondrill/folderplaylist.ini"},
      {dir / "xdg/", dir / "home", dir / "xdg/ondrill/folderplaylist.ini"},
      {std::nullopt, dir / "home", dir / "home/.config/ondrill/folderplaylist.ini"},
      // Only an absolute path counts.
      {"", dir / "home", dir / "home/.config/ondrill/folderplaylist.ini"},
      {"relative", dir / "home", dir / "home/.config/ondrill/folderplaylist.ini"},
      {std::nullopt, std::nullopt, cwd + "/folderplaylist.ini"},
  };
  for (const Case& c : cases) {
    // Both scoped variables are restored at the end of each iteration, before the next case sets
    // its own.
    const test::ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
    const test::ScopedEnv home("HOME", c.home);
    EXPECT_EQ(SettingsFilePath(cwd), c.expected) << c.xdg.value_or("(unset)");
  }
  // A file of that name in the working directory, of any kind, comes first.
  const test::ScopedEnv xdg("XDG_CONFIG_HOME", dir / "xdg");
  test::MakeDirs(cwd + "/folderplaylist.ini");
  EXPECT_EQ(SettingsFilePath(cwd), cwd + "/folderplaylist.ini");
}

TEST(ShutDown, MakesTheConfigurationFolderOrSaysWhyItCannot) {
  test::TempDir dir;
  const std::string path = dir / "config/ondrill/folderplaylist.ini";
  Options options;
  // A window place is written too, and must read back equal through LoadSettings.
  const TWindowPlace place{10, 20, 700, 600, true};
  ShutDown(options, "/music", path, place);
  const ProfileFile written(path);
  EXPECT_EQ(written.ReadString("extended", "start", ""), "/music");
  TSettings back = LoadSettings(written, "/");
  ASSERT_TRUE(back.Window.has_value());
  EXPECT_EQ(*back.Window, place);

  // A plain file where a folder of the path must be made makes the write fail.
  test::WriteFile(dir / "file", "");
  try {
    ShutDown(options, "/music", dir / "file/ondrill/folderplaylist.ini");
    FAIL() << "no error";
  } catch (const OndrillError& e) {
    // rfind at position 0 tests that the message starts with this prefix; the reason after the
    // colon comes from the system and is not checked.
    EXPECT_EQ(std::string(e.what()).rfind(
                  "Unable to write to " + (dir / "file/ondrill/folderplaylist.ini") + ": ", 0),
              0u)
        << e.what();
  }
}
#endif

}  // namespace
}  // namespace ondrill
