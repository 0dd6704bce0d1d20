// Trees and files that try to break a search or a run: each ends with the
// expected result or a clear error, and nothing that was on disk is damaged.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "../playlist/tagged_files.h"
#include "app/lifecycle.h"
#include "platform/directory.h"
#include "platform/profile_file.h"
#include "search/folder_scan.h"
#include "support/recording_events.h"
#include "support/run_command.h"
#include "support/special_files.h"
#include "support/temp_dir.h"

namespace ondrill {
namespace {

#ifdef _WIN32
constexpr const char* kPosixOnly = "needs POSIX permissions, users and links";
#else
// Permissions bind a privileged user only through another user: as root the
// command line runs as "nobody".
test::CommandResult CliAsUser(const test::TempDir& dir, std::vector<std::string> args) {
  args.insert(args.begin(), ONDRILL_CLI);
  if (::geteuid() == 0) {
    args.insert(args.begin(),
                {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  }
  ::chmod(dir.Path().c_str(), 0755);
  return test::RunCommand(args, dir.Path());
}

bool CanDropPrivileges() {
  return ::geteuid() != 0 || ::access("/usr/bin/setpriv", X_OK) == 0;
}
#endif

TEST(HostileTrees, AFolderThatCannotBeReadContributesNothing) {
#ifdef _WIN32
  GTEST_SKIP() << kPosixOnly;
#else
  if (!CanDropPrivileges()) GTEST_SKIP() << "no setpriv to run as another user";
  test::TempDir dir;
  test::WriteFile(dir / "m/a/1.mp3", "");
  test::WriteFile(dir / "m/locked/2.mp3", "");
  test::WriteFile(dir / "m/z/3.mp3", "");
  for (const char* d : {"m", "m/a", "m/z"}) ::chmod((dir / d).c_str(), 0755);
  ::chmod((dir / "m/locked").c_str(), 0);
  const auto r = CliAsUser(dir, {"--no-settings", "--list", "m"});
  EXPECT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_EQ(r.Out, dir / "m/a/1.mp3\n" + dir / "m/z/3.mp3\n");
  EXPECT_NE(
      r.Err.find("ondrill-cli: Cannot read folder " + dir / "m/locked" + ": Permission denied\n"),
      std::string::npos)
      << r.Err;
#endif
}

// The track cache of a folder this user may not write: with a database in it
// or without, the run goes on without the cache and says so once.
TEST(HostileTrees, AReadOnlyCacheFolderCostsOneNote) {
#ifdef _WIN32
  GTEST_SKIP() << kPosixOnly;
#else
  if (!CanDropPrivileges()) GTEST_SKIP() << "no setpriv to run as another user";
  test::TempDir dir;
  test::WriteFile(dir / "m/Rock/1.mp3", test::Frames(20 * test::kCbrFrameLength));
  for (const char* d : {"m", "m/Rock"}) ::chmod((dir / d).c_str(), 0755);
  test::MakeDirs(dir / "lists");
  ::chmod((dir / "lists").c_str(), 0777);
  const char* before = std::getenv("XDG_CACHE_HOME");
  const std::string saved = before != nullptr ? before : "";
  ::setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
  const std::vector<std::string> args = {"--no-settings", "--quiet", "--form", "m3u",
                                         "--into",        "lists",   "m"};
  for (const bool withDatabase : {true, false}) {
    SCOPED_TRACE(withDatabase ? "with a database" : "without");
    std::filesystem::remove_all(dir / "cache");
    test::MakeDirs(dir / "cache/ondrill");
    if (withDatabase) {
      ASSERT_EQ(test::RunCommand({ONDRILL_CLI, "--no-settings", "--form", "m3u", "m"}, dir.Path())
                    .ExitCode,
                0);
      ASSERT_TRUE(std::filesystem::exists(dir / "cache/ondrill/tracks.sqlite"));
    }
    ::chmod((dir / "cache").c_str(), 0755);
    ::chmod((dir / "cache/ondrill").c_str(), 0755);
    std::filesystem::remove(dir / "lists/Rock.m3u");
    const auto r = CliAsUser(dir, args);
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(r.Err.find("ondrill-cli: Running without the track cache"), 0u) << r.Err;
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
    EXPECT_NE(test::ReadFile(dir / "lists/Rock.m3u").find("#EXTINF:"), std::string::npos);
  }
  if (before != nullptr) {
    ::setenv("XDG_CACHE_HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_CACHE_HOME");
  }
#endif
}

TEST(HostileTrees, AReadOnlyPlaylistDirectoryFailsClearlyAndKeepsItsFiles) {
#ifdef _WIN32
  GTEST_SKIP() << kPosixOnly;
#else
  if (!CanDropPrivileges()) GTEST_SKIP() << "no setpriv to run as another user";
  test::TempDir dir;
  test::WriteFile(dir / "m/Rock/1.mp3", "");
  test::WriteFile(dir / "lists/Rock.m3u", "kept\r\n");
  for (const char* d : {"m", "m/Rock"}) ::chmod((dir / d).c_str(), 0755);
  ::chmod((dir / "lists/Rock.m3u").c_str(), 0644);
  ::chmod((dir / "lists").c_str(), 0555);
  const auto r = CliAsUser(dir, {"--no-settings", "--no-cache", "--quiet", "--into", "lists", "m"});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_EQ(r.Err,
            "0 playlists written, 1 could not be written\nondrill-cli: Cannot create file \"" +
                dir / "lists/Rock.m3u" + "\". Permission denied\n");
  EXPECT_EQ(test::ReadFile(dir / "lists/Rock.m3u"), "kept\r\n");
#endif
}

// A folder the user may not read is named with why; the others still get
// their playlists, and the run does not fail for it.
TEST(HostileTrees, AnUnreadableFolderIsSaidAndTheOthersGetTheirPlaylists) {
#ifdef _WIN32
  GTEST_SKIP() << kPosixOnly;
#else
  if (!CanDropPrivileges()) GTEST_SKIP() << "no setpriv to run as another user";
  test::TempDir dir;
  test::WriteFile(dir / "m/Rock/1.mp3", "");
  test::WriteFile(dir / "m/Secret/2.mp3", "");
  for (const char* d : {"m", "m/Rock"}) ::chmod((dir / d).c_str(), 0777);
  ::chmod((dir / "m/Secret").c_str(), 0);
  const auto r = CliAsUser(dir, {"--no-settings", "--no-cache", "--quiet", "m"});
  ::chmod((dir / "m/Secret").c_str(), 0755);
  EXPECT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_EQ(r.Err, "ondrill-cli: Cannot read folder " + dir / "m/Secret" + ": Permission denied\n");
  EXPECT_TRUE(std::filesystem::exists(dir / "m/Rock/Rock.m3u"));
  EXPECT_FALSE(std::filesystem::exists(dir / "m/Secret/Secret.m3u"));
#endif
}

// A read-only album among writable ones: its playlist is named with why, the
// albums after it get theirs, and the exit status says one failed.
TEST(HostileTrees, AReadOnlyAlbumAmongWritableOnesFailsAloneAndTheRunGoesOn) {
#ifdef _WIN32
  GTEST_SKIP() << kPosixOnly;
#else
  if (!CanDropPrivileges()) GTEST_SKIP() << "no setpriv to run as another user";
  test::TempDir dir;
  for (const char* album : {"A", "B", "C"}) {
    const std::string folder = dir / (std::string("m/") + album);
    test::WriteFile(folder + "/1.mp3", "");
    ::chmod(folder.c_str(), 0777);
  }
  ::chmod((dir / "m").c_str(), 0755);
  ::chmod((dir / "m/B").c_str(), 0555);
  const auto r = CliAsUser(dir, {"--no-settings", "--no-cache", "--quiet", "m"});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_EQ(r.Err,
            "2 playlists written, 1 could not be written\nondrill-cli: Cannot create file \"" +
                dir / "m/B/B.m3u" + "\". Permission denied\n");
  EXPECT_TRUE(std::filesystem::exists(dir / "m/A/A.m3u"));
  EXPECT_TRUE(std::filesystem::exists(dir / "m/C/C.m3u"));
  // Nothing of B's playlist is left there, half written or temporary.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "m/B"),
                          std::filesystem::directory_iterator()),
            1);
#endif
}

TEST(HostileTrees, FiftyThousandEntriesInOneFolder) {
#ifdef _WIN32
  GTEST_SKIP() << "checks the Linux listing's order";
#else
  const test::TempDir dir(std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp");
  for (int i = 0; i < 50000; ++i) {
    test::WriteFile(dir / (std::to_string(i) + (i % 2 ? ".mp3" : ".txt")), "");
  }
  TMusicSearch search;
  test::RecordingEvents events;
  Options options;
  options.FormatFlags.Mp3 = true;
  const TStopToken stop;
  search.Run(options, dir.Path(), events, stop);
  const TFileList& list = search.Found();
  EXPECT_EQ(list.size(), 25000u);
  EXPECT_EQ(events.Counts.back(), 25000);
  EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), [](const auto& a, const auto& b) {
    return ListingOrderLess(a.Listed, b.Listed);
  }));
#endif
}

