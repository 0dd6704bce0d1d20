/*
 * Checks path splitting, trimming, containment, name comparison, proper casing and drive-letter
 * cutting. Each is checked in both path styles. Most tables are written with backslashes, and
 * Slashed derives the "/" form, which must give the same results with "/" in place of "\". Each
 * style treats only its own separator as special.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "platform/path_helpers.h"

namespace ondrill {
namespace {

// The backslash examples, and the same paths in the "/" style.
std::string Slashed(std::string s) {
  // Turns every backslash into "/"; nothing else changes.
  std::replace(s.begin(), s.end(), '\\', '/');
  return s;
}

// LastSeparator gives the length of the directory part. Example: "C:\Music\Rock\" is 14
// characters. FolderName gives "Playlist" when there is no folder or the folder name is one
// character: "a" does, "ab" does not.
TEST(PathHelpers, SplitTableInBothStyles) {
  const struct {
    const char* path;
    size_t last;
    const char* dir;
    const char* bare;
    const char* folder;
  } cases[] = {
      {"C:\\Music\\Rock\\song.mp3", 14, "C:\\Music\\Rock\\", "song.mp3", "Rock"},
      {"C:\\song.mp3", 3, "C:\\", "song.mp3", "Playlist"},
      {"\\Rock\\song.mp3", 6, "\\Rock\\", "song.mp3", "Rock"},
      {"\\a\\song.mp3", 3, "\\a\\", "song.mp3", "Playlist"},
      {"\\ab\\song.mp3", 4, "\\ab\\", "song.mp3", "ab"},
      {"\\\\srv\\share\\song.mp3", 12, "\\\\srv\\share\\", "song.mp3", "share"},
      {"song.mp3", 0, "", "song.mp3", "Playlist"},
      {"C:\\Music\\", 9, "C:\\Music\\", "", "Music"},
      {"abc\\x.mp3", 4, "abc\\", "x.mp3", "abc"},
      {"", 0, "", "", "Playlist"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LastSeparator(c.path, PathStyle::Backslash), c.last) << c.path;
    EXPECT_EQ(DirectoryPart(c.path, PathStyle::Backslash), c.dir) << c.path;
    EXPECT_EQ(BareFileName(c.path, PathStyle::Backslash), c.bare) << c.path;
    EXPECT_EQ(FolderName(c.path, PathStyle::Backslash), c.folder) << c.path;

    const std::string p = Slashed(c.path);
    EXPECT_EQ(LastSeparator(p, PathStyle::Slash), c.last) << p;
    EXPECT_EQ(DirectoryPart(p, PathStyle::Slash), Slashed(c.dir)) << p;
    EXPECT_EQ(BareFileName(p, PathStyle::Slash), c.bare) << p;
    EXPECT_EQ(FolderName(p, PathStyle::Slash), c.folder) << p;
    // The other style's separator is an ordinary character.
    EXPECT_EQ(BareFileName(c.path, PathStyle::Slash), c.path);
  }
  EXPECT_EQ(FolderName("/music/rock/a.mp3", PathStyle::Slash), "rock");
  EXPECT_EQ(FolderName("/x/a.mp3", PathStyle::Slash), "Playlist");
}

// Trailing separators go, but a root stays, so "//" becomes "/". In backslash style "/" is no
// separator and stays.
TEST(PathHelpers, WithoutTrailingSeparators) {
  for (const auto& [path, expected] : std::initializer_list<std::pair<const char*, const char*>>{
           {"/music//", "/music"}, {"/music", "/music"}, {"/", "/"}, {"//", "/"}, {"", ""}}) {
    EXPECT_EQ(WithoutTrailingSeparators(path, PathStyle::Slash), expected) << path;
  }
  EXPECT_EQ(WithoutTrailingSeparators("C:\\Music\\", PathStyle::Backslash), "C:\\Music");
  EXPECT_EQ(WithoutTrailingSeparators("/music/", PathStyle::Backslash), "/music/");
}

// Drops the last name and any separators before it, keeping a "/" root. A drive path keeps "C:",
// and a bare name gives "".
TEST(PathHelpers, FolderPath) {
  for (const auto& [path, expected] : std::initializer_list<std::pair<const char*, const char*>>{
           {"/music/rock/a.mp3", "/music/rock"},
           {"/music//a.mp3", "/music"},
           {"/a.mp3", "/"},
           {"/music/rock", "/music"},
           {"a.mp3", ""}}) {
    EXPECT_EQ(FolderPath(path, PathStyle::Slash), expected) << path;
  }
  EXPECT_EQ(FolderPath("C:\\Music\\a.mp3", PathStyle::Backslash), "C:\\Music");
  EXPECT_EQ(FolderPath("C:\\a.mp3", PathStyle::Backslash), "C:");
}

// Containment compares whole names: "/music/rocksteady" is not within "/music/rock". In backslash
// style, "/" does not split names.
TEST(PathHelpers, IsWithinGoesNameByName) {
  for (const auto& [path, folder, within] :
       std::initializer_list<std::tuple<const char*, const char*, bool>>{
           {"/music/rock", "/music/rock", true},
           {"/music/rock/live", "/music/rock", true},
           {"/music/rocksteady", "/music/rock", false},
           {"/music", "/music/rock", false},
           {"/other/rock", "/music", false}}) {
    EXPECT_EQ(IsWithin(path, folder, PathStyle::Slash), within) << path << " " << folder;
  }
  EXPECT_TRUE(IsWithin("C:\\Music\\Rock", "C:\\Music", PathStyle::Backslash));
  EXPECT_FALSE(IsWithin("C:\\Music/Rock", "C:\\Music", PathStyle::Backslash));
}

// Backslash style folds ASCII case, while "/" style compares bytes. FileNameKey must group names
// exactly as SameFileName does.
TEST(PathHelpers, NamesCompareAsTheStylesFileSystemsLookThemUp) {
  const struct {
    const char* a;
    const char* b;
    bool sameBackslash;
    bool sameSlash;
  } cases[] = {
      {"Rock", "Rock", true, true},
      {"Rock", "rOCK", true, false},
      {"Rock", "Rock ", false, false},
      // Only ASCII letters fold: the bytes of other letters stay as they are.
      {"\xC3\x84", "\xC3\xA4", false, false},
      {"a.MP3", "A.mp3", true, false},
      {"", "", true, true},
  };
  for (const auto& c : cases) {
    for (const auto& [style, same] : {std::pair{PathStyle::Backslash, c.sameBackslash},
                                      std::pair{PathStyle::Slash, c.sameSlash}}) {
      EXPECT_EQ(SameFileName(c.a, c.b, style), same) << c.a << " " << c.b;
      EXPECT_EQ(FileNameKey(c.a, style) == FileNameKey(c.b, style), same) << c.a << " " << c.b;
    }
  }
}

// Words begin only after a separator or a space. '-', '_', '(', '.' and ':' do not start a word,
// so "(LIVE)" becomes "(live)" and extensions are lowered. A non-ASCII first byte is kept as it
// is, while the rest of its word is still lowered.
TEST(PathHelpers, MakeProperCase) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"C:\\MUSIC\\my song.MP3", "C:\\Music\\My Song.mp3"},
      {"d:\\rock\\ac-dc_back in black (LIVE).mp3", "D:\\Rock\\Ac-dc_back In Black (live).mp3"},
      {"", ""},
      {"\xC4"
       "BC DEF",
       "\xC4"
       "bc Def"},
      {"a\\\\b", "A\\\\B"},
      {"x.y:z", "X.y:z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MakeProperCase(c.in, PathStyle::Backslash), c.out) << c.in;
    EXPECT_EQ(MakeProperCase(Slashed(c.in), PathStyle::Slash), Slashed(c.out)) << c.in;
  }
  EXPECT_EQ(MakeProperCase("/MUSIC/a b.MP3", PathStyle::Slash), "/Music/A B.mp3");
  EXPECT_EQ(MakeProperCase("a\\b", PathStyle::Slash), "A\\b");
}

// A drive "C:" is cut, and a UNC path is kept. "ab:c" loses its first two characters, not
// everything up to the colon. The long case shows the result capped at 400 characters.
TEST(PathHelpers, CutDriveLetter) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"C:\\Music\\a.mp3", "\\Music\\a.mp3"},
      {"\\\\server\\share\\a.mp3", "\\\\server\\share\\a.mp3"},
      {"C:", ""},
      {"ab:c", ":c"},
      {"", ""},
      {"C:\\" + std::string(500, 'x'), "\\" + std::string(399, 'x')},
  };
  for (const auto& c : cases) EXPECT_EQ(CutDriveLetter(c.in, PathStyle::Backslash), c.out) << c.in;
  // "/" paths have no drive letter to cut.
  EXPECT_EQ(CutDriveLetter("/mnt/c:/a.mp3", PathStyle::Slash), "/mnt/c:/a.mp3");
}

}  // namespace
}  // namespace ondrill
