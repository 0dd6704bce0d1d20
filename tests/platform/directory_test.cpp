/*
 * Checks directory listing, wildcard matching, listing order, mount points, directory identity and
 * the working directory. On Linux the listing uses its own wildcard matcher, which folds ASCII
 * case. It also uses its own sort order and turns file kinds into attribute words. Tests that need
 * symlinks or /proc are built only off Windows.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>

#include "platform/directory.h"
#include "platform/error.h"
#include "platform/path_style.h"
#include "support/temp_dir.h"

namespace ondrill {
namespace {

// Marked maybe_unused because every test that uses it is left out on Windows.
[[maybe_unused]] std::vector<std::string> Names(const std::vector<DirEntry>& entries) {
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.Name);
  return names;
}

#ifndef _WIN32
// The Linux listing: its own wildcard matching, order and attribute words.
TEST(Wildcard, MatchesIgnoringAsciiCase) {
  // '*' may match nothing, so ".mp3" matches "*.mp3". "*.*" matches a name with no dot. '?' takes
  // exactly one character. Only ASCII letters fold, as the UTF-8 name with an upper-case extension
  // shows.
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {{"*.mp3", "a.mp3", true},
               {"*.mp3", "A.MP3", true},
               {"*.mp3", "a.mp3x", false},
               {"*.mp3", ".mp3", true},
               {"*.mp3", "mp3", false},
               {"*.*", "noext", true},
               {"*.*", ".", true},
               {"a?c", "abc", true},
               {"a?c", "ac", false},
               {"*a*b*", "xxaxxbxx", true},
               {"*.flac", "\xC3\xA9.FLAC", true},
               {"*.ogg", "song.ogg.bak", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
  }
}

// Letters compare as upper case: 'Z' sorts before '_' (0x5A < 0x5F), and "a0" before "A1". Equal
// folded names then compare by bytes, so "B" (0x42) comes before "b" (0x62). Bytes above 0x7F come
// last.
TEST(ListingOrder, FoldsAsciiLettersOnlyAndBreaksTiesByBytes) {
  std::vector<std::string> names = {"b", "B", "a", "_x", "\xC3\xA9", "A1", "a0", "Z"};
  std::sort(names.begin(), names.end(), ListingOrderLess);
  const std::vector<std::string> expected = {"a", "a0", "A1", "B", "b", "Z", "_x", "\xC3\xA9"};
  EXPECT_EQ(names, expected);

  // The listing itself gives a folder of those names in that order.
  test::TempDir dir;
  for (const std::string& name : names) test::WriteFile(dir / name, "");
  std::vector<std::string> listed = Names(ListDirectory(dir.Path() + "/", "*.*"));
  // "*.*" also matches "." and "..", which the listing returns.
  std::erase_if(listed, [](const std::string& name) { return name == "." || name == ".."; });
  EXPECT_EQ(listed, expected);
}

// Names starting with a dot get the hidden attribute. Regular files get archive, and a link to a
// folder is listed as a directory. The match ignores case, so "b.MP3" is included.
TEST(ListDirectory, GivesSortedEntriesWithAttributesAndSizes) {
  test::TempDir dir;
  test::WriteFile(dir / "b.MP3", "12345");
  test::WriteFile(dir / "a.mp3", "");
  test::WriteFile(dir / ".hidden.mp3", "1");
  test::MakeDirs(dir / "folder.mp3");
  test::MakeDirs(dir / ".hiddendir");
  ASSERT_EQ(::symlink((dir / "folder.mp3").c_str(), (dir / "link.mp3").c_str()), 0);

  const auto mp3 = ListDirectory(dir.Path() + "/", "*.mp3");
  ASSERT_EQ(Names(mp3),
            (std::vector<std::string>{".hidden.mp3", "a.mp3", "b.MP3", "folder.mp3", "link.mp3"}));
  EXPECT_EQ(mp3[0].Attributes, kAttrArchive | kAttrHidden);
  EXPECT_EQ(mp3[1].Attributes, kAttrArchive);
  EXPECT_EQ(mp3[2].Size, 5u);
  EXPECT_EQ(mp3[3].Attributes, kAttrDirectory);
  EXPECT_EQ(mp3[4].Attributes, kAttrDirectory);

  // Without sizes the attribute words are the same.
  const auto quick = ListDirectory(dir.Path() + "/", "*.mp3", /*withSizes=*/false);
  ASSERT_EQ(quick.size(), mp3.size());
  for (size_t i = 0; i < quick.size(); ++i) {
    EXPECT_EQ(quick[i].Attributes, mp3[i].Attributes) << quick[i].Name;
    EXPECT_EQ(quick[i].Size, 0u);
  }

  // Hidden folders and "." are not filtered out of the listing.
  const auto all = Names(ListDirectory(dir.Path() + "/", "*.*"));
  EXPECT_NE(std::find(all.begin(), all.end(), "."), all.end());
  EXPECT_NE(std::find(all.begin(), all.end(), ".hiddendir"), all.end());
}