TEST(HostileTrees, NamesThatAreNotUtf8GoIntoPlaylistsByteForByte) {
  test::TempDir dir;
  const std::string odd = "caf\xE9 \xFF\xFE";
  test::WriteFile(dir / ("m/" + odd + "/x\x80.mp3"), "");
  const auto r = test::RunCommand({ONDRILL_CLI, "--no-settings", "--quiet", "m"}, dir.Path());
  EXPECT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_EQ(test::ReadFile(dir / ("m/" + odd + "/" + odd + ".m3u")),
            dir / ("m/" + odd + "/x\x80.mp3\r\n"));
}

TEST(HostileTrees, LinkLoopsInAWholeRun) {
#ifdef _WIN32
  GTEST_SKIP() << kPosixOnly;
#else
  test::TempDir dir;
  test::WriteFile(dir / "m/a/1.mp3", "");
  ASSERT_EQ(::symlink((dir / "m").c_str(), (dir / "m/a/up").c_str()), 0);
  ASSERT_EQ(::symlink("self", (dir / "m/self").c_str()), 0);  // a link to itself
  const auto r = test::RunCommand({ONDRILL_CLI, "--no-settings", "--quiet", "m"}, dir.Path());
  EXPECT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_EQ(test::ReadFile(dir / "m/a/a.m3u"), dir / "m/a/1.mp3\r\n");
#endif
}

