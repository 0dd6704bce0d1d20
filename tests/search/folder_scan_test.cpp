#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <new>

#include "platform/directory.h"
#include "platform/path_helpers.h"
#include "platform/path_style.h"
#include "playlist/entry_path.h"
#include "scan_fixture.h"
#include "search/folder_scan.h"
#include "support/recording_events.h"
#include "support/temp_dir.h"
#include "support/tmpfs_mount.h"
#include "support/vfat_mount.h"

namespace ondrill {
namespace {

class FolderScanTest : public test::ScanFixture {
 protected:
  // Below the test folder, with "/" as separator on every host.
  std::vector<std::string> Listed() const {
    std::vector<std::string> out;
    for (const auto& f : Found()) {
      std::string below(f.Listed.substr(dir.Path().size()));
      std::replace(below.begin(), below.end(), kHostSeparator, '/');
      out.push_back(below);
    }
    return out;
  }
};

TEST_F(FolderScanTest, DepthFirstOwnFilesByPatternThenSubfolders) {
  test::WriteFile(dir / "b.wma", "");
  test::WriteFile(dir / "a.mp3", "");
  test::WriteFile(dir / "C.MP3", "");
  test::WriteFile(dir / ".hidden.mp3", "");
  test::WriteFile(dir / "notes.txt", "");
  test::WriteFile(dir / "x.mp3/inside.mp3", "");  // a folder named like a match
  test::WriteFile(dir / "a/deep/d.mp3", "");
  test::WriteFile(dir / "a/e.wma", "");
  test::WriteFile(dir / "B/f.mp3", "");
  SetPatterns({"*.mp3", "*.wma"});
  Search(dir.Path());
  EXPECT_EQ(Listed(),
            (std::vector<std::string>{"/.hidden.mp3", "/a.mp3", "/C.MP3", "/b.wma", "/a/e.wma",
                                      "/a/deep/d.mp3", "/B/f.mp3", "/x.mp3/inside.mp3"}));
  EXPECT_EQ(search.FilesFound(), 8);
  EXPECT_EQ(Found()[0].FoundPath, dir / ".hidden.mp3");
}

TEST_F(FolderScanTest, TheAacSlotAlsoListsM4aFilesRightAfterItsOwn) {
  for (const char* name :
       {"b.m4a", "a.aac", "c.ape", "d.M4A", "e.flac", "sub/f.m4a", "sub/g.aac"}) {
    test::WriteFile(dir / name, "");
  }
  options.FormatFlags.Flac = options.FormatFlags.Aac = options.FormatFlags.Ape = true;
  SearchFormats(dir.Path());
  EXPECT_EQ(Listed(), (std::vector<std::string>{"/e.flac", "/a.aac", "/b.m4a", "/d.M4A", "/c.ape",
                                                "/sub/g.aac", "/sub/f.m4a"}));
  EXPECT_EQ(events.Idles, 6);  // still once per slot per folder

  // Without the aac format no M4A file is listed.
  options.FormatFlags.Aac = false;
  SearchFormats(dir.Path());
  EXPECT_EQ(Listed(), (std::vector<std::string>{"/e.flac", "/c.ape"}));
}

TEST_F(FolderScanTest, AMacsMetadataFilesAreLeftOutAndOtherDotUnderscoreNamesListed) {
  const std::string appleDouble("\x00\x05\x16\x07\x00\x02\x00\x00Mac OS X", 16);
  test::WriteFile(dir / "._a.mp3", appleDouble);
  test::WriteFile(dir / "a.mp3", "");
  test::WriteFile(dir / "._b.mp3", "ID3 a real song");         // another head: a song
  test::WriteFile(dir / "._c.mp3", appleDouble.substr(0, 3));  // too short to tell
  test::WriteFile(dir / "x._d.mp3", appleDouble);              // not a "._" name
  test::WriteFile(dir / "sub/._e.MP3", appleDouble);
  Search(dir.Path());
  EXPECT_EQ(Listed(), (std::vector<std::string>{"/._b.mp3", "/._c.mp3", "/a.mp3", "/x._d.mp3"}));
  EXPECT_EQ(search.FilesFound(), 4);
}

TEST_F(FolderScanTest, EventsAndScanRootOfASearchThatFinds) {
  test::WriteFile(dir / "a.mp3", "");
  test::WriteFile(dir / "sub/b.mp3", "");
  const std::string sep(1, kHostSeparator);
  Search(dir.Path() + sep);
  EXPECT_EQ(events.Log, (std::vector<std::string>{"search started", "search ended 2"}));
  // The root as received, and no doubled separator below it.
  EXPECT_EQ(events.Folders, (std::vector<std::string>{dir.Path() + sep, dir / "sub"}));
  // After each file and after each pattern's listing.
  EXPECT_EQ(events.Counts, (std::vector<int32_t>{1, 1, 2, 2}));
  EXPECT_EQ(Found()[1].Listed, dir / "sub/b.mp3");
  EXPECT_EQ(search.ScanRoot(), dir.Path() + sep);
  EXPECT_FALSE(search.Active() || search.Halted());
  EXPECT_EQ(events.Idles, 2);  // once per pattern per folder
}

TEST_F(FolderScanTest, NothingFoundOrNoPatternsOrNoFolder) {
  test::WriteFile(dir / "sub/a.ogg", "");
  for (const TSearchPatterns& slots : {TSearchPatterns{{"*.mp3"}}, TSearchPatterns{}}) {
    patterns = slots;
    events.Log.clear();
    Search(dir.Path());
    EXPECT_TRUE(Found().empty());
    EXPECT_EQ(events.Log, (std::vector<std::string>{"search started", "search ended 0"}));
  }
  // No format chosen: no pattern, and the folders are still walked.
  events.Log.clear();
  events.Folders.clear();
  SearchFormats(dir.Path());
  EXPECT_EQ(events.Log, (std::vector<std::string>{"search started", "search ended 0"}));
  EXPECT_EQ(events.Folders, (std::vector<std::string>{dir.Path(), dir / "sub"}));
  Search("");
  EXPECT_EQ(events.Log.back(), "search ended 0");
  EXPECT_FALSE(search.Active());
}

TEST_F(FolderScanTest, AStopRequestEndsTheScanAndKeepsWhatWasListed) {
  test::WriteFile(dir / "a/1.mp3", "");
  test::WriteFile(dir / "b/2.mp3", "");
  test::WriteFile(dir / "c/3.mp3", "");
  events.OnIdle = [&] {
    EXPECT_TRUE(search.Active());
    if (events.Idles == 3) stop.Request();  // while in "b"
  };
  Search(dir.Path());
  EXPECT_EQ(Listed(), std::vector<std::string>{"/a/1.mp3"});
  EXPECT_EQ(events.Log.back(), "search ended 1 halted");
  EXPECT_EQ(search.ScanRoot(), dir.Path());
  EXPECT_TRUE(search.Halted());
  EXPECT_FALSE(search.Active());

  // The token is the caller's: the search never resets it, so a search given
  // a token already stopped lists nothing, and is halted.
  events.OnIdle = nullptr;
  events.Folders.clear();
  Search(dir.Path());
  EXPECT_TRUE(Found().empty());
  EXPECT_TRUE(events.Folders.empty());
  EXPECT_EQ(events.Log.back(), "search ended 0 halted");
  EXPECT_TRUE(search.Halted());

  // A fresh token for the next search; one stopped after the search ended
  // leaves it whole.
  TStopToken next;
  search.Run(options, patterns, dir.Path(), events, next);
  next.Request();
  EXPECT_EQ(Found().size(), 3u);
  EXPECT_EQ(events.Log.back(), "search ended 3");
  EXPECT_FALSE(search.Halted());
}

TEST_F(FolderScanTest, MemoryRunningOutIsAFailureNotAStop) {
  test::WriteFile(dir / "a/1.mp3", "");
  test::WriteFile(dir / "b/2.mp3", "");
  // An allocation fails while in "b".
  events.OnIdle = [&] {
    if (events.Idles == 3) throw std::bad_alloc();
  };
  Search(dir.Path());
  EXPECT_EQ(Listed(), std::vector<std::string>{"/a/1.mp3"});
  EXPECT_EQ(events.Log.back(), "search failed 1: Out of memory: the search ended early");
  EXPECT_EQ(search.Failure(), "Out of memory: the search ended early");
  EXPECT_FALSE(search.Halted());
  EXPECT_FALSE(search.Active());
  EXPECT_EQ(search.ScanRoot(), dir.Path());

  events.OnIdle = nullptr;
  Search(dir.Path());
  EXPECT_EQ(events.Log.back(), "search ended 2");
  EXPECT_EQ(search.Failure(), "");
}

TEST_F(FolderScanTest, ASearchTakesTheOptionsAsTheyAreWhenItStarts) {
  test::WriteFile(dir / "a/1.mp3", "");
  test::WriteFile(dir / "b/2.ogg", "");
  // The formats change while the search is in "a": the folders after it still
  // use the patterns it started with; the next search uses the new ones.
  options.FormatFlags.Mp3 = true;
  events.OnIdle = [&] {
    options.FormatFlags = {};
    options.FormatFlags.Ogg = true;
    options.PathMode = TPathMode::pmRemove;
  };
  SearchFormats(dir.Path());
  EXPECT_EQ(Listed(), std::vector<std::string>{"/a/1.mp3"});
  events.OnIdle = nullptr;
  SearchFormats(dir.Path());
  EXPECT_EQ(Listed(), std::vector<std::string>{"/b/2.ogg"});
}

TEST_F(FolderScanTest, ProperCaseKeepsTheCaseWhereNamesAreCaseSensitive) {
  test::WriteFile(dir / "ROCK/MY SONG.MP3", "");
  test::WriteFile(dir / "ROCK/123.mp3", "");
  options.ProperCase = true;
  Search(dir.Path());
  ASSERT_EQ(Found().size(), 2u);
#ifdef _WIN32
  EXPECT_EQ(Listed()[1].substr(Listed()[1].size() - 17), "/Rock/My Song.mp3");
  EXPECT_EQ(events.ProperCaseNotes, 0);
#else
  // A proper-cased name would name no file here: every path stays as found, and the
  // search says once why.
  EXPECT_EQ(Found()[1].Listed, dir / "ROCK/MY SONG.MP3");
  EXPECT_EQ(events.ProperCaseNotes, 1);
#endif
  EXPECT_EQ(Found()[1].FoundPath, dir / "ROCK/MY SONG.MP3");
}

TEST_F(FolderScanTest, ProperCaseAppliesBelowAFolderOnACaseInsensitiveFileSystem) {
#ifdef _WIN32
  GTEST_SKIP() << "names always ignore case there";
#else
  const std::string stick = dir / "usb STICK";
  test::VfatMount vfat(stick);
  if (!vfat.Mounted()) GTEST_SKIP() << "no FAT file system can be mounted here";
  test::WriteFile(stick + "/MUSIC/back in sine/SONG one.mp3", "x");
  test::WriteFile(stick + "/MUSIC/back in sine/two.MP3", "x");
  // Walked after the stick, back on the case-sensitive disk: decided afresh.
  test::WriteFile(dir / "zz disk/bb song.mp3", "x");
  options.ProperCase = true;
  Search(dir.Path());
  ASSERT_EQ(Found().size(), 3u);
  // The stick's own folder lies on the case-sensitive disk; what is below it does not.
  EXPECT_EQ(Found()[0].Listed, stick + "/Music/Back In Sine/Song One.mp3");
  EXPECT_EQ(Found()[1].Listed, stick + "/Music/Back In Sine/Two.mp3");
  EXPECT_EQ(Found()[2].Listed, dir / "zz disk/bb song.mp3");
  for (const auto& file : Found())
    EXPECT_EQ(test::ReadFile(std::string(file.Listed)), "x") << file.Listed;
  EXPECT_EQ(events.ProperCaseNotes, 1);  // "usb STICK" and the disk's names kept their case
#endif
}

// Whether a file system ignores case is told by its first entry that proper-casing
// changes. Here that entry cannot tell: "mix" has a sibling "MIX". A fresh file
// system, so that nothing met before has decided it.
TEST_F(FolderScanTest, ProperCaseKeepsTheCaseWhereTheFileSystemIsUndecided) {
#ifdef _WIN32
  GTEST_SKIP() << "names always ignore case there";
#else
  const std::string fresh = dir / "fresh";
  test::TmpfsMount tmpfs(fresh);
  if (!tmpfs.Mounted()) GTEST_SKIP() << "no file system can be mounted here (needs root)";
  test::WriteFile(fresh + "/mix/Song.mp3", "x");
  test::WriteFile(fresh + "/MIX/Song.mp3", "x");
  options.ProperCase = true;
  Search(fresh);
  ASSERT_EQ(Found().size(), 2u);
  EXPECT_EQ(Found()[0].Listed, fresh + "/MIX/Song.mp3");
  EXPECT_EQ(Found()[1].Listed, fresh + "/mix/Song.mp3");
  EXPECT_EQ(events.ProperCaseNotes, 1);
#endif
}

#ifndef _WIN32
TEST_F(FolderScanTest, CutStartsEachPathAtTheRootOfItsMedium) {
  const std::string disk = dir / "media/DISK";
  test::MakeDirs(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a small file system here (needs root)";
  }
  test::WriteFile(disk + "/a.mp3", "");
  test::WriteFile(disk + "/Music/Live/b.mp3", "");
  test::WriteFile(dir / "c.mp3", "");
  // A link on the other file system that leads onto the medium, and a folder
  // below the medium that holds another one.
  ASSERT_EQ(::symlink((disk + "/Music").c_str(), (dir / "link").c_str()), 0);
  test::MakeDirs(disk + "/Music/inner");
  const bool inner = ::mount("tmpfs", (disk + "/Music/inner").c_str(), "tmpfs", 0, "size=64k") == 0;
  if (inner) test::WriteFile(disk + "/Music/inner/d.mp3", "");
  options.PathMode = TPathMode::pmCut;
  Search(dir.Path());
  const std::string rootMount = MountPointOf(dir.Path());
  const std::string outside =
      rootMount == "/" ? dir / "c.mp3" : (dir / "c.mp3").substr(rootMount.size());
  // Through the link the medium's root is the link itself; a medium mounted
  // below another starts at its own mount point ("inner" lists before "Live").
  std::vector<std::string> expected = {outside};
  if (inner) expected.push_back("/d.mp3");
  expected.insert(expected.end(), {"/Live/b.mp3", "/a.mp3"});
  if (inner) expected.push_back("/d.mp3");
  expected.push_back("/Music/Live/b.mp3");
  // The search lists the paths as found; the run cuts them.
  std::vector<std::string> listed, found;
  TMediumCut medium;
  for (const auto& file : Found()) {
    EXPECT_EQ(file.Listed, file.FoundPath);
    listed.push_back(ListedUnder(options.PathMode, file.Listed, file.FoundPath, medium));
    found.push_back(std::string(file.FoundPath));
  }
  EXPECT_EQ(listed, expected);
  EXPECT_EQ(found.back(), disk + "/Music/Live/b.mp3");
  if (inner) ::umount2((disk + "/Music/inner").c_str(), MNT_DETACH);
  ::umount2(disk.c_str(), MNT_DETACH);
}

TEST_F(FolderScanTest, ProperCaseWorksOnTheCutPathOfAStick) {
  const std::string stick = dir / "usb STICK";
  test::VfatMount vfat(stick);
  if (!vfat.Mounted()) GTEST_SKIP() << "no FAT file system can be mounted here";
  test::WriteFile(stick + "/MUSIC/back in sine/SONG one.mp3", "x");
  options.ProperCase = true;
  options.PathMode = TPathMode::pmCut;
  Search(stick);
  ASSERT_EQ(Found().size(), 1u);
  EXPECT_EQ(Found()[0].Listed, stick + "/Music/Back In Sine/Song One.mp3");
  EXPECT_EQ(Found()[0].FoundPath, stick + "/MUSIC/back in sine/SONG one.mp3");
  TMediumCut medium;
  EXPECT_EQ(medium.Of(Found()[0].Listed, Found()[0].FoundPath), "/Music/Back In Sine/Song One.mp3");
}
#endif

TEST_F(FolderScanTest, LinkLoopsAreWalkedOnce) {
#ifdef _WIN32
  GTEST_SKIP() << "needs symbolic links to folders, which a Windows test cannot make";
#else
  test::WriteFile(dir / "a/1.mp3", "");
  ASSERT_EQ(::symlink(dir.Path().c_str(), (dir / "a/loop").c_str()), 0);
  ASSERT_EQ(::symlink((dir / "a").c_str(), (dir / "b").c_str()), 0);
  Search(dir.Path());
  // "b" leads into "a" from the root, which is not a loop; "loop" is.
  EXPECT_EQ(Listed(), (std::vector<std::string>{"/a/1.mp3", "/b/1.mp3"}));
#endif
}

#ifndef _WIN32
// A regular file the listing shows as such is opened later without another
// look at its type; a link never is.
TEST_F(FolderScanTest, OnlyRegularFilesAreMarkedAsListedPlain) {
  test::WriteFile(dir / "a.mp3", "");
  ASSERT_EQ(::symlink((dir / "a.mp3").c_str(), (dir / "b.mp3").c_str()), 0);
  Search(dir.Path());
  ASSERT_EQ(Listed(), (std::vector<std::string>{"/a.mp3", "/b.mp3"}));
  EXPECT_TRUE(Found()[0].PlainFile);
  EXPECT_FALSE(Found()[1].PlainFile);
}
#endif

TEST_F(FolderScanTest, VanishingAndOddFoldersAreWalkedWithoutFault) {
  test::WriteFile(dir / "a/1.mp3", "");
  test::WriteFile(dir / "gone/2.mp3", "");
  test::WriteFile(dir / "\xFF\xFE bad name/3.mp3", "");
  events.OnIdle = [&] { std::filesystem::remove_all(dir / "gone"); };
  Search(dir.Path());
  EXPECT_EQ(Listed(), (std::vector<std::string>{"/a/1.mp3", "/\xFF\xFE bad name/3.mp3"}));
}

#ifndef _WIN32
// Windows: folder_scan_win32_test.cpp.
TEST_F(FolderScanTest, AVeryDeepChainEndsWithoutFault) {
  // Deeper than any path the system can open: the walk stops where listing fails.
  // In memory where there is a memory file system: deep trees are slow to remove on disk.
  const test::TempDir deep(std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp");
  int fd = ::open(deep.Path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  for (int depth = 0; depth < 3000; ++depth) {
    ASSERT_EQ(::mkdirat(fd, "d", 0755), 0);
    if (depth == 5) ::close(::openat(fd, "x.mp3", O_CREAT | O_WRONLY, 0644));
    const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY);
    ::close(fd);
    fd = next;
    ASSERT_GE(fd, 0);
  }
  ::close(fd);
  Search(deep.Path());
  EXPECT_EQ(Found().size(), 1u);
  EXPECT_FALSE(search.Active());
}
#endif

}  // namespace
}  // namespace ondrill
