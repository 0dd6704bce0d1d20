#include <gtest/gtest.h>

#include "support/run_command.h"
#include "support/temp_dir.h"

namespace ondrill {
namespace {

#ifdef _WIN32
// The console streams end lines with CR LF and paths use backslashes there.
std::string LikeLinux(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i] == '\\' ? '/' : text[i];
  }
  return out;
}
#endif

test::CommandResult Cli(const test::TempDir& dir, std::vector<std::string> args) {
  args.insert(args.begin(), ONDRILL_CLI);
#ifdef _WIN32
  test::CommandResult result = test::RunCommand(args, dir.Path());
  result.Out = LikeLinux(result.Out);
  result.Err = LikeLinux(result.Err);
  return result;
#else
  return test::RunCommand(args, dir.Path());
#endif
}

class CliListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteFile(dir / "m/x.mp3", "");
    test::WriteFile(dir / "m/Rock/a.mp3", "");
    test::WriteFile(dir / "m/Rock/B.MP3", "");
    test::WriteFile(dir / "m/pop/c.ogg", "");
  }
  test::TempDir dir;
};

TEST_F(CliListTest, ListsWithSettingsFromTheWorkingDirectory) {
  auto r = Cli(dir, {"m", "--list"});
  EXPECT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_EQ(r.Out, "m/x.mp3\nm/Rock/a.mp3\nm/Rock/B.MP3\n");
  EXPECT_EQ(r.Err, "Total  Found: 3\nMessage: Finished Search\n");

  test::WriteFile(dir / "folderplaylist.ini", "[formats]\nogg=1\n[extended]\ncase=1\n");
  r = Cli(dir, {"m", "--list"});
  EXPECT_EQ(r.Out, "M/Pop/C.ogg\n");
  r = Cli(dir, {"m", "--list", "--no-settings", "--quiet"});
  EXPECT_EQ(r.Out, "m/x.mp3\nm/Rock/a.mp3\nm/Rock/B.MP3\n");
  EXPECT_EQ(r.Err, "");
  // The settings file is read, never written.
  EXPECT_EQ(test::ReadFile(dir / "folderplaylist.ini"), "[formats]\nogg=1\n[extended]\ncase=1\n");
}

TEST_F(CliListTest, OptionsOverrideAndErrorsExitNonZero) {
  test::WriteFile(dir / "other.ini", "[formats]\nwma=1\n");
  auto r =
      Cli(dir, {"--settings", "other.ini", "--formats", "ogg,mp3", "--proper-case", "--list", "m"});
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_EQ(r.Out, "M/X.mp3\nM/Pop/C.ogg\nM/Rock/A.mp3\nM/Rock/B.mp3\n");

  r = Cli(dir, {"--list", "nothere"});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_EQ(r.Err, "ondrill-cli: No such folder: nothere\n");
  r = Cli(dir, {"--list", "--settings", "missing.ini", "m"});
  EXPECT_EQ(r.ExitCode, 1);
  r = Cli(dir, {"--list", "--form", "xml", "m"});
  EXPECT_EQ(r.ExitCode, 2);
  EXPECT_NE(r.Err.find("--form takes plain, m3u or pls"), std::string::npos);
  r = Cli(dir, {"--version"});
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_EQ(r.Out.rfind("ondrill-cli ", 0), 0u);
}

TEST_F(CliListTest, AnEmptyFolderFindsNothing) {
  test::MakeDirs(dir / "empty");
  const auto r = Cli(dir, {"empty", "--list"});
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_EQ(r.Out, "");
  EXPECT_EQ(r.Err, "Total  Found: 0\nMessage: No Files Found\n");
}

}  // namespace
}  // namespace ondrill