// A FIFO would make a reader wait for a writer for ever, a device never ends:
// every file that is not a regular one is an entry without information.
TEST(HostileTrees, SpecialFilesNamedLikeSongsDoNotHoldUpARun) {
#ifdef _WIN32
  GTEST_SKIP() << kPosixOnly;
#else
  test::TempDir dir;
  const std::string m = dir / "m";
  test::WriteFile(m + "/a.mp3", test::Id3v23({{"TPE1", "Band"}, {"TIT2", "Song"}}) + test::Audio());
  test::MakeFifo(m + "/b.mp3");
  test::MakeSocketFile(m + "/c.mp3");
  test::MakeSymlink("/dev/zero", m + "/d.mp3");
  test::MakeFifo(m + "/e.ogg");
  // TagLib opens its files itself.
  test::MakeFifo(m + "/f.flac");
  test::MakeSymlink("/dev/zero", m + "/g.m4a");
  test::MakeFifo(m + "/h.aac");  // timed from its frames when TagLib gives no time
  const std::string notRead = "ondrill-cli: ID3v2 tag not read, entry written without it: ";
  const std::string expectedErr = notRead + m + "/b.mp3: Cannot open file " + m + "/b.mp3\n" +
                                  notRead + m + "/c.mp3: Cannot open file " + m + "/c.mp3\n" +
                                  notRead + m + "/d.mp3: Cannot open file " + m + "/d.mp3\n";
  struct Run {
    std::vector<std::string> mode;
    std::string playlist;
    std::string noTitle;  // each run has its own default title
  };
  const Run runs[] = {{{"--per-folder"}, "m.m3u", "(no song title)"},
                      {{"--consolidated", "all"}, "all.m3u", "(no songname)"}};
  for (const Run& run : runs) {
    std::vector<std::string> args = {ONDRILL_CLI, "--no-settings",    "--quiet",
                                     "--formats", "mp3,ogg,flac,aac", "--form",
                                     "m3u",       "--fields",         "artist,song"};
    args.insert(args.end(), run.mode.begin(), run.mode.end());
    args.push_back("m");
    const auto r = test::RunCommand(args, dir.Path());
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(r.Err, expectedErr) << run.playlist;
    // The Ogg reader has no "(no ...)" defaults.
    const std::string none = "#EXTINF:0,(no artist) - " + run.noTitle;
    EXPECT_EQ(test::ReadFile(m + "/" + run.playlist),
              test::Crlf({"#EXTM3U", "#EXTINF:3,Band - Song", m + "/a.mp3", none, m + "/b.mp3",
                          none, m + "/c.mp3", none, m + "/d.mp3", "#EXTINF:0, - ", m + "/e.ogg",
                          "#EXTINF:0, - ", m + "/f.flac", "#EXTINF:0, - ", m + "/h.aac",
                          "#EXTINF:0, - ", m + "/g.m4a"}));
  }
#endif
}

TEST(HostileTrees, TenMegabytesOfGarbageAsSettings) {
  test::TempDir dir;
  std::mt19937 random(7);
  std::string garbage(10 << 20, '\0');
  for (char& c : garbage) c = static_cast<char>(random());
  test::WriteFile(dir / "folderplaylist.ini", garbage);
  const std::string before = GetCurrentDir();
  SetCurrentDir(dir.Path());
  const TStartUp start = StartUp();
  EXPECT_EQ(SearchPatternsOf(start.Values.FormatFlags).front().front(), "*.mp3");
  ShutDown(start.Values, "", start.SettingsPath);
  SetCurrentDir(before);
  const std::string after = test::ReadFile(dir / "folderplaylist.ini");
#ifdef _WIN32
  // The system's profile functions rewrite the file in their own way.
  EXPECT_EQ(ProfileFile(dir / "folderplaylist.ini").ReadString("formats", "mp3", ""), "1");
#else
  // The garbage stays; the settings are added after it.
  EXPECT_EQ(after.compare(0, garbage.size(), garbage), 0);
  EXPECT_NE(after.find("[m3uorder]\r\nfirst=0\r\n", garbage.size()), std::string::npos);
#endif
}

}  // namespace
}  // namespace ondrill
