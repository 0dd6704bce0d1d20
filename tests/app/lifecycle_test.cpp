#include <gtest/gtest.h>

#include "app/lifecycle.h"
#include "platform/directory.h"
#include "platform/error.h"
#include "platform/path_style.h"
#include "platform/profile_file.h"
#include "support/recording_port.h"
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

TEST(FormCreate, WithoutSettingsFileOnlyMp3AndTheWorkingDirectory) {
  test::TempDir dir;
  InDirectory cd(dir.Path());
  const std::string cwd = GetCurrentDir();
  test::RecordingPort port;
  OptionState s;
  s.SearchActive = s.StopRequested = true;
  FormCreate(s, port);
  EXPECT_FALSE(s.SearchActive || s.StopRequested);
  EXPECT_EQ(s.SettingsPath, cwd + kHostSeparator + "folderplaylist.ini");
  EXPECT_EQ(s.PlaylistDirectory, cwd);
  EXPECT_EQ(s.SearchPatterns.Count, 1);
  EXPECT_EQ(s.SearchPatterns.Slot(1), "*.mp3");
  EXPECT_TRUE(s.FormatFlags.Mp3);
  EXPECT_FALSE(s.Consolidated);

  s.SelectedFolder = "/music";
  FormClose(s);
  const ProfileFile written(s.SettingsPath);
  EXPECT_EQ(written.ReadString("formats", "mp3", ""), "1");
  EXPECT_EQ(written.ReadString("extended", "plspath", ""), cwd);
}

TEST(FormCreate, DerivesPatternsFromStoredFormats) {
  test::TempDir dir;
  test::WriteFile(dir / "folderplaylist.ini", "[formats]\nape=1\nwma=1\n");
  InDirectory cd(dir.Path());
  test::RecordingPort port;
  OptionState s;
  FormCreate(s, port);
  EXPECT_EQ(s.SearchPatterns.Count, 2);
  EXPECT_EQ(s.SearchPatterns.Slot(1), "*.wma");
  EXPECT_EQ(s.SearchPatterns.Slot(2), "*.ape");
  EXPECT_FALSE(s.FormatFlags.Mp3);
}

TEST(FormCreate, ARootWorkingDirectoryDoublesTheSeparator) {
#ifdef _WIN32
  const std::string root = GetCurrentDir().substr(0, 3);  // a drive root such as C:\ .
#else
  const std::string root = "/";
#endif
  InDirectory cd(root);
  test::RecordingPort port;
  OptionState s;
  FormCreate(s, port);
  EXPECT_EQ(s.SettingsPath, root + kHostSeparator + "folderplaylist.ini");
}

TEST(FormCreate, RejectedStartFolderIsRaisedAfterTheRestIsLoaded) {
  test::TempDir dir;
  test::WriteFile(dir / "folderplaylist.ini",
                  "[extended]\nstart=/gone\nconsol=1\n[formats]\nogg=1\n");
  InDirectory cd(dir.Path());
  test::RecordingPort port;
  port.RejectStartFolder = true;
  OptionState s;
  EXPECT_THROW(FormCreate(s, port), std::runtime_error);
  EXPECT_TRUE(s.Consolidated);
  EXPECT_EQ(s.SearchPatterns.Slot(1), "*.ogg");
  EXPECT_FALSE(s.SettingsPath.empty());
}

}  // namespace
}  // namespace ondrill