#endif  // _WIN32

// A missing folder, and a path through a regular file, both give an empty list rather than an
// error.
TEST(ListDirectory, UnlistableFoldersGiveNothing) {
  test::TempDir dir;
  EXPECT_TRUE(ListDirectory(dir / "missing/", "*.*").empty());
  test::WriteFile(dir / "file", "x");
  EXPECT_TRUE(ListDirectory(dir / "file/", "*.*").empty());
}

#ifndef _WIN32
// Climbs parent folders while the device stays the same. /proc is its own mount, so "/proc/self/"
// stops there. Relative and missing paths give "".
TEST(MountPointOf, ClimbsWhileTheDeviceStaysTheSame) {
  EXPECT_EQ(MountPointOf("/"), "/");
  EXPECT_EQ(MountPointOf("/proc/self/"), "/proc");
  EXPECT_EQ(MountPointOf("/proc"), "/proc");
  EXPECT_EQ(MountPointOf("relative/folder"), "");
  EXPECT_EQ(MountPointOf("/no/such/folder"), "");
}
#endif

TEST(Directories, ExistenceIdentityAndWorkingDirectory) {
  test::TempDir dir;
  test::MakeDirs(dir / "sub");
  test::WriteFile(dir / "file", "x");
  EXPECT_TRUE(DirectoryExists(dir / "sub"));
  EXPECT_FALSE(DirectoryExists(dir / "file"));
  EXPECT_FALSE(DirectoryExists(dir / "none"));
  EXPECT_FALSE(DirectoryExists(""));
#ifndef _WIN32
  ASSERT_EQ(::symlink((dir / "sub").c_str(), (dir / "again").c_str()), 0);
  // Identity follows the link, so both names give the same folder.
  EXPECT_EQ(IdentityOfDirectory(dir / "sub"), IdentityOfDirectory(dir / "again"));
#endif
  EXPECT_TRUE(IdentityOfDirectory(dir / "sub"));
  EXPECT_NE(IdentityOfDirectory(dir / "sub"), IdentityOfDirectory(dir.Path()));
  // A regular file has no directory identity.
  EXPECT_FALSE(IdentityOfDirectory(dir / "file"));

  const std::string before = GetCurrentDir();
  SetCurrentDir(dir / "sub");
  const std::string inside = GetCurrentDir();
  EXPECT_EQ(inside.substr(inside.rfind(kHostSeparator) + 1), "sub");
  // Restores the working directory before the failing call, so a wrong failure cannot leave the
  // process elsewhere.
  SetCurrentDir(before);
  try {
    SetCurrentDir(dir / "none");
    FAIL();
  } catch (const OndrillError& e) {
#ifdef _WIN32
    const std::string reason = "";  // the system's text, checked in the Windows cases
#else
    const std::string reason = "No such file or directory";
#endif
    // rfind at position 0 tests that the message starts with this text. The failed change must
    // leave the working directory as it was.
    EXPECT_EQ(std::string(e.what()).rfind(
                  "Cannot change directory to \"" + (dir / "none") + "\". " + reason, 0),
              0u)
        << e.what();
  }
  EXPECT_EQ(GetCurrentDir(), before);
}

}  // namespace
}  // namespace ondrill
