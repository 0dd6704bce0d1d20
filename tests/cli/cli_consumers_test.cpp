// Playlists for other readers, from the command line: one per multi-disc
// album, entries from a music folder, XSPF with any tag text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "../playlist/tagged_files.h"
#include "support/run_command.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/text_lines.h"

namespace ondrill {
namespace {

namespace fs = std::filesystem;

// Builds a music tree under a temporary folder and runs the command-line program on it as a
// separate process.
class CliConsumersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A two-disc album, a one-folder album, an album with a bonus folder.
    for (const char* song : {"m/Two/CD2/1.mp3", "m/Two/CD1/1.mp3", "m/Two/CD1/2.mp3",
                             "m/Single/1.mp3", "m/Extra/Disc 1/1.mp3", "m/Extra/Bonus/1.mp3"}) {
      // Every song gets an ID3v2.3 title before the audio, so each is a tagged mp3.
      test::WriteFile(dir / song, test::Id3v23({{"TIT2", "Song"}}) + test::Audio());
    }
  }

  // Runs with --no-settings and only mp3 files, inside the temporary folder. "m" is appended
  // unless it is already the last argument, so every run searches the music tree.
  test::CommandResult Cli(std::vector<std::string> options) {
    std::vector<std::string> args = {ONDRILL_CLI, "--no-settings", "--formats", "mp3"};
    args.insert(args.end(), options.begin(), options.end());
    if (args.back() != "m") args.push_back("m");
    return test::RunCommand(args, dir.Path());
  }

  // Paths relative to m with forward slashes, sorted so that the checks do not depend on directory
  // order.
  std::vector<std::string> Playlists() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(dir / "m")) {
      if (entry.path().extension() == ".m3u") {
        found.push_back(fs::relative(entry.path(), dir / "m").generic_string());
      }
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  test::TempDir dir;
  // Keeps any cache the runs write inside the test folder.
  const test::ScopedEnv cache_{"XDG_CACHE_HOME", dir / "cache"};
};

