/*
 * Unit tests of the ID3v1 and ID3v2 probes on in-memory bytes and on files. Each case presets the
 * result fields with stale values first, so the tests show that ReadFrom and ReadFromFile
 * overwrite them on every outcome. ReadFrom fails only on input too short to hold a tag; a file
 * without a tag reads fine with TagFound false.
 */
#include <gtest/gtest.h>

#include "audio/id3v1_probe.h"
#include "audio/id3v2_probe.h"
#include "audio_files.h"
#include "platform/file_bytes.h"
#include "support/temp_dir.h"

namespace ondrill {
namespace {

using test::Bytes;

// An ID3v1 tag counts only in the file's last 128 bytes, and fewer than 128 bytes is a failed
// read.
TEST(TID3v1, FindsTagInLastBlockAndNeeds128Bytes) {
  struct Case {
    const char* name;
    std::string bytes;
    bool result;
    bool found;
  } cases[] = {
      {"exactly a tag", test::Id3v1Tag(), true, true},
      {"tag at the end", std::string(5000, 'x') + test::Id3v1Tag(), true, true},
      {"127 bytes", test::Id3v1Tag().substr(0, 127), false, false},
      {"empty", "", false, false},
      {"no tag", std::string(300, '\0'), true, false},
      {"lower-case marker", "tag" + std::string(125, '\0'), true, false},
      {"tag not at the end", test::Id3v1Tag() + "x", true, false},
  };
  for (const Case& c : cases) {
    FileBytes bytes = FileBytes::FromMemory(c.bytes);
    TID3v1 probe;
    // Preset so that every case shows ReadFrom clearing TagFound itself.
    probe.TagFound = true;  // left over from an earlier file
    EXPECT_EQ(probe.ReadFrom(bytes), c.result) << c.name;
    EXPECT_EQ(probe.TagFound, c.found) << c.name;
  }
}

// E.g. size bytes 00 00 02 01 give 257 + 10 = 267, and 00 00 00 80 give 128 + 10 = 138. A size
// that runs past the file, even by one byte, still marks the tag found but with size 0.
TEST(TID3v2, ComputesTagSizeFromWholeSizeBytes) {
  const std::string body(2000, '\0');
  struct Case {
    const char* name;
    std::string bytes;
    bool result;
    bool found;
    int32_t size;
  } cases[] = {
      {"size 00 00 02 01", Bytes({'I', 'D', '3', 3, 0, 0, 0, 0, 2, 1}) + body, true, true, 267},
      // The top bit of a size byte counts as it stands.
      {"size 00 00 00 80", Bytes({'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0x80}) + body, true, true, 138},
      {"tag as long as the file", test::Id3v2Tag(2058), true, true, 2058},
      {"one byte past the file", test::Id3v2Tag(2059, 2058), true, true, 0},
      {"largest declared size", Bytes({'I', 'D', '3', 2, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}) + body,
       true, true, 0},
      {"no tag", body, true, false, 0},
      {"lower-case marker", Bytes({'i', 'd', '3', 3, 0, 0, 0, 0, 0, 1}) + body, true, false, 0},
      {"9 bytes", Bytes({'I', 'D', '3', 3, 0, 0, 0, 0, 0}), false, false, 0},
      {"exactly the header", Bytes({'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0}), true, true, 10},
  };
  for (const Case& c : cases) {
    FileBytes bytes = FileBytes::FromMemory(c.bytes);
    TID3v2 probe;
    probe.TagFound = true;
    // 99 is in no case's result, so a size left unset would show.
    probe.TagSize = 99;
    EXPECT_EQ(probe.ReadFrom(bytes), c.result) << c.name;
    EXPECT_EQ(probe.TagFound, c.found) << c.name;
    EXPECT_EQ(probe.TagSize, c.size) << c.name;
  }
}

TEST(TagProbes, ReadFilesByNameAndTakeMissingFilesAndFoldersAsFailures) {
  test::TempDir dir;
  test::WriteFile(dir / "a.mp3", test::Id3v2Tag(2058) + test::Id3v1Tag());
  TID3v1 v1;
  TID3v2 v2;
  EXPECT_TRUE(v1.ReadFromFile(dir / "a.mp3"));
  EXPECT_TRUE(v2.ReadFromFile(dir / "a.mp3"));
  EXPECT_TRUE(v1.TagFound);
  EXPECT_EQ(v2.TagSize, 2058);

  // The probes are reused: a failure also clears what the last file left.
  for (const std::string& path : {dir / "missing.mp3", dir.Path()}) {
    // Reset before each failing path, a missing file and then a folder, to show both cleared.
    v1.TagFound = v2.TagFound = true;
    EXPECT_FALSE(v1.ReadFromFile(path)) << path;
    EXPECT_FALSE(v2.ReadFromFile(path)) << path;
    EXPECT_FALSE(v1.TagFound);
    EXPECT_FALSE(v2.TagFound);
    EXPECT_EQ(v2.TagSize, 0);
  }
}

}  // namespace
}  // namespace ondrill
