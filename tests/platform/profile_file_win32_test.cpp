// The Windows build keeps its settings through the system's profile functions.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/directory.h"
#include "platform/profile_file.h"
#include "support/temp_dir.h"
#include "support/text_lines.h"

namespace ondrill {
namespace {

// Position of the first line equal to the given one, or lines.size() when there is none, so a
// missing line compares above every real index.
size_t IndexOf(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
}

// Reads through the system with "<missing>" as the default, so an absent key is told apart from an
// empty value; the length returned excludes the terminator.
std::string SystemRead(const std::string& path, const char* section, const char* key) {
  char buffer[4096];
  const DWORD length =
      ::GetPrivateProfileStringA(section, key, "<missing>", buffer, sizeof buffer, path.c_str());
  return std::string(buffer, length);
}

TEST(ProfileFileWin32, WhatTheSystemWritesReadsBackAndTheOtherWayRound) {
  test::TempDir dir;
  const std::string path = dir / "folderplaylist.ini";
  ASSERT_TRUE(::WritePrivateProfileStringA("Formats", "MP3", "1", path.c_str()));
  ASSERT_TRUE(::WritePrivateProfileStringA("extended", "start", "\"C:\\My Music\"", path.c_str()));
  ASSERT_TRUE(::WritePrivateProfileStringA("extended", "plspath", "D:\\Lists", path.c_str()));

  ProfileFile ini(path);
  EXPECT_EQ(ini.ReadString("formats", "mp3", "0"), "1");
  // The system wrote the value with its quotes; ProfileFile returns it without them and ignores
  // the case of section and key.
  EXPECT_EQ(ini.ReadString("EXTENDED", "Start", ""), "C:\\My Music");
  EXPECT_EQ(ini.ReadString("extended", "plspath", ""), "D:\\Lists");
  EXPECT_EQ(ini.ReadString("extended", "mode", "none"), "none");
  EXPECT_EQ(ini.ReadString("nosuch", "mp3", "fb"), "fb");

  ASSERT_TRUE(ini.WriteString("formats", "ogg", "1"));
  // A key spelled in another case must update the existing MP3 line, not add a second one, so the
  // system reads 0.
  ASSERT_TRUE(ini.WriteString("FORMATS", "mp3", "0"));
  ASSERT_TRUE(ini.WriteString("m3uorder", "first", "3"));
  EXPECT_EQ(SystemRead(path, "formats", "ogg"), "1");
  EXPECT_EQ(SystemRead(path, "formats", "MP3"), "0");
  EXPECT_EQ(SystemRead(path, "m3uorder", "first"), "3");
  // A key not written keeps its value through the rewrites.
  EXPECT_EQ(SystemRead(path, "extended", "plspath"), "D:\\Lists");
}

TEST(ProfileFileWin32, KeysAreUpdatedInPlaceAndAppendedToTheirSection) {
  test::TempDir dir;
  const std::string path = dir / "a.ini";
  test::WriteFile(path, "[one]\r\nkeep=me\r\nA=1\r\n\r\n[two]\r\nz=9\r\n");
  ProfileFile ini(path);
  ASSERT_TRUE(ini.WriteString("ONE", "a", "2"));
  ASSERT_TRUE(ini.WriteString("one", "b", "3"));
  ASSERT_TRUE(ini.WriteString("three", "c", "4"));
  const auto lines = test::SplitLines(test::ReadFile(path));
  // Either spelling of the rewritten key is accepted, and min takes whichever is found; a missing
  // one gives lines.size() and fails the next check.
  const size_t a = std::min(IndexOf(lines, "A=2"), IndexOf(lines, "a=2"));
  ASSERT_LT(a, lines.size());
  EXPECT_EQ(IndexOf(lines, "keep=me"), 1u);
  EXPECT_EQ(a, 2u);
  EXPECT_EQ(IndexOf(lines, "b=3"), 3u);
  EXPECT_LT(IndexOf(lines, "b=3"), IndexOf(lines, "[two]"));
  EXPECT_LT(IndexOf(lines, "z=9"), IndexOf(lines, "[three]"));
  // The new section goes after the last one, and its key on the very next line.
  EXPECT_EQ(IndexOf(lines, "[three]") + 1, IndexOf(lines, "c=4"));
  EXPECT_EQ(ProfileFile(path).ReadString("one", "a", ""), "2");
}

TEST(ProfileFileWin32, LongValuesAreCutAt2047Characters) {
  test::TempDir dir;
  test::WriteFile(dir / "a.ini", "[s]\r\nk=" + std::string(5000, 'v') + "\r\n");
  EXPECT_EQ(ProfileFile(dir / "a.ini").ReadString("s", "k", ""), std::string(2047, 'v'));
}

// A bare name would make the system look in the Windows folder.
TEST(ProfileFileWin32, ARelativeNameMeansTheWorkingDirectory) {
  // The working directory is shared by the whole process, so the results are kept in variables and
  // the old directory restored before any check.
  test::TempDir dir;
  const std::string before = GetCurrentDir();
  SetCurrentDir(dir.Path());
  ProfileFile ini("relative.ini");
  const bool written = ini.WriteString("s", "k", "v");
  const std::string read = ProfileFile("relative.ini").ReadString("s", "k", "");
  SetCurrentDir(before);
  EXPECT_TRUE(written);
  EXPECT_EQ(read, "v");
  // Path keeps the name as given, not a resolved full path.
  EXPECT_EQ(ini.Path(), "relative.ini");
  EXPECT_EQ(test::ReadFile(dir / "relative.ini"), "[s]\r\nk=v\r\n");
}

TEST(ProfileFileWin32, UnwritablePlacesFail) {
  test::TempDir dir;
  EXPECT_FALSE(ProfileFile(dir / "missing\\x.ini").WriteString("s", "k", "w"));
  test::MakeDirs(dir / "isdir.ini");
  EXPECT_FALSE(ProfileFile(dir / "isdir.ini").WriteString("s", "k", "w"));

  const std::string path = dir / "ro.ini";
  test::WriteFile(path, "[s]\r\nk=v\r\n");
  ASSERT_TRUE(::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
  // Some processes may write read-only files anyway; the test then skips instead of failing.
  if (!test::ReadOnlyHolds(path)) {
    GTEST_SKIP() << "this process may write read-only files (Wine run by root ignores them)";
  }
  EXPECT_FALSE(ProfileFile(path).WriteString("s", "k", "w"));
  // A refused write leaves the file's contents as they were.
  EXPECT_EQ(test::ReadFile(path), "[s]\r\nk=v\r\n");
}

}  // namespace
}  // namespace ondrill
