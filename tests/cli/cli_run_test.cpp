/*
 * Runs the built ondrill-cli as a child process in a temporary folder and checks its standard
 * output, standard error, exit code and the files it leaves. The listing tests use --list, which
 * prints found paths and writes nothing. The playlist tests build tagged mp3 and ogg files and
 * compare each written playlist byte for byte, with CR LF line ends. The cache tests point
 * XDG_CACHE_HOME into the test folder and rerun to see which playlists are written again. On
 * Windows, CR LF in the output is turned into LF first, so one set of expected strings serves both
 * systems.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "../playlist/tagged_files.h"
#include "platform/code_page.h"
#include "platform/path_helpers.h"
#include "support/run_command.h"
#include "support/scoped_env.h"
#include "support/special_files.h"
#include "support/temp_dir.h"
#include "support/tmpfs_mount.h"

namespace ondrill {
namespace {

#ifdef _WIN32
// The console streams end lines with CR LF there.
std::string LikeLinux(const std::string& text) {
  // Drops each CR that stands right before an LF; a lone CR, or a CR at the very end, is kept.
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}
#endif

// Puts the program path first and runs it with the test folder as working directory, so relative
// folder and settings names in args are taken from there.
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

// Three mp3 files, one with an upper-case extension, and one ogg in a lower-case folder; with
// default settings only the mp3 files are found.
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
  // No --no-settings, so the working directory is looked in for folderplaylist.ini; none exists
  // yet, so defaults apply and three mp3 files are found.
  auto r = Cli(dir, {"m", "--list"});
  EXPECT_EQ(r.ExitCode, 0) << r.Err;
  const std::string m = dir / "m";
  EXPECT_EQ(r.Out, m + test::HostPath("/x.mp3\n") + m + test::HostPath("/Rock/a.mp3\n") + m +
                       test::HostPath("/Rock/B.MP3\n"));
  EXPECT_EQ(r.Err, "Total  Found: 3\nMessage: Finished Search\n");

  // This settings file turns on ogg only and proper case; the folder is now given with a trailing
  // slash, which must not change the listed paths.
  test::WriteFile(dir / "folderplaylist.ini", "[formats]\nogg=1\n[extended]\ncase=1\n");
  r = Cli(dir, {"m/", "--list"});
#ifdef _WIN32
  EXPECT_EQ(r.Out, MakeProperCase(m) + test::HostPath("/Pop/C.ogg\n"));
#else
  // Names are case-sensitive here: a proper-cased path would name no file.
  EXPECT_EQ(r.Out, m + "/pop/c.ogg\n");
  // The skipped proper case is reported before the count, and the search still runs.
  EXPECT_EQ(r.Err,
            "ondrill-cli: Proper Case skipped where names are case-sensitive\n"
            "Total  Found: 1\nMessage: Finished Search\n");
#endif
  // --no-settings ignores the file just written and --quiet drops the status lines, leaving
  // standard error empty.
  r = Cli(dir, {"./m", "--list", "--no-settings", "--quiet"});
  EXPECT_EQ(r.Out, m + test::HostPath("/x.mp3\n") + m + test::HostPath("/Rock/a.mp3\n") + m +
                       test::HostPath("/Rock/B.MP3\n"));
  EXPECT_EQ(r.Err, "");
  // The settings file is read, never written.
  EXPECT_EQ(test::ReadFile(dir / "folderplaylist.ini"), "[formats]\nogg=1\n[extended]\ncase=1\n");
}

#ifndef _WIN32
TEST_F(CliListTest, WithoutAFileInTheWorkingDirectoryTheWindowsSettingsAreRead) {
  // Moves the per-user config folder into the test folder for this test only.
  const test::ScopedEnv config("XDG_CONFIG_HOME", dir / "config");
  test::WriteFile(dir / "config/ondrill/folderplaylist.ini", "[formats]\nogg=1\n");
  auto r = Cli(dir, {"m", "--list", "--quiet"});
  EXPECT_EQ(r.ExitCode, 0) << r.Err;
  // Only ogg is set in the per-user file, so only the ogg file is listed.
  EXPECT_EQ(r.Out, dir / "m/pop/c.ogg\n");
  // One in the working directory still comes first.
  test::WriteFile(dir / "folderplaylist.ini", "[formats]\nmp3=1\n");
  r = Cli(dir, {"m", "--list", "--quiet"});
  // The working-directory file asks for mp3, so it wins over the per-user one.
  EXPECT_EQ(r.Out, dir / "m/x.mp3\n" + dir / "m/Rock/a.mp3\n" + dir / "m/Rock/B.MP3\n");
  // --help names both.
  r = Cli(dir, {"--help"});
  EXPECT_NE(r.Out.find("$XDG_CONFIG_HOME/ondrill/folderplaylist.ini"), std::string::npos) << r.Out;
  EXPECT_NE(r.Out.find("folderplaylist.ini\nin the working directory"), std::string::npos);
}
#endif

TEST_F(CliListTest, OptionsOverrideAndErrorsExitNonZero) {
  test::WriteFile(dir / "other.ini", "[formats]\nwma=1\n");
  // --formats replaces the wma choice of other.ini; the pop folder lists before Rock.
  auto r =
      Cli(dir, {"--settings", "other.ini", "--formats", "ogg,mp3", "--proper-case", "--list", "m"});
  EXPECT_EQ(r.ExitCode, 0);
#ifdef _WIN32
  const std::string m = MakeProperCase(dir / "m");
  EXPECT_EQ(r.Out, m + test::HostPath("/X.mp3\n") + m + test::HostPath("/Pop/C.ogg\n") + m +
                       test::HostPath("/Rock/A.mp3\n") + m + test::HostPath("/Rock/B.mp3\n"));
#else
  const std::string m = dir / "m";
  EXPECT_EQ(r.Out, m + "/x.mp3\n" + m + "/pop/c.ogg\n" + m + "/Rock/a.mp3\n" + m + "/Rock/B.MP3\n");
#endif

  // Exit code 1 for a missing folder or settings file, 2 for a usage error such as a bad --form
  // value.
  r = Cli(dir, {"--list", "nothere"});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_EQ(r.Err, "ondrill-cli: No such folder: nothere\n");
  r = Cli(dir, {"--list", "--settings", "missing.ini", "m"});
  EXPECT_EQ(r.ExitCode, 1);
  r = Cli(dir, {"--list", "--form", "xml", "m"});
  EXPECT_EQ(r.ExitCode, 2);
  EXPECT_NE(r.Err.find("--form takes plain, m3u, pls or xspf"), std::string::npos);
  // --version needs no folder.
  r = Cli(dir, {"--version"});
  EXPECT_EQ(r.ExitCode, 0);
  // The build's one version number, the one the window's About box shows.
  EXPECT_EQ(r.Out, std::string("ondrill-cli ") + ONDRILL_VERSION + "\n");
}

#ifndef _WIN32
// A FIFO where the settings file belongs is never waited on.
TEST_F(CliListTest, ASettingsFileThatIsNoRegularFileIsNotRead) {
  test::MakeFifo(dir / "folderplaylist.ini");
  // The FIFO found in the working directory is passed over and defaults are used; named with
  // --settings, it is refused with exit 1.
  auto r = Cli(dir, {"m", "--list", "--quiet"});
  EXPECT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_EQ(r.Out, dir / "m/x.mp3\n" + dir / "m/Rock/a.mp3\n" + dir / "m/Rock/B.MP3\n");
  r = Cli(dir, {"--settings", "folderplaylist.ini", "--list", "m"});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_EQ(r.Err, "ondrill-cli: Cannot read settings file folderplaylist.ini\n");
}
#endif

TEST_F(CliListTest, TheAddedFormatsAreListedAfterTheSixInTheirSlots) {
  // Names run against the output order, so name order alone cannot pass; z.txt matches no format.
  for (const char* name : {"k.aiff", "j.aif", "i.wav", "h.mpc", "g.wv", "f.opus", "e.oga", "d.ogg",
                           "c.m4a", "b.aac", "a.flac", "n.OPUS", "z.txt"}) {
    test::WriteFile(dir / (std::string("all/") + name), "");
  }
  auto r = Cli(dir, {"all", "--list", "--no-settings", "--quiet", "--formats",
                     "aiff,wav,mpc,wv,opus,ape,aac,flac,ogg,wma,mp3"});
  EXPECT_EQ(r.ExitCode, 0) << r.Err;
  const std::string all = dir / "all";
  std::string want;
  // Output is grouped by format in the fixed order, not the --formats order: within aac, b.aac
  // comes before c.m4a, .oga follows .ogg, .aif follows .aiff, and n.OPUS is matched despite its
  // case.
  for (const char* name : {"d.ogg", "e.oga", "a.flac", "b.aac", "c.m4a", "f.opus", "n.OPUS", "g.wv",
                           "h.mpc", "i.wav", "k.aiff", "j.aif"}) {
    want += all + test::HostPath(std::string("/") + name + "\n");
  }
  EXPECT_EQ(r.Out, want);
  // Without them asked for, nothing of theirs is listed.
  r = Cli(dir, {"all", "--list", "--no-settings", "--quiet", "--formats", "ogg"});
  // Only ogg asked for: its two extensions, nothing else.
  EXPECT_EQ(r.Out, all + test::HostPath("/d.ogg\n") + all + test::HostPath("/e.oga\n"));

  r = Cli(dir, {"--help"});
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_NE(r.Out.find("mp3,wma,ogg,flac,aac,ape,opus,wv,mpc,wav,aiff"), std::string::npos)
      << r.Out;
}

TEST_F(CliListTest, AnEmptyFolderFindsNothing) {
  test::MakeDirs(dir / "empty");
  // An empty folder is no error: exit 0, nothing on standard output, and the message says no files
  // were found.
  const auto r = Cli(dir, {"empty", "--list"});
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_EQ(r.Out, "");
  EXPECT_EQ(r.Err, "Total  Found: 0\nMessage: No Files Found\n");
}

}  // namespace
}  // namespace ondrill

namespace ondrill {
namespace {

using test::Crlf;

// Four songs in two folders: an ID3v2.3 mp3, an mp3 with only an ID3v1 tag after the audio, an ogg
// whose granule the playlist shows as 10 seconds, and broken.mp3, a bare ID3v2 tag that fails with
// a stream read error.
class CliPlaylistTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m = dir / "music";
    test::WriteFile(
        m + test::HostPath("/Rock/1.mp3"),
        test::Id3v23({{"TPE1", "AC/DC"}, {"TIT2", "Thunder"}, {"TRCK", "5"}}) + test::Audio());
    test::WriteFile(m + test::HostPath("/Rock/2 two.mp3"),
                    test::Audio() + test::Id3v1("Two", "Band", "", "1999"));
    test::OggSpec ogg;
    ogg.Comments = {"TITLE=Quiet", "ARTIST=Ogg"};
    ogg.Granule = 441000;
    test::WriteFile(m + test::HostPath("/Pop/q.ogg"), test::OggFile(ogg));
    test::WriteFile(m + test::HostPath("/Pop/broken.mp3"), test::Id3v2Tag(100000, 30));
  }
  test::TempDir dir;
  std::string m;
};

TEST_F(CliPlaylistTest, PerFolderExtendedM3uNextToTheSongs) {
  // With artist,track,song each entry reads artist - track - song: a missing track shows as 00 for
  // the mp3 and empty for the ogg, a missing artist or title as placeholder text, and AC/DC is cut
  // at the slash.
  const auto r = Cli(dir, {"--no-settings", "--formats", "mp3,ogg", "--form", "m3u", "--fields",
                           "artist,track,song", "music"});
  EXPECT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_EQ(test::ReadFile(m + test::HostPath("/Pop/Pop.m3u")),
            Crlf({"#EXTM3U", "#EXTINF:0,(no artist) - 00 - (no song title)",
                  m + test::HostPath("/Pop/broken.mp3"), "#EXTINF:10,Ogg -  - Quiet",
                  m + test::HostPath("/Pop/q.ogg")}));
  EXPECT_EQ(test::ReadFile(m + test::HostPath("/Rock/Rock.m3u")),
            Crlf({"#EXTM3U", "#EXTINF:3,AC - 05 - Thunder", m + test::HostPath("/Rock/1.mp3"),
                  "#EXTINF:3,Band - 00 - Two", m + test::HostPath("/Rock/2 two.mp3")}));
  // Status lines first, then each stored playlist in folder order, then the tag warning last.
  EXPECT_EQ(r.Err,
            "Total  Found: 4\nMessage: Finished Search\nPlaylist stored in " + m +
                test::HostPath("/Pop/Pop.m3u\nPlaylist stored in ") + m +
                test::HostPath(
                    "/Rock/Rock.m3u\nondrill-cli: ID3v2 tag not read, entry written without it: ") +
                m + test::HostPath("/Pop/broken.mp3: Stream read error\n"));
}

TEST_F(CliPlaylistTest, ConsolidatedPlsLandsInTheSearchedFolder) {
  // The quotes around all are stripped and .pls is added from the form; with no --formats only the
  // three mp3 files are entries, and remove leaves bare file names.
  const auto r = Cli(dir, {"--no-settings", "--form=pls", "--path", "remove", "--consolidated",
                           "\"all\"", "--quiet", "music"});
  EXPECT_EQ(r.ExitCode, 0) << r.Err;
  // Quiet: no status lines, but the damaged tag is still named.
  EXPECT_EQ(r.Err, "ondrill-cli: ID3v2 tag not read, entry written without it: " + m +
                       test::HostPath("/Pop/broken.mp3: Stream read error\n"));
  EXPECT_EQ(test::ReadFile(m + test::HostPath("/all.pls")),
            Crlf({"[playlist]", "File1=broken.mp3", "Title1=(no songname)", "Length1=0",
                  "File2=1.mp3", "Title2=Thunder", "Length2=3", "File3=2 two.mp3", "Title3=Two",
                  "Length3=3", "NumberOfEntries=3", "Version=2"}));
}

TEST_F(CliPlaylistTest, IntoADirectoryAndItsErrors) {
  test::MakeDirs(dir / "lists");
  // The default form is plain: one path per line, no header.
  auto r = Cli(dir, {"--no-settings", "--formats", "ogg,mp3", "--into", "lists", "music"});
  EXPECT_EQ(r.ExitCode, 0) << r.Err;
  // A relative DIR is taken from where the command was given.
  EXPECT_EQ(test::ReadFile(dir / "lists/Pop.m3u"),
            Crlf({m + test::HostPath("/Pop/broken.mp3"), m + test::HostPath("/Pop/q.ogg")}));
  EXPECT_EQ(test::ReadFile(dir / "lists/Rock.m3u"),
            Crlf({m + test::HostPath("/Rock/1.mp3"), m + test::HostPath("/Rock/2 two.mp3")}));
  // A missing --into folder fails with exit 1 only after the search; only mp3 is searched this
  // time, so three are found.
  r = Cli(dir, {"--no-settings", "--into", dir / "nope", "music"});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_EQ(
      r.Err,
      "Total  Found: 3\nMessage: Finished Search\nondrill-cli: Error, Check Directory Name: " +
          (dir / "nope") + "\n");
}

#ifndef _WIN32
// The track cache in a folder of the test's own, as $XDG_CACHE_HOME says.
class CliCacheTest : public CliPlaylistTest {
 protected:
  // Keeps any earlier XDG_CACHE_HOME so TearDown can put it back, or unset it if there was none.
  void SetUp() override {
    CliPlaylistTest::SetUp();
    const char* before = std::getenv("XDG_CACHE_HOME");
    before_ = before != nullptr ? std::optional<std::string>(before) : std::nullopt;
    ::setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
  }
  void TearDown() override {
    if (before_) {
      ::setenv("XDG_CACHE_HOME", before_->c_str(), 1);
    } else {
      ::unsetenv("XDG_CACHE_HOME");
    }
  }
  // Where the track cache database lands under the cache folder.
  std::string Database() const { return dir / "cache/ondrill/tracks.sqlite"; }

 private:
  std::optional<std::string> before_;
};

TEST_F(CliCacheTest, ARerunCountsThePlaylistsItLeftAlone) {
  const std::vector<std::string> args = {"--no-settings", "--formats", "mp3,ogg", "--form",
                                         "m3u",           "--fields",  "song",    "music"};
  const std::string stored =
      "Playlist stored in " + m + "/Pop/Pop.m3u\nPlaylist stored in " + m + "/Rock/Rock.m3u\n";
  const std::string tag = "ondrill-cli: ID3v2 tag not read, entry written without it: " + m +
                          "/Pop/broken.mp3: Stream read error\n";
  // The first run has no cache yet and fills it.
  auto r = Cli(dir, args);
  EXPECT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_EQ(r.Err, "Total  Found: 4\nMessage: Finished Search\n" + stored + tag);
  EXPECT_TRUE(std::filesystem::exists(Database()));
  // The second run takes the values from the cache, the tag's message too.
  r = Cli(dir, args);
  // Both playlists match what the cache holds, so none is written again; the stored lines and the
  // tag warning are still printed.
  EXPECT_EQ(r.Err, "Total  Found: 4\nMessage: Finished Search\n" + stored +
                       "0 playlists written, 2 unchanged\n" + tag);
  // An added song changes only Rock's playlist.
  test::WriteFile(m + "/Rock/3.mp3", test::Audio());
  r = Cli(dir, args);
  EXPECT_NE(r.Err.find("1 playlist written, 1 unchanged\n"), std::string::npos) << r.Err;
  // A tag edited in place at the same size, seen by the time the stamps
  // taken while the search walked give.
  const std::string before = test::ReadFile(m + "/Rock/1.mp3");
  test::WriteFile(
      m + "/Rock/1.mp3",
      test::Id3v23({{"TPE1", "AC/DC"}, {"TIT2", "Blunder"}, {"TRCK", "5"}}) + test::Audio());
  // The size is equal, so a size check cannot be what notices the edit.
  ASSERT_EQ(test::ReadFile(m + "/Rock/1.mp3").size(), before.size());
  r = Cli(dir, args);
  EXPECT_NE(r.Err.find("1 playlist written, 1 unchanged\n"), std::string::npos) << r.Err;
  // The new title reaches the rewritten playlist, not the cached one.
  EXPECT_NE(test::ReadFile(m + "/Rock/Rock.m3u").find("Blunder"), std::string::npos);
}

TEST_F(CliCacheTest, NoCacheAndTheSettingsKeyKeepNothing) {
  // Cache off two ways: by --no-cache with settings ignored, and by cache=0 in the working
  // directory's settings file, which only the second argument list reads; args[1] names the
  // failing case.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--no-settings", "--no-cache", "--form", "m3u", "music"},
        std::vector<std::string>{"--form", "m3u", "music"}}) {
    test::WriteFile(dir / "folderplaylist.ini", "[extended]\ncache=0\n");
    const auto r = Cli(dir, args);
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_FALSE(std::filesystem::exists(dir / "cache/ondrill")) << args[1];
  }
}

// The window and a cron job at once: both finish, neither has a word to say
// about the cache, and both write the same playlists.
TEST_F(CliCacheTest, TwoRunsAtOnceBothFinish) {
  // 300 copies of one tagged song in ten folders, so that the two runs overlap while both use the
  // cache.
  const std::string song = test::ReadFile(m + "/Rock/1.mp3");
  for (int i = 0; i < 300; ++i) {
    test::WriteFile(m + "/Many " + std::to_string(i % 10) + "/" + std::to_string(i) + ".mp3", song);
  }
  for (int round = 0; round < 2; ++round) {
    // Each round starts with no cache, so both runs create it at the same time.
    std::filesystem::remove_all(dir / "cache");
    test::CommandResult results[2];
    std::vector<std::thread> runs;
    for (int k = 0; k < 2; ++k) {
      const std::string lists = dir / ("lists" + std::to_string(k));
      test::MakeDirs(lists);
      // k and lists are copied into the thread; results is shared, but each thread writes only its
      // own slot.
      runs.emplace_back([&, k, lists] {
        results[k] = Cli(dir, {"--no-settings", "--form", "pls", "--into", lists, "music"});
      });
    }
    for (std::thread& run : runs) run.join();
    for (const test::CommandResult& r : results) {
      EXPECT_EQ(r.ExitCode, 0) << r.Err;
      // Neither run printed anything about the track cache.
      EXPECT_EQ(r.Err.find("track cache"), std::string::npos) << r.Err;
    }
    // Both runs must agree on the playlists they wrote.
    EXPECT_EQ(test::ReadFile(dir / "lists0/Many 7.pls"), test::ReadFile(dir / "lists1/Many 7.pls"));
  }
}
#endif

// A run that cannot start says why, as the window does, and does nothing.
TEST_F(CliPlaylistTest, ARefusedRunSaysWhyAndWritesNothing) {
  // A name of only a space, once its quotes are stripped, is refused with exit 1.
  const auto r = Cli(dir, {"--no-settings", "--consolidated", "\" \"", "music"});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_NE(r.Err.find("ondrill-cli: Type a name for the consolidated playlist\n"),
            std::string::npos)
      << r.Err;
  // A blank name would have given a file named only .m3u.
  EXPECT_FALSE(std::filesystem::exists(m + test::HostPath("/.m3u")));
}

#ifndef _WIN32
// With cut, the list and the run both start each path at the medium's root,
// from one search that lists them as found.
TEST(CliCut, TheListAndTheRunStartAtTheMediumsRoot) {
  test::TempDir dir;
  const std::string stick = dir / "STICK";
  // Mounting needs root; without it the test is skipped.
  const test::TmpfsMount medium(stick);
  if (!medium.Mounted()) GTEST_SKIP() << "no file system can be mounted here (needs root)";
  test::WriteFile(stick + "/Music/a.mp3", "");
  auto r = Cli(dir, {"--no-settings", "--list", "--path", "cut", stick});
  // Cut drops the mount point, so the path starts at the medium's root.
  EXPECT_EQ(r.Out, "/Music/a.mp3\n");
  r = Cli(dir, {"--no-settings", "--path", "cut", "--consolidated", "all.m3u", stick});
  EXPECT_EQ(r.ExitCode, 0) << r.Err;
  // The consolidated playlist lands in the searched folder, its entry cut the same way.
  EXPECT_EQ(test::ReadFile(stick + "/all.m3u"), "/Music/a.mp3\r\n");
  // A per-folder playlist is named after the folder as the entries list it.
  r = Cli(dir, {"--no-settings", "--path", "cut", stick + "/Music"});
  // The playlist takes the name of the searched folder, Music.
  EXPECT_EQ(test::ReadFile(stick + "/Music/Music.m3u"), "/Music/a.mp3\r\n");
}
#endif

TEST(CliInjection, APathHoldingALineBreakIsLeftOutAndNamed) {
#ifdef _WIN32
  GTEST_SKIP() << "names cannot hold line breaks there";
#else
  test::TempDir dir;
  // A title with CR LF inside: each of the two bytes becomes a space in the EXTINF line, so it
  // cannot start a line of its own.
  test::WriteFile(dir / "m/Rock/a.mp3",
                  test::Id3v23({{"TIT2", "Good\r\nhttp://x.invalid/y.mp3"}}) + test::Audio());
  // A file name with line breaks which, written as it stands, would add its own EXTINF line and
  // entry.
  test::WriteFile(dir / "m/Rock/evil\n#EXTINF:1,injected\nother.mp3", test::Audio());
  const auto r = Cli(dir, {"--no-settings", "--quiet", "--form", "m3u", "--fields", "song", "m"});
  EXPECT_EQ(r.ExitCode, 0) << r.Err;
  // The message shows each line break as backslash n, the file is left out and the exit code is
  // still 0.
  EXPECT_EQ(r.Err, "ondrill-cli: " + (dir / "m/Rock/evil\\n#EXTINF:1,injected\\nother.mp3") +
                       ": left out, the path holds a line break\n");
  EXPECT_EQ(
      test::ReadFile(dir / "m/Rock/Rock.m3u"),
      test::Crlf({"#EXTM3U", "#EXTINF:3,Good  http://x.invalid/y.mp3", dir / "m/Rock/a.mp3"}));
#endif
}

}  // namespace
}  // namespace ondrill

namespace ondrill {
namespace {

TEST(CliTagText, PlaylistsAreUtf8WhateverCodePageTheTagsUse) {
#ifdef _WIN32
  GTEST_SKIP() << "playlists keep the system code page there";
#else
  test::TempDir dir;
  const std::string m = dir / "m";
  // The same title as single bytes and as UTF-8 both come out as the same UTF-8 bytes, as does a
  // single-byte ID3v2 title.
  test::WriteFile(m + "/1.mp3", test::Audio() + test::Id3v1("Caf\xE9", "", "", ""));
  test::WriteFile(m + "/2.mp3", test::Audio() + test::Id3v1("Caf\xC3\xA9", "", "", ""));
  test::WriteFile(m + "/3.mp3", test::Id3v23({{"TIT2", "Gr\xFC\xDF"}}) + test::Audio());
  const auto r = Cli(dir, {"--no-settings", "--quiet", "--form", "m3u", "--fields", "song", "m"});
  EXPECT_EQ(r.ExitCode, 0) << r.Err;
  // The songs lie in m itself, so the playlist is named m.m3u.
  const std::string playlist = test::ReadFile(m + "/m.m3u");
  EXPECT_TRUE(IsValidUtf8(playlist));
  EXPECT_EQ(playlist,
            test::Crlf({"#EXTM3U", "#EXTINF:3,Caf\xC3\xA9", m + "/1.mp3", "#EXTINF:3,Caf\xC3\xA9",
                        m + "/2.mp3", "#EXTINF:3,Gr\xC3\xBC\xC3\x9F", m + "/3.mp3"}));
#endif
}

}  // namespace
}  // namespace ondrill
