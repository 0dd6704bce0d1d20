/*
 * Checks the parsing of ID3v2 headers from their first ten bytes and of synchsafe numbers. It also
 * checks the ID3v1 block that FileBytes reads from the last 128 bytes of a file. Each test walks a
 * table of cases and reports the case name on failure.
 */
#include "platform/id3_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file_bytes.h"
#include "support/temp_dir.h"

namespace ondrill {
namespace {

// Narrows each int to a byte, so flag values such as 0xFF fit in the list.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> bytes;
  for (const int value : values) bytes.push_back(static_cast<uint8_t>(value));
  return bytes;
}

// Sizes use seven bits per byte: 00 00 02 01 is 2 × 128 + 1 = 257, and the tag ends after the ten
// header bytes at 267. Size() drops each top bit, so 0x80 gives 0, while SizeCountingTopBits gives
// 128. TagEnd follows Size(). The marker is case-sensitive, and nine bytes are too few.
TEST(Id3v2Header, FromTheFirstTenBytes) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool hasTag;
    uint32_t size;
    int64_t sizeCountingTopBits;
    int64_t tagEnd;
  } cases[] = {
      {"size 00 00 02 01", Bytes({'I', 'D', '3', 3, 0, 0, 0, 0, 2, 1}), true, 257, 257, 267},
      {"top bits set", Bytes({'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0x80}), true, 0, 128, 10},
      {"largest", Bytes({'I', 'D', '3', 4, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}), true, 0x0FFFFFFF,
       255LL * (128 * 128 * 128 + 128 * 128 + 128 + 1), 10 + 0x0FFFFFFF},
      {"longer input", Bytes({'I', 'D', '3', 3, 0, 0, 0, 0, 0, 5, 'x'}), true, 5, 5, 15},
      {"9 bytes", Bytes({'I', 'D', '3', 3, 0, 0, 0, 0, 0}), false, 0, 0, 0},
      {"lower-case marker", Bytes({'i', 'd', '3', 3, 0, 0, 0, 0, 0, 5}), false, 0, 0, 0},
      {"other marker", Bytes({'I', 'D', '4', 3, 0, 0, 0, 0, 0, 5}), false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const TId3v2Header header = TId3v2Header::FromBytes(c.bytes);
    EXPECT_EQ(header.HasTag, c.hasTag) << c.name;
    EXPECT_EQ(header.Size(), c.size) << c.name;
    EXPECT_EQ(header.SizeCountingTopBits(), c.sizeCountingTopBits) << c.name;
    EXPECT_EQ(header.TagEnd(), c.tagEnd) << c.name;
    if (!c.hasTag) {
      EXPECT_EQ(header.MajorVersion, 0) << c.name;
    }
  }
}

// Flag 0x40 alone sets only the extended header, and the 0xC0 case shows bit 7 is
// unsynchronisation. Under version 2.2, bit 6 never means an extended header. The low nibble sets
// nothing.
TEST(Id3v2Header, VersionAndFlags) {
  struct Case {
    const char* name;
    int major, flags;
    bool unsynchronised, extended, experimental, footer;
  } cases[] = {
      {"2.3 every flag", 3, 0xFF, true, true, true, true},
      {"2.4 extended header only", 4, 0x40, false, true, false, false},
      // Version 2.2 used bit 6 for compression.
      {"2.2 bit 6", 2, 0xC0, true, false, false, false},
      {"no flags", 3, 0x0F, false, false, false, false},
  };
  for (const Case& c : cases) {
    const TId3v2Header header =
        TId3v2Header::FromBytes(Bytes({'I', 'D', '3', c.major, 7, c.flags, 0, 0, 0, 0}));
    EXPECT_EQ(header.MajorVersion, c.major) << c.name;
    EXPECT_EQ(header.RevisionNumber, 7) << c.name;
    EXPECT_EQ(header.Unsynchronised(), c.unsynchronised) << c.name;
    EXPECT_EQ(header.HasExtendedHeader(), c.extended) << c.name;
    EXPECT_EQ(header.Experimental(), c.experimental) << c.name;
    EXPECT_EQ(header.HasFooter(), c.footer) << c.name;
  }
}

// Only the low seven bits of each byte count, so 80 80 81 gives 1. Five bytes carry 4 + 4 × 7 = 32
// bits, and an empty input gives 0.
TEST(Id3v2Header, SynchsafeNumbersOfUpToFiveBytes) {
  EXPECT_EQ(DecodeSynchsafe(Bytes({0x0F, 0x7F, 0x7F, 0x7F, 0x7F})), 0xFFFFFFFFu);
  EXPECT_EQ(DecodeSynchsafe(Bytes({0x80, 0x80, 0x81})), 1u);
  EXPECT_EQ(DecodeSynchsafe({}), 0u);
}

// Complete needs at least 128 bytes. IsTag needs "TAG", case-sensitive, at the start of exactly
// the last 128 bytes.
TEST(Id3v1Block, TheLast128BytesOfTheFile) {
  const std::string tag = "TAG" + std::string(125, 'x');
  struct Case {
    const char* name;
    std::string bytes;
    bool complete, isTag;
  } cases[] = {
      {"exactly a tag", tag, true, true},
      {"a tag at the end", std::string(5000, '\0') + tag, true, true},
      {"127 bytes", tag.substr(1), false, false},
      {"empty", "", false, false},
      {"lower-case marker", "tag" + tag.substr(3), true, false},
      {"a tag one byte before the end", tag + "x", true, false},
  };
  for (const Case& c : cases) {
    FileBytes bytes = FileBytes::FromMemory(c.bytes);
    const TId3v1Block block = TId3v1Block::ReadFrom(bytes);
    EXPECT_EQ(block.Complete, c.complete) << c.name;
    EXPECT_EQ(block.IsTag(), c.isTag) << c.name;
    if (c.complete) {
      EXPECT_EQ(std::string(block.Bytes.begin(), block.Bytes.end()),
                c.bytes.substr(c.bytes.size() - 128))
          << c.name;
    }
  }
  test::TempDir dir;
  // A file that failed to open gives an incomplete block.
  FileBytes missing(dir / "missing.mp3");
  EXPECT_FALSE(TId3v1Block::ReadFrom(missing).Complete);
}

}  // namespace
}  // namespace ondrill
