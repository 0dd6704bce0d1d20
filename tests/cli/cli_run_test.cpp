#include <gtest/gtest.h>

#include "search/path_helpers.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace ondrill {
namespace {

test::CommandResult Cli(const test::TempDir& dir, std::vector<std::string> args) {
  args.insert(args.begin(), ONDRILL_CLI);
  return test::RunCommand(args, dir.Path());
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
  const std::string m = dir / "m";
  EXPECT_EQ(r.Out, m + "/x.mp3\n" + m + "/Rock/a.mp3\n" + m + "/Rock/B.MP3\n");
  EXPECT_EQ(r.Err, "Total  Found: 3\nMessage: Finished Search\n");

  test::WriteFile(dir / "folderplaylist.ini", "[formats]\nogg=1\n[extended]\ncase=1\n");
  r = Cli(dir, {"m/", "--list"});
  EXPECT_EQ(r.Out, MakeProperCase(m) + "/Pop/C.ogg\n");
  r = Cli(dir, {"./m", "--list", "--no-settings", "--quiet"});
  EXPECT_EQ(r.Out, m + "/x.mp3\n" + m + "/Rock/a.mp3\n" + m + "/Rock/B.MP3\n");
  EXPECT_EQ(r.Err, "");
  // The settings file is read, never written.
  EXPECT_EQ(test::ReadFile(dir / "folderplaylist.ini"), "[formats]\nogg=1\n[extended]\ncase=1\n");
}

TEST_F(CliListTest, OptionsOverrideAndErrorsExitNonZero) {
  test::WriteFile(dir / "other.ini", "[formats]\nwma=1\n");
  auto r =
      Cli(dir, {"--settings", "other.ini", "--formats", "ogg,mp3", "--proper-case", "--list", "m"});
  EXPECT_EQ(r.ExitCode, 0);
  const std::string m = MakeProperCase(dir / "m");
  EXPECT_EQ(r.Out, m + "/X.mp3\n" + m + "/Pop/C.ogg\n" + m + "/Rock/A.mp3\n" + m + "/Rock/B.mp3\n");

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
