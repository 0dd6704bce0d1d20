#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "platform/profile_file.h"
#include "support/special_files.h"
#include "support/temp_dir.h"

namespace ondrill {
namespace {

TEST(ProfileFile, LooksUpSectionsAndKeysIgnoringCase) {
  test::TempDir dir;
  test::WriteFile(
      dir / "a.ini",
      "; comment\r\n[Formats]\r\nMP3 = 1 \r\n  wma=\"0\"  \n[extended]\nstart=  \"C:\\My Music\" \n"
      "mode=m3u\nmode=pls\n[formats]\nogg=1\n");
  ProfileFile ini(dir / "a.ini");
  EXPECT_EQ(ini.ReadString("formats", "mp3", "d"), "1");
  EXPECT_EQ(ini.ReadString("FORMATS", "Wma", "d"), "0");
  EXPECT_EQ(ini.ReadString("extended", "start", "d"), "C:\\My Music");
  EXPECT_EQ(ini.ReadString("extended", "mode", "d"), "m3u");  // the first of two wins
  EXPECT_EQ(ini.ReadString("formats", "ogg", "d"), "d");      // only the first section counts
  EXPECT_EQ(ini.ReadString("extended", "missing", "d"), "d");
  EXPECT_EQ(ini.ReadString("nosuch", "mp3", "d"), "d");
  EXPECT_EQ(ProfileFile(dir / "none.ini").ReadString("a", "b", "fb"), "fb");
}

TEST(ProfileFile, ValuesAreCutAt2047Characters) {
  test::TempDir dir;
  test::WriteFile(dir / "a.ini", "[s]\nk=" + std::string(5000, 'v') + "\n");
  EXPECT_EQ(ProfileFile(dir / "a.ini").ReadString("s", "k", ""), std::string(2047, 'v'));
}

#ifndef _WIN32
// The own implementation's exact layout; Windows: profile_file_win32_test.cpp.
TEST(ProfileFile, WritesUpdateInPlaceAppendToSectionAndAppendSection) {
  test::TempDir dir;
  const std::string path = dir / "a.ini";
  test::WriteFile(path, "[one]\nkeep=me\nA=1\n\n[two]\nz=9\n");
  ProfileFile ini(path);
  ASSERT_TRUE(ini.WriteString("ONE", "a", "2"));
  ASSERT_TRUE(ini.WriteString("one", "b", "3"));
  ASSERT_TRUE(ini.WriteString("three", "c", "4"));
  // Untouched lines keep their own ends; new and rewritten lines end with CR LF.
  EXPECT_EQ(test::ReadFile(path), "[one]\nkeep=me\na=2\nb=3\r\n\n[two]\nz=9\n[three]\r\nc=4\r\n");
  EXPECT_EQ(ProfileFile(path).ReadString("one", "A", ""), "2");
}

// A settings file that is no regular file is no settings file, and reading it
// never waits: a FIFO would wait for a writer, a device might never end.
TEST(ProfileFile, ANameThatIsNoRegularFileReadsAsNoFile) {
  test::TempDir dir;
  test::MakeFifo(dir / "fifo.ini");
  test::MakeSymlink("/dev/zero", dir / "zero.ini");
  test::MakeDirs(dir / "folder.ini");
  for (const char* name : {"fifo.ini", "zero.ini", "folder.ini"}) {
    EXPECT_EQ(ProfileFile(dir / name).ReadString("extended", "mode", "none"), "none") << name;
    EXPECT_FALSE(ProfileFile(dir / name).WriteString("extended", "mode", "m3u")) << name;
  }
}

#endif  // _WIN32

TEST(ProfileFile, CreatesAMissingFile) {
  test::TempDir dir;
  ProfileFile ini(dir / "new.ini");
  ASSERT_TRUE(ini.WriteString("m3uorder", "first", "0"));
  ASSERT_TRUE(ini.WriteString("m3uorder", "second", "5"));
  EXPECT_EQ(test::ReadFile(dir / "new.ini"), "[m3uorder]\r\nfirst=0\r\nsecond=5\r\n");
}

#ifndef _WIN32
TEST(ProfileFile, GarbageIsKeptAndReadAround) {
  test::TempDir dir;
  const std::string path = dir / "a.ini";
  std::string garbage("\0\x01\xFF[=]\n=x\n[\n", 12);
  test::WriteFile(path, garbage + "[s]\nk=v\n" + std::string(100000, 'q'));
  ProfileFile ini(path);
  EXPECT_EQ(ini.ReadString("s", "k", ""), "v");
  ASSERT_TRUE(ini.WriteString("s", "k", "w"));
  const std::string after = test::ReadFile(path);
  EXPECT_EQ(after.substr(0, 3), std::string("\0\x01\xFF", 3));
  EXPECT_NE(after.find(std::string(100000, 'q')), std::string::npos);
  EXPECT_EQ(ProfileFile(path).ReadString("s", "k", ""), "w");
}

TEST(ProfileFile, ReadOnlyFileOrFolderFailsAndKeepsTheFile) {
  test::TempDir dir;
  const std::string path = dir / "ro.ini";
  test::WriteFile(path, "[s]\nk=v\n");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  EXPECT_FALSE(ProfileFile(path).WriteString("s", "k", "w"));
  EXPECT_EQ(test::ReadFile(path), "[s]\nk=v\n");
  EXPECT_FALSE(ProfileFile(dir / "missing/x.ini").WriteString("s", "k", "w"));
  test::MakeDirs(dir / "isdir.ini");
  EXPECT_FALSE(ProfileFile(dir / "isdir.ini").WriteString("s", "k", "w"));
}

#endif  // _WIN32

}  // namespace
}  // namespace ondrill

namespace ondrill {
namespace {

// Found by fuzzing: "plspath=/" CR SPACE LF read "/" CR, which a rewrite turned into a
// line end, so the value changed on the way back.
TEST(ProfileFile, AValueEndingInACarriageReturnSurvivesARewrite) {
  test::TempDir dir;
  const std::string path = dir / "a.ini";
  test::WriteFile(path, test::ReadFile(std::string(ONDRILL_TEST_DATA) +
                                       "/platform/settings_value_ending_in_cr.ini"));
  ProfileFile ini(path);
  EXPECT_EQ(ini.ReadString("extended", "plspath", ""), "/");
  ASSERT_TRUE(ini.WriteString("extended", "plspath", ini.ReadString("extended", "plspath", "")));
  EXPECT_EQ(ProfileFile(path).ReadString("extended", "plspath", ""), "/");
  EXPECT_EQ(ProfileFile(path).ReadString("extended", "mode", ""), "pls");
}

}  // namespace
}  // namespace ondrill
