#include <gtest/gtest.h>

#include "app/lifecycle.h"
#include "platform/directory.h"
#include "platform/error.h"
#include "platform/path_style.h"
#include "platform/profile_file.h"
#include "support/temp_dir.h"

namespace ondrill {
namespace {

// Runs the body with `dir` as the working directory.
class InDirectory {
 public:
  explicit InDirectory(const std::string& dir) : before_(GetCurrentDir()) { SetCurrentDir(dir); }
  ~InDirectory() { SetCurrentDir(before_); }

 private:
  std::string before_;
};

TEST(StartUp, WithoutSettingsFileOnlyMp3AndTheWorkingDirectory) {
  test::TempDir dir;
  InDirectory cd(dir.Path());
  const std::string cwd = GetCurrentDir();
  const TStartUp start = StartUp();
  const Options& s = start.Values;
  EXPECT_EQ(start.SettingsPath, cwd + kHostSeparator + "folderplaylist.ini");
  EXPECT_EQ(start.WorkingDir, cwd);
  EXPECT_EQ(start.StartFolder, "");
  EXPECT_EQ(start.WorkingDirError, "");
  EXPECT_EQ(s.PlaylistDirectory, cwd);
  EXPECT_EQ(s.SearchPatterns.Count, 1);
  EXPECT_EQ(s.SearchPatterns.Slot(1), "*.mp3");
  EXPECT_TRUE(s.FormatFlags.Mp3);
  EXPECT_FALSE(s.Consolidated);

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
  EXPECT_EQ(start.Values.SearchPatterns.Count, 2);
  EXPECT_EQ(start.Values.SearchPatterns.Slot(1), "*.wma");
  EXPECT_EQ(start.Values.SearchPatterns.Slot(2), "*.ape");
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
#endif
  InDirectory cd(root);
  EXPECT_EQ(StartUp().SettingsPath, root + kHostSeparator + "folderplaylist.ini");
}

}  // namespace
}  // namespace ondrill
