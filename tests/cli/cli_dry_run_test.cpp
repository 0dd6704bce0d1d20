// --dry-run: the plan on standard output, nothing written (no playlist, no
// cache row, no stale playlist removed), and a listing that the run made
// afterwards carries out to the letter.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "../playlist/tagged_files.h"
#include "cli/cli_options.h"
#include "support/run_command.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/text_lines.h"

namespace ondrill {
namespace {

namespace fs = std::filesystem;

class CliDryRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef _WIN32
    GTEST_SKIP() << "the tree holds names with line breaks";
#endif
    for (const char* song : {"m/Rock/1.mp3", "m/Rock/2.mp3", "m/Pop/a.mp3", "m/A/Disc/x.mp3",
                             "m/B/Disc/y.mp3", "m/Bad\nDir/c.mp3", "m/Rock/x\ny.mp3"}) {
      test::WriteFile(dir / song, test::Id3v23({{"TIT2", "Song"}}) + test::Audio());
    }
    test::MakeDirs(dir / "lists");
  }

  test::CommandResult Cli(const std::vector<std::string>& options, bool dryRun) {
    std::vector<std::string> args = {ONDRILL_CLI, "--no-settings", "--formats", "mp3"};
    args.insert(args.end(), options.begin(), options.end());
    if (dryRun) args.push_back("--dry-run");
    args.push_back("m");
    return test::RunCommand(args, dir.Path());
  }

  // Every file under the test's folder, with its bytes and time.
  std::map<std::string, std::pair<std::string, fs::file_time_type>> Snapshot() const {
    std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir.Path())) {
      if (!entry.is_regular_file()) continue;
      files[entry.path().string()] = {test::ReadFile(entry.path().string()),
                                      entry.last_write_time()};
    }
    return files;
  }

  test::TempDir dir;
  const test::ScopedEnv cache_{"XDG_CACHE_HOME", dir / "cache"};
};

TEST_F(CliDryRunTest, ListsWhatTheRunThenWritesAndWritesNothing) {
  const std::vector<std::vector<std::string>> choices = {
      {"--form", "m3u"},
      {"--form", "plain", "--path", "remove"},
      {"--form", "m3u", "--into", dir / "lists"},
      {"--form", "pls", "--consolidated", "all"},
  };
  for (const auto& options : choices) {
    const std::string what = options.back();
    const auto before = Snapshot();
    const test::CommandResult dry = Cli(options, true);
    EXPECT_EQ(dry.ExitCode, 0) << dry.Err;
    EXPECT_EQ(Snapshot(), before) << what;
    EXPECT_EQ(dry.Err, "Total  Found: 7\nMessage: Finished Search\n") << what;

    const test::CommandResult run = Cli(options, false);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // What the run did, in the listing's words: each playlist stored and the
    // entries it holds, each thing left out.
    std::vector<std::string> done;
    std::vector<std::string> leftOut;
    for (const std::string& line : test::SplitLines(run.Err)) {
      const std::string stored = "Playlist stored in ";
      if (line.rfind(stored, 0) == 0) {
        const std::string name = line.substr(stored.size());
        size_t count = 0;
        for (const std::string& entry : test::SplitLines(
                 test::ReadFile(fs::path(name).is_absolute() ? name : dir / ("m/" + name)))) {
          count += entry.rfind("#", 0) != 0 && entry.rfind("[", 0) != 0 &&
                   entry.rfind("Title", 0) != 0 && entry.rfind("Length", 0) != 0 &&
                   entry.rfind("NumberOf", 0) != 0 && entry.rfind("Version", 0) != 0;
        }
        done.push_back(name + ": " + std::to_string(count) + (count == 1 ? " entry" : " entries"));
      } else if (line.rfind("ondrill-cli: ", 0) == 0) {
        leftOut.push_back(line.substr(13));
      }
    }
    std::vector<std::string> listed;
    std::vector<std::string> listedOut;
    for (const std::string& line : test::SplitLines(dry.Out)) {
      (line.find(": left out, ") != std::string::npos ||
               line.find(": not written, ") != std::string::npos
           ? listedOut
           : listed)
          .push_back(line);
    }
    EXPECT_FALSE(listed.empty()) << what;
    EXPECT_EQ(listed, done) << what;
    EXPECT_EQ(listedOut, leftOut) << what;
    EXPECT_FALSE(listedOut.empty()) << what;
  }
}

TEST_F(CliDryRunTest, NoStalePlaylistIsRemovedNorCacheRowWritten) {
  ASSERT_EQ(Cli({"--form", "m3u", "--prune"}, false).ExitCode, 0);
  fs::remove(dir / "m/Pop/a.mp3");
  const auto before = Snapshot();
  ASSERT_TRUE(before.count(dir / "m/Pop/Pop.m3u"));
  ASSERT_TRUE(before.count(dir / "cache/ondrill/tracks.sqlite"));
  const test::CommandResult dry = Cli({"--form", "m3u", "--prune"}, true);
  EXPECT_EQ(dry.ExitCode, 0) << dry.Err;
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(dry.Out.find("Pop"), std::string::npos) << dry.Out;
  // The run itself removes it.
  ASSERT_EQ(Cli({"--form", "m3u", "--prune"}, false).ExitCode, 0);
  EXPECT_FALSE(fs::exists(dir / "m/Pop/Pop.m3u"));
}

TEST(CliDryRunOptions, DryRunExcludesListAndWatch) {
  EXPECT_TRUE(ParseCommandLine({"--dry-run", "m"}).Options.DryRun);
  EXPECT_EQ(ParseCommandLine({"--dry-run", "--list", "m"}).Error,
            "--dry-run excludes --list and --watch");
  EXPECT_EQ(ParseCommandLine({"--watch", "--dry-run", "m"}).Error,
            "--dry-run excludes --list and --watch");
  EXPECT_NE(UsageText().find("--dry-run"), std::string::npos);
}

}  // namespace
}  // namespace ondrill