TEST_F(CliConsumersTest, MergedDiscsOnePlaylistPerAlbumAndPruneClearsTheDiscs) {
  // The first run writes one playlist per folder, five in all.
  ASSERT_EQ(Cli({"--prune"}).ExitCode, 0);
  EXPECT_EQ(Playlists(),
            (std::vector<std::string>{"Extra/Bonus/Bonus.m3u", "Extra/Disc 1/Disc 1.m3u",
                                      "Single/Single.m3u", "Two/CD1/CD1.m3u", "Two/CD2/CD2.m3u"}));

  const test::CommandResult dry = Cli({"--merge-discs", "--dry-run"});
  EXPECT_EQ(dry.ExitCode, 0) << dry.Err;
  // The dry run only reports the merged album: CD1's two songs plus CD2's one make 3 entries.
  EXPECT_NE(dry.Out.find(test::HostPath("/m/Two/Two.m3u: 3 entries")), std::string::npos)
      << dry.Out;

  const test::CommandResult run = Cli({"--merge-discs", "--prune"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  // The discs' own playlists, written by the first run, are stale now (the
  // Windows build has no track cache to tell them).
#ifdef _WIN32
  EXPECT_TRUE(fs::exists(dir / "m/Two/Two.m3u"));
#else
  // Extra's "Disc 1" and "Bonus" folders keep their own playlists, while Two's disc playlists are
  // replaced by one for the album.
  EXPECT_EQ(Playlists(),
            (std::vector<std::string>{"Extra/Bonus/Bonus.m3u", "Extra/Disc 1/Disc 1.m3u",
                                      "Single/Single.m3u", "Two/Two.m3u"}));
#endif
  // The entries run in disc order, CD1 before CD2, although SetUp wrote CD2 first.
  EXPECT_EQ(test::SplitLines(test::ReadFile(dir / "m/Two/Two.m3u")),
            (std::vector<std::string>{dir / "m/Two/CD1/1.mp3", dir / "m/Two/CD1/2.mp3",
                                      dir / "m/Two/CD2/1.mp3"}));
}

TEST_F(CliConsumersTest, AMusicFolderThatCannotHoldTheSearchedOneIsAUsageError) {
  test::MakeDirs(dir / "elsewhere");
  // Each folder is refused with exit code 2 and writes no playlist: one that does not exist, a
  // sibling of m, and a folder inside m.
  const struct {
    std::string folder;
    std::string error;
  } cases[] = {
      {"nowhere", "ondrill-cli: --relative-to: no such folder: nowhere\n"},
      {"elsewhere", "ondrill-cli: --relative-to: elsewhere does not hold m\n"},
      {test::HostPath("m/Two"),
       "ondrill-cli: --relative-to: " + test::HostPath("m/Two") + " does not hold m\n"},
  };
  for (const auto& c : cases) {
    const test::CommandResult run = Cli({"--relative-to", c.folder});
    EXPECT_EQ(run.ExitCode, 2) << c.folder;
    EXPECT_EQ(test::SplitLines(run.Err).front() + "\n", c.error);
    EXPECT_TRUE(Playlists().empty());
  }
  // "." holds m, so every entry is written relative to it and starts with "m/".
  const test::CommandResult run = Cli({"--relative-to", ".", "--consolidated", "all.m3u"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  for (const std::string& entry : test::SplitLines(test::ReadFile(dir / "m/all.m3u"))) {
    EXPECT_EQ(entry.substr(0, 2), test::HostPath("m/")) << entry;
  }
}

// A music folder from the settings need not hold the searched one: the files
// outside it keep their full paths, and the run says so once per playlist.
TEST_F(CliConsumersTest, FilesOutsideTheMusicFolderKeepTheirFullPaths) {
  // The settings set the music folder to m/Two, with CRLF line ends.
  test::WriteFile(dir / "settings.ini", "[extended]\r\nrelativeto=" + (dir / "m/Two") + "\r\n");
  const test::CommandResult run =
      test::RunCommand({ONDRILL_CLI, "--settings", dir / "settings.ini", "--formats", "mp3",
                        "--consolidated", "all.m3u", "m"},
                       dir.Path());
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  std::vector<std::string> entries = test::SplitLines(test::ReadFile(dir / "m/all.m3u"));
  std::sort(entries.begin(), entries.end());
  // Songs under m/Two lose that prefix; the other three keep their full paths, which is the count
  // in the warning below.
  std::vector<std::string> expected = {test::HostPath("CD2/1.mp3"),  test::HostPath("CD1/1.mp3"),
                                       test::HostPath("CD1/2.mp3"),  dir / "m/Single/1.mp3",
                                       dir / "m/Extra/Disc 1/1.mp3", dir / "m/Extra/Bonus/1.mp3"};
  // Both lists are sorted, so only which entries appear is compared, not their order.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(entries, expected);
  EXPECT_NE(run.Err.find("ondrill-cli: all.m3u: 3 entries lie outside the music folder, "
                         "written with the full path"),
            std::string::npos)
      << run.Err;
}

// Tags no XML may hold as they are still give a well-formed file.
TEST_F(CliConsumersTest, XspfHoldsAnyTagText) {
  // The title holds markup, an ampersand, a CDATA end marker and two control bytes; the artist
  // holds both kinds of quote.
  test::WriteFile(dir / "m/Single/2.mp3",
                  test::Id3v23({{"TIT2", "<b>Tom & Jerry</b> ]]> \x01\x1f end"},
                                {"TPE1", "A \"quoted\" 'artist'"}}) +
                      test::Audio());
  const test::CommandResult run =
      Cli({"--form", "xspf", "--fields", "artist,song", "--consolidated", "all"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  const std::string xspf = test::ReadFile(dir / "m/all.xspf");
  // The control bytes are dropped, leaving the spaces on either side of them, hence the two spaces
  // before "end".
  EXPECT_NE(xspf.find("<title>&lt;b&gt;Tom &amp; Jerry&lt;/b&gt; ]]&gt;  end</title>"),
            std::string::npos)
      << xspf;
  EXPECT_NE(xspf.find("<creator>A &quot;quoted&quot; &apos;artist&apos;</creator>"),
            std::string::npos);
  EXPECT_EQ(xspf.find("<album>"), std::string::npos);  // a field not chosen
#ifdef _WIN32
  // On Windows the location's URL begins with the drive part of the path.
  EXPECT_NE(xspf.find("<location>file:///" + (dir / "m/Single/2.mp3").substr(0, 2)),
            std::string::npos)
      << xspf;
#else
  // The file is checked with xmllint only where it is installed.
  if (test::RunCommand({"sh", "-c", "command -v xmllint"}, dir.Path()).ExitCode == 0) {
    const test::CommandResult lint =
        test::RunCommand({"xmllint", "--noout", dir / "m/all.xspf"}, dir.Path());
    EXPECT_EQ(lint.ExitCode, 0) << lint.Err;
  }
#endif
}

}  // namespace
}  // namespace ondrill
