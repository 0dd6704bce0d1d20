/*
 * Tests the ID3v2 reading helpers. CopyRemovingUnsync drops the zero byte after each 0xFF while it
 * pulls data in chunks from a source function. TOdID3Stream is covered for its frame window, which
 * bounds text reads, its sync-safe numbers and its encoding rules, which choose how an encoding
 * byte is read for each tag version and forced setting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tags/id3_error.h"
#include "tags/id3_stream.h"
#include "tags/id3_tag_builder.h"

using namespace std::string_literals;

namespace ondrill {
namespace {

using test::Bytes;

// The source lambda hands out the next part of input, never more than asked, and returns 0 once
// everything has been read.
std::string RemoveUnsync(const std::string& input) {
  std::vector<uint8_t> out;
  size_t position = 0;
  CopyRemovingUnsync(
      [&](uint8_t* buffer, size_t count) {
        // The read is the smaller of the request and what is left: with 10 bytes left and 4096
        // asked for, it copies 10.
        const size_t got = std::min(count, input.size() - position);
        std::copy_n(input.begin() + static_cast<std::ptrdiff_t>(position), got, buffer);
        position += got;
        return got;
      },
      out, input.size());
  return std::string(out.begin(), out.end());
}

TEST(Unsynchronisation, DropsTheZeroAfterEveryFF) {
  struct Case {
    std::string input, expected;
  };
  // Only a zero right after 0xFF is dropped; in FF FF 00 41 the first FF keeps the second and the
  // zero after that one goes.
  const Case cases[] = {
      {Bytes({0xFF, 0x00, 0x00}), Bytes({0xFF, 0x00})},
      {Bytes({0xFF, 0x00, 0xFF, 0x00}), Bytes({0xFF, 0xFF})},
      {Bytes({0xFF, 0xE0, 0x00}), Bytes({0xFF, 0xE0, 0x00})},
      {Bytes({0x00, 0xFF}), Bytes({0x00, 0xFF})},
      {Bytes({0xFF, 0xFF, 0x00, 0x41}), Bytes({0xFF, 0xFF, 0x41})},
  };
  for (const Case& c : cases) EXPECT_EQ(RemoveUnsync(c.input), c.expected);
}

TEST(Unsynchronisation, CarriesThePrecedingFFAcrossTheChunkBoundary) {
  // K - 1 filler bytes, where K is kUnsyncChunkSize, put 0xFF last in the first chunk, so the zero
  // that opens the next chunk must still be dropped: K - 1 + 2 = K + 1 bytes remain.
  std::string input(kUnsyncChunkSize - 1, 'a');
  input += Bytes({0xFF, 0x00, 0x42});
  const std::string out = RemoveUnsync(input);
  ASSERT_EQ(out.size(), kUnsyncChunkSize + 1);
  EXPECT_EQ(out.substr(kUnsyncChunkSize - 1), Bytes({0xFF, 0x42}));
}

TEST(Unsynchronisation, ASourceThatRunsDryIsAnError) {
  std::vector<uint8_t> out;
  try {
    // A source that returns 0 before the 5 declared bytes have arrived makes the copy throw.
    CopyRemovingUnsync([](uint8_t*, size_t) { return size_t{0}; }, out, 5);
    FAIL();
  } catch (const EOdID3Error& error) {
    EXPECT_STREQ(error.what(), "Could not read data from stream");
  }
}

TOdID3Stream StreamOf(const std::string& bytes) {
  TOdID3Stream stream;
  stream.Bytes().assign(bytes.begin(), bytes.end());
  return stream;
}

TEST(ID3Stream, WindowsLimitTextReadsButNotPlainReads) {
  // The s suffix keeps the embedded zero, so the stream holds 11 bytes: a b c, a zero, then d to
  // j.
  TOdID3Stream stream = StreamOf("abc\0def"s + "ghij");
  stream.BeginReadFrame(2);
  EXPECT_TRUE(stream.CanRead(2));
  EXPECT_FALSE(stream.CanRead(3));
  // The window covers bytes 0 and 1, so the text stops at 2 even though no zero byte has come yet.
  EXPECT_EQ(stream.ReadNarrowText(), "ab");  // the window ends the text
  EXPECT_EQ(stream.RemainingInFrame(), 0);
  EXPECT_EQ(stream.ReadByte(), 'c');  // plain reads go on past it
  // -1 shows that the position is past the window's end, so CanRead fails even for zero bytes.
  EXPECT_EQ(stream.RemainingInFrame(), -1);
  EXPECT_FALSE(stream.CanRead(0));
  EXPECT_EQ(stream.ReadNarrowText(), "");
  stream.EndReadFrame();
  // EndReadFrame sets the position to the window's end, 0 + 2, so the plain read of 'c' no longer
  // counts.
  EXPECT_EQ(stream.Position(), 2);
  EXPECT_EQ(stream.ReadNarrowText(), "c");
  // The text ends at the zero byte at index 3, and that byte is consumed as well.
  EXPECT_EQ(stream.Position(), 4);  // past the zero byte
  EXPECT_EQ(stream.ReadUInt(4), 0x64656667u);
  // From index 8 only h, i and j remain, so the fourth byte is zero and nothing is left in the tag
  // afterwards.
  EXPECT_EQ(stream.ReadUInt(4), 0x68696A00u);  // the missing byte reads as zero
  EXPECT_EQ(stream.RemainingInTag(), 0);
}

TEST(ID3Stream, WindowMisuseIsAnError) {
  TOdID3Stream stream = StreamOf("abc");
  try {
    stream.EndReadFrame();
    FAIL();
  } catch (const EOdID3Error& error) {
    EXPECT_STREQ(error.what(), "Not reading frame");
  }
  stream.BeginReadFrame(1);
  try {
    stream.BeginReadFrame(1);
    FAIL();
  } catch (const EOdID3Error& error) {
    EXPECT_STREQ(error.what(), "Already reading/writing frame");
  }
}

TEST(ID3Stream, SyncSafeNumbersIgnoreTheTopBits) {
  TOdID3Stream stream = StreamOf(Bytes({0x7F, 0x7F, 0xFF, 0x7F, 0x01, 0x02}));
  // Each byte gives its low seven bits, so 0xFF counts as 0x7F: 0x7F<<21 | 0x7F<<14 | 0x7F<<7 |
  // 0x7F = 0x0FFFFFFF.
  EXPECT_EQ(stream.ReadSyncSafe(4), 0x0FFFFFFFu);
  EXPECT_EQ(stream.ReadUInt(2), 0x0102u);
}

TEST(ID3Stream, EncodingRules) {
  struct Case {
    TOdID3Version version;
    uint8_t forced;
    TOdID3Encoding source;
    TOdID3Encoding dest;
  };
  // forced 1 gives ISO 8859-1 in any version; with 0, v2.4 keeps UTF-8 but v2.3 reads UTF-8 as
  // UTF-16; forced 4 gives UTF-16 and forced 3 gives UTF-16BE.
  const Case cases[] = {
      {ive2_3, 1, ienUTF_16, ienISO_8859_1},   {ive2_4, 1, ienUTF_8, ienISO_8859_1},
      {ive2_3, 0, ienUTF_16, ienUTF_16},       {ive2_3, 0, ienUTF_8, ienUTF_16},
      {ive2_4, 0, ienUTF_8, ienUTF_8},         {ive2_2, 4, ienISO_8859_1, ienUTF_16},
      {ive2_4, 3, ienISO_8859_1, ienUTF_16BE},
  };
  for (const Case& c : cases) {
    TOdID3Stream stream = StreamOf(std::string(1, static_cast<char>(c.source)));
    stream.SetEncodingRules(c.version, c.forced);
    EXPECT_EQ(stream.ReadEncoding(), c.dest) << int(c.version) << " " << int(c.forced);
  }
  TOdID3Stream stream;
  try {
    // A version above 2.4 has no rules, and setting it throws.
    stream.SetEncodingRules(iveHigherThan2_4, 0);
    FAIL();
  } catch (const EOdID3Error& error) {
    EXPECT_STREQ(error.what(), "Unknown version");
  }
}

}  // namespace
}  // namespace ondrill
