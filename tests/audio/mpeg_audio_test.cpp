/*
 * Checks the MPEG audio analyser against bytes built in memory, and against files in a temporary
 * directory for the reuse and large-file cases. Header cases call the free mpeg:: decoding
 * functions directly. The rest go through Analyse, which wraps the bytes in a FileBytes and calls
 * ReadFrom, then inspect the public fields and Duration(). Inputs come from the Frames, Id3v2Tag
 * and Id3v1Tag helpers, and With overwrites chosen offsets to plant markers, headers or encoder
 * names. Each expected duration is worked out either from a byte count at 128 kbit/s or from a
 * frame count, so a case shows which of the two rules the analyser used.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "audio/mpeg_audio.h"
#include "audio_files.h"
#include "platform/file_bytes.h"
#include "support/temp_dir.h"

namespace ondrill {
namespace {

using test::Bytes;
using test::Frames;
using test::kCbrHeader;

// Keeps ReadFrom's return value beside the analyser so a case can check both the result and the
// fields it filled in.
struct Analysis {
  bool result = false;
  TMPEGaudio mpeg;
};

// The whole file lives in memory here; ReadFromFile is used only where a real path matters.
Analysis Analyse(const std::string& bytes) {
  FileBytes file = FileBytes::FromMemory(bytes);
  Analysis out;
  out.result = out.mpeg.ReadFrom(file);
  return out;
}

// Puts `text` at `pos` of `bytes`.
std::string With(std::string bytes, size_t pos, const std::string& text) {
  // Passing text.size() as the count overwrites instead of inserting, so the size and every later
  // offset stay put as long as the text fits before the end.
  bytes.replace(pos, text.size(), text);
  return bytes;
}

// Takes ints so the tables can be written as hex literals; each value is narrowed to its low eight
// bits.
std::array<uint8_t, 4> Header(int b0, int b1, int b2, int b3) {
  return {static_cast<uint8_t>(b0), static_cast<uint8_t>(b1), static_cast<uint8_t>(b2),
          static_cast<uint8_t>(b3)};
}

TEST(MpegFrameHeader, DecodesLengthRatesAndVBROffsets) {
  struct Case {
    std::array<uint8_t, 4> header;
    int length, kbps, hz, vbrOffset;
  } cases[] = {
      {Header(0xFF, 0xFB, 0x90, 0x64), 417, 128, 44100, 36},   // MPEG 1 Layer III joint stereo
      {Header(0xFF, 0xFB, 0x92, 0x64), 418, 128, 44100, 36},   // padded
      {Header(0xFF, 0xFB, 0x90, 0xC4), 417, 128, 44100, 21},   // single channel
      {Header(0xFF, 0xF3, 0x80, 0x44), 208, 64, 22050, 21},    // MPEG 2 Layer III
      {Header(0xFF, 0xF3, 0x80, 0xC4), 208, 64, 22050, 13},    // MPEG 2 single channel
      {Header(0xFF, 0xE3, 0x28, 0xC4), 144, 16, 8000, 13},     // MPEG 2.5 Layer III
      {Header(0xFF, 0xFF, 0x10, 0x00), 34, 32, 44100, 36},     // MPEG 1 Layer I
      {Header(0xFF, 0xFF, 0x12, 0x00), 38, 32, 44100, 36},     // Layer I pads 4 bytes
      {Header(0xFF, 0xFD, 0xE8, 0x00), 1728, 384, 32000, 36},  // MPEG 1 Layer II
      {Header(0xFF, 0xE5, 0xEA, 0x00), 2881, 160, 8000, 21},   // longest frame there is
      {Header(0xFF, 0xF7, 0xE4, 0x00), 512, 256, 24000, 21},   // MPEG 2 Layer I
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.header));
    // ASSERT stops the whole test, not just this case, at the first header that is rejected.
    ASSERT_TRUE(mpeg::IsValidHeader(c.header));
    const FrameInfo frame = mpeg::DecodeHeader(c.header);
    EXPECT_EQ(mpeg::FrameLength(frame), c.length);
    EXPECT_EQ(mpeg::BitRateKbps(frame), c.kbps);
    EXPECT_EQ(mpeg::SampleRateHz(frame), c.hz);
    EXPECT_EQ(mpeg::VBRHeaderOffset(frame), c.vbrOffset);
  }
}

TEST(MpegFrameHeader, RejectsEachInvalidField) {
  // Each header changes one byte of the valid 0xFF 0xFB 0x90 0x64 used elsewhere, so each
  // rejection can come only from that field.
  const std::array<uint8_t, 4> invalid[] = {
      Header(0xFE, 0xFB, 0x90, 0x64),  // sync byte
      Header(0xFF, 0xDB, 0x90, 0x64),  // sync bits in byte 1
      Header(0xFF, 0xEB, 0x90, 0x64),  // reserved version
      Header(0xFF, 0xF9, 0x90, 0x64),  // reserved layer
      Header(0xFF, 0xFB, 0x00, 0x64),  // free bit rate
      Header(0xFF, 0xFB, 0xF0, 0x64),  // bad bit rate
      Header(0xFF, 0xFB, 0x9C, 0x64),  // reserved sample rate
      Header(0xFF, 0xFB, 0x90, 0x66),  // reserved emphasis
  };
  for (const auto& header : invalid) {
    EXPECT_FALSE(mpeg::IsValidHeader(header)) << testing::PrintToString(header);
  }
  // Fields the test leaves alone: protection, private bit, mode extension, emphasis 3.
  EXPECT_TRUE(mpeg::IsValidHeader(Header(0xFF, 0xFA, 0x91, 0x7F)));
}

// Frames(1'000'000) is a chain of 417-byte 128 kbit/s frames, so 62.5 s is 1,000,000 × 8 / 128000.
// With the ID3v2 tag the 2058 tag bytes are left out of the duration, while the 128 bytes of an
// ID3v1 tag are counted.
TEST(TMPEGaudio, ConstantBitRateDurationFromBytesAfterTheTag) {
  const std::string audio = Frames(1'000'000);
  struct Case {
    const char* name;
    std::string bytes;
    int32_t tagSize;
    double duration;
  } cases[] = {
      {"no tags", audio, 0, 62.5},
      {"2058-byte ID3v2 tag", test::Id3v2Tag(2058) + audio, 2058, 62.5},
      // The ID3v1 tag at the end is not subtracted.
      {"ID3v1 tag", audio + test::Id3v1Tag(), 0, 1'000'128 * 8 / 128.0 / 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Analysis a = Analyse(c.bytes);
    EXPECT_TRUE(a.result);
    EXPECT_EQ(a.mpeg.FileSize, static_cast<int64_t>(c.bytes.size()));
    EXPECT_EQ(a.mpeg.ID3v2Probe.TagSize, c.tagSize);
    ASSERT_TRUE(a.mpeg.FirstFrame.Present);
    // The offset stays 0 after a 2058-byte ID3v2 tag, so FirstFrame.Offset counts from where the
    // search began, after the tag.
    EXPECT_EQ(a.mpeg.FirstFrame.Offset, 0);
    EXPECT_EQ(a.mpeg.FirstFrame.Length, 417);
    EXPECT_EQ(a.mpeg.FirstFrame.HeaderBytes, Header(0xFF, 0xFB, 0x90, 0x64));
    EXPECT_EQ(a.mpeg.FirstFrame.VersionIndex, 3);
    EXPECT_EQ(a.mpeg.FirstFrame.LayerIndex, 1);
    EXPECT_EQ(a.mpeg.FirstFrame.BitRateIndex, 9);
    EXPECT_EQ(a.mpeg.FirstFrame.SampleRateIndex, 0);
    EXPECT_FALSE(a.mpeg.FirstFrame.Padded);
    EXPECT_EQ(a.mpeg.FirstFrame.ChannelMode, 1);
    EXPECT_FALSE(a.mpeg.VBRHeader.Present);
    EXPECT_EQ(a.mpeg.EncoderTag, "");
    EXPECT_DOUBLE_EQ(a.mpeg.Duration(), c.duration);
  }
}

// A frame count is turned into seconds as samples per frame over the rate: 144 × 8 = 1152 samples
// for MPEG 1 and 72 × 8 = 576 for MPEG 2, so 1000 frames at 44100 Hz last about 26.122 s. Without
// a recognised marker the duration falls back to cbr, which is 100,000 bytes at 128 kbit/s, or
// 6.25 s.
TEST(TMPEGaudio, VariableBitRateHeadersAtTheVersionAndChannelOffset) {
  const std::string mono = Bytes({0xFF, 0xFB, 0x90, 0xC4});
  const std::string mpeg2 = Bytes({0xFF, 0xF3, 0x80, 0x44});
  const std::string mpeg2Mono = Bytes({0xFF, 0xF3, 0x80, 0xC4});
  // The count is big-endian; countAt puts it 8 bytes after "Xing" and 14 after "VBRI".
  std::string count1000(4, '\0');
  test::PutBe32(count1000, 0, 1000);
  const double cbr = 100'000 * 8 / 128.0 / 1000;
  struct Case {
    const char* name;
    std::string header;
    size_t frameLength;
    size_t markerAt;
    std::string marker;
    size_t countAt;  // after the marker
    bool present;
    double duration;
  } cases[] = {
      {"Xing, 1000 frames", kCbrHeader, 417, 36, "Xing", 8, true, 144 * 1000 * 8 / 44100.0},
      {"Xing in a single-channel frame", mono, 417, 21, "Xing", 8, true, 144 * 1000 * 8 / 44100.0},
      {"Xing in MPEG 2", mpeg2, 208, 21, "Xing", 8, true, 72 * 1000 * 8 / 22050.0},
      {"Xing in MPEG 2 single channel", mpeg2Mono, 208, 13, "Xing", 8, true,
       72 * 1000 * 8 / 22050.0},
      {"VBRI at the single-channel offset", mono, 417, 21, "VBRI", 14, true,
       144 * 1000 * 8 / 44100.0},
      // Where encoders put it, 36 bytes in; single-channel frames are looked at 21 bytes in.
      {"VBRI past the single-channel offset", mono, 417, 36, "VBRI", 14, false, cbr},
      {"Info is no VBR marker", kCbrHeader, 417, 36, "Info", 8, false, cbr},
      {"lower-case marker", kCbrHeader, 417, 36, "xing", 8, false, cbr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = Frames(100'000, c.header, c.frameLength);
    // Both writes overwrite in place, so the frame chain stays whole apart from the marker and
    // count bytes.
    bytes = With(With(bytes, c.markerAt, c.marker), c.markerAt + c.countAt, count1000);
    const Analysis a = Analyse(bytes);
    EXPECT_TRUE(a.result);
    ASSERT_TRUE(a.mpeg.FirstFrame.Present);
    EXPECT_EQ(a.mpeg.FirstFrame.Length, c.frameLength);
    EXPECT_EQ(a.mpeg.VBRHeader.Present, c.present);
    if (c.present) {
      EXPECT_EQ(a.mpeg.VBRHeader.Marker, c.marker);
      EXPECT_EQ(a.mpeg.VBRHeader.FrameCount, 1000);
    }
    EXPECT_NEAR(a.mpeg.Duration(), c.duration, 1e-9);
  }
}

// The Xing frame and byte counts sit at 36 + 8 = 44 and 48, the quality byte at 36 + 119 and the
// vendor text right after it.
TEST(TMPEGaudio, XingFieldsAndZeroFrameCount) {
  std::string bytes = With(Frames(100'000), 36, "Xing");
  std::string counts(8, '\0');
  test::PutBe32(counts, 0, 1000);
  test::PutBe32(counts, 4, 123456);
  bytes = With(With(With(bytes, 44, counts), 36 + 119, "\x4B"), 36 + 120, "LAME3.99");
  Analysis a = Analyse(bytes);
  ASSERT_TRUE(a.mpeg.VBRHeader.Present);
  EXPECT_EQ(a.mpeg.VBRHeader.ByteCount, 123456);
  EXPECT_EQ(a.mpeg.VBRHeader.QualityByte, 0x4B);
  EXPECT_EQ(a.mpeg.VBRHeader.VendorText, "LAME3.99");
  // 1000 frames × 1152 / 44100 ≈ 26.122 s; the byte count of 123456 plays no part when a frame
  // count is present.
  EXPECT_NEAR(a.mpeg.Duration(), 26.122, 0.001);

  // A count of 0 falls back to the byte count and bit rate.
  a = Analyse(With(bytes, 44, std::string(4, '\0')));
  EXPECT_TRUE(a.mpeg.VBRHeader.Present);
  EXPECT_EQ(a.mpeg.VBRHeader.FrameCount, 0);
  // The fallback times the file's 100,000 bytes rather than the header's byte count: 100,000 × 8 /
  // 128000 = 6.25 s, where 123456 bytes would give about 7.72 s.
  EXPECT_DOUBLE_EQ(a.mpeg.Duration(), 6.25);

  // So does a count that reads as negative.
  a = Analyse(With(bytes, 44, Bytes({0x80, 0, 0, 1})));
  // 0x80000001 read as a signed 32-bit count is negative, and a negative count is handled like a
  // count of 0.
  EXPECT_LT(a.mpeg.VBRHeader.FrameCount, 0);
  EXPECT_DOUBLE_EQ(a.mpeg.Duration(), 6.25);
}

// A header becomes the first frame only when another valid header sits exactly one frame length
// after it.
TEST(TMPEGaudio, FirstFrameNeedsAValidFollowerOfAnyKind) {
  // A lone header at 0 whose follower at 417 is not a header; frames from 600 on.
  std::string bytes = With(std::string(600, '\0'), 0, kCbrHeader) + Frames(100'000);
  Analysis a = Analyse(bytes);
  ASSERT_TRUE(a.mpeg.FirstFrame.Present);
  EXPECT_EQ(a.mpeg.FirstFrame.Offset, 600);
  // 6.25 s is the 100,000 bytes from offset 600 on; the 600 bytes before the first frame are not
  // timed.
  EXPECT_DOUBLE_EQ(a.mpeg.Duration(), 6.25);

  // A follower of another version, layer and rate still confirms.
  bytes = With(With(std::string(100'000, '\0'), 0, kCbrHeader), 417, Bytes({0xFF, 0xF5, 0xE8, 0}));
  a = Analyse(bytes);
  ASSERT_TRUE(a.mpeg.FirstFrame.Present);
  EXPECT_EQ(a.mpeg.FirstFrame.Offset, 0);
  EXPECT_DOUBLE_EQ(a.mpeg.Duration(), 6.25);

  // Valid headers that never chain: nothing.
  bytes = std::string(100'000, '\0');
  // With headers every 500 bytes, each follower would be at +417, which is a zero byte, so no
  // chain forms. The read still succeeds but FileSize stays 0.
  for (size_t pos = 0; pos < bytes.size(); pos += 500) bytes = With(bytes, pos, kCbrHeader);
  a = Analyse(bytes);
  EXPECT_TRUE(a.result);
  EXPECT_FALSE(a.mpeg.FirstFrame.Present);
  EXPECT_EQ(a.mpeg.FileSize, 0);
  EXPECT_EQ(a.mpeg.Duration(), 0);
}

TEST(TMPEGaudio, FrameSearchCoversPositions0To1729ThenTheMiddleBlock) {
  // Found at the last position of block A.
  Analysis a = Analyse(std::string(1729, '\0') + Frames(100'000));
  ASSERT_TRUE(a.mpeg.FirstFrame.Present);
  EXPECT_EQ(a.mpeg.FirstFrame.Offset, 1729);

  // One byte later it is found only in block B, at half the file size, and
  // its offset counts from there.
  const std::string late = std::string(1730, '\0') + Frames(100'000);
  a = Analyse(late);
  ASSERT_TRUE(a.mpeg.FirstFrame.Present);
  const size_t blockB = late.size() / 2;
  // Block B starts at 101,730 / 2 = 50,865, which is 49,135 bytes into the frames. Since 49,135
  // mod 417 = 346, the next frame boundary lies 417 − 346 = 71 bytes into block B. The outer mod
  // turns a block that starts exactly on a boundary into 0.
  const size_t inB = (417 - (blockB - 1730) % 417) % 417;
  EXPECT_EQ(a.mpeg.FirstFrame.Offset, static_cast<int32_t>(inB));
  // The duration takes the file size less that in-block offset: (101,730 − 71) × 8 / 128000.
  EXPECT_DOUBLE_EQ(a.mpeg.Duration(), double(late.size() - inB) * 8 / 128 / 1000);

  // Block B is read only after a full block A.
  a = Analyse(std::string(1730, '\0') + Frames(1250));
  EXPECT_TRUE(a.result);
  EXPECT_FALSE(a.mpeg.FirstFrame.Present);
  EXPECT_EQ(a.mpeg.Duration(), 0);
}

TEST(TMPEGaudio, ShortBlockBSeesNoStaleBytesOfBlockA) {
  // Block A (bytes 10 to 3467) holds no frame. Block B starts at 2495 and gets
  // only 2505 bytes; a header at B position 1000 would be "confirmed" 1728
  // bytes on by what block A left at buffer position 2728 (file byte 2738).
  std::string bytes = Bytes({'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0}) + std::string(4990, '\0');
  bytes = With(bytes, 2738, kCbrHeader);
  // This header is at 2495 + 1000, B position 1000. Its real follower would be at 3495 + 1728 =
  // 5223, past the 5000-byte file, and 1000 + 1728 = 2728 is the buffer position left over from
  // block A.
  bytes = With(bytes, 3495, Bytes({0xFF, 0xFD, 0xE8, 0x00}));  // 1728-byte Layer II frame
  const Analysis a = Analyse(bytes);
  EXPECT_TRUE(a.result);
  EXPECT_FALSE(a.mpeg.FirstFrame.Present);
  EXPECT_EQ(a.mpeg.Duration(), 0);
}

// Files shorter than the end block still yield the first frame and a byte-based duration, but
// ReadFrom returns false.
TEST(TMPEGaudio, ShortFilesKeepTheFrameButFailTheEndBlock) {
  struct Case {
    const char* name;
    std::string bytes;
    double duration;
  } cases[] = {
      {"3000 bytes", Frames(3000), 3000 * 8 / 128.0 / 1000},
      {"3528 bytes with an ID3v1 tag", Frames(3400) + test::Id3v1Tag(), 3528 * 8 / 128.0 / 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Analysis a = Analyse(c.bytes);
    EXPECT_FALSE(a.result);
    EXPECT_TRUE(a.mpeg.FirstFrame.Present);
    EXPECT_EQ(a.mpeg.EncoderTag, "");
    EXPECT_DOUBLE_EQ(a.mpeg.Duration(), c.duration);
  }
  // Just long enough for the end block.
  EXPECT_TRUE(Analyse(Frames(3458)).result);
  EXPECT_TRUE(Analyse(Frames(3458) + test::Id3v1Tag()).result);
}

// The declared tag size exceeds the 100,010-byte file, so TagSize is set to 0 and the search
// starts at byte 0. TagFound stays true, and the frames are found right after the 10 header bytes.
TEST(TMPEGaudio, DeclaredTagSizePastTheEndSearchesFromTheStart) {
  const std::string bytes = Bytes({'I', 'D', '3', 3, 0, 0, 0, 0x7A, 0, 0}) + Frames(100'000);
  const Analysis a = Analyse(bytes);
  EXPECT_TRUE(a.result);
  EXPECT_TRUE(a.mpeg.ID3v2Probe.TagFound);
  EXPECT_EQ(a.mpeg.ID3v2Probe.TagSize, 0);
  EXPECT_EQ(a.mpeg.FirstFrame.Offset, 10);
  EXPECT_DOUBLE_EQ(a.mpeg.Duration(), 6.25);
}

TEST(TMPEGaudio, EncoderSignatureWithinTwoFrameLengthsOfTheEndBlockEnd) {
  const std::string withTag = Frames(100'000) + test::Id3v1Tag();
  // The end block is the 3458 bytes just before the 128-byte ID3v1 tag, 3586 bytes from the end.
  const size_t endBlock = withTag.size() - 3586;
  const std::string bare = Frames(100'000);
  // Block position 2616 is 842 = 2 × 417 + 8 bytes before the block's end, the earliest place an
  // eight-byte signature is found; 2615 is one byte too early. A signature inside the tag or in
  // lower case is missed. The one nearest the end wins, and GOGO is taken as its four letters
  // alone.
  struct Case {
    const char* name;
    std::string bytes;
    std::string expected;
  } cases[] = {
      {"at block position 2616", With(withTag, endBlock + 2616, "LAME3.93"), "LAME3.93"},
      {"at block position 2615", With(withTag, endBlock + 2615, "LAME3.93"), ""},
      {"right before the ID3v1 tag", With(withTag, withTag.size() - 136, "LAME3.93"), "LAME3.93"},
      {"in the ID3v1 tag", With(withTag, withTag.size() - 120, "LAME3.93"), ""},
      {"last bytes without a tag", With(bare, bare.size() - 8, "LAME3.93"), "LAME3.93"},
      {"the latest one wins", With(With(bare, 99'500, "LAME3.90"), 99'700, "LAME3.99"), "LAME3.99"},
      {"GOGO", With(bare, 99'500, "GOGO-ish"), "GOGO"},
      {"the nearer of two names", With(With(bare, 99'500, "LAME3.90"), 99'700, "GOGO"), "GOGO"},
      {"lower case", With(bare, 99'500, "lame3.93"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Analysis a = Analyse(c.bytes);
    EXPECT_TRUE(a.result);
    EXPECT_EQ(a.mpeg.EncoderTag, c.expected);
  }
  // Variable bit rate files are not searched.
  const Analysis a = Analyse(With(With(bare, 36, "Xing"), bare.size() - 8, "LAME3.93"));
  EXPECT_EQ(a.mpeg.EncoderTag, "");
}

// Without a frame, the result is true from 128 bytes up and false for 127 bytes or fewer; either
// way FileSize and duration stay 0.
TEST(TMPEGaudio, UnreadableAndEmptyFilesGiveNoDuration) {
  test::TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;
    bool result;
  } cases[] = {
      {"4000 zero bytes", std::string(4000, '\0'), true},
      {"128 zero bytes", std::string(128, '\0'), true},
      {"127 bytes of frames", Frames(127), false},
      {"9 bytes", Frames(9), false},
      {"empty", "", false},
      {"all 0xFF", std::string(10'000, '\xFF'), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Analysis a = Analyse(c.bytes);
    EXPECT_EQ(a.result, c.result);
    EXPECT_FALSE(a.mpeg.FirstFrame.Present);
    EXPECT_EQ(a.mpeg.FileSize, 0);
    EXPECT_EQ(a.mpeg.Duration(), 0);
  }
  // A reused analyser forgets the previous file when the next cannot be read.
  test::WriteFile(dir / "a.mp3", Frames(100'000) + test::Id3v1Tag());
  TMPEGaudio mpeg;
  ASSERT_TRUE(mpeg.ReadFromFile(dir / "a.mp3"));
  ASSERT_GT(mpeg.Duration(), 0);
  // The missing file cannot be opened and the directory cannot be read as a file. Both reads fail
  // and clear every field the first read set.
  for (const std::string& path : {dir / "missing.mp3", dir.Path()}) {
    EXPECT_FALSE(mpeg.ReadFromFile(path));
    EXPECT_FALSE(mpeg.FirstFrame.Present);
    EXPECT_FALSE(mpeg.ID3v1Probe.TagFound);
    EXPECT_EQ(mpeg.FileSize, 0);
    EXPECT_EQ(mpeg.Duration(), 0);
  }
}

// resize_file pads the file with zero bytes up to 3 GiB, and the fstream writes then put a
// signature and an ID3v1 tag at the very end.
TEST(TMPEGaudio, MeasuresFilesOf2GiBAndMore) {
  test::TempDir dir;
  const std::string path = dir / "big.mp3";
  const int64_t size = int64_t{3} << 30;
  test::WriteFile(path, test::Id3v2Tag(2058) + Frames(8192));
  std::error_code error;
  std::filesystem::resize_file(path, static_cast<uintmax_t>(size), error);
  if (error) GTEST_SKIP() << "no sparse 3 GiB file here: " << error.message();
  {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(size - 136);
    file.write("LAME3.93", 8);
    file.write(test::Id3v1Tag().data(), 128);
  }
  TMPEGaudio mpeg;
  EXPECT_TRUE(mpeg.ReadFromFile(path));
  EXPECT_EQ(mpeg.FileSize, size);
  EXPECT_TRUE(mpeg.ID3v1Probe.TagFound);
  EXPECT_EQ(mpeg.EncoderTag, "LAME3.93");
  // Only the 2058-byte ID3v2 tag is subtracted, and FileSize must hold a size beyond what 32 bits
  // can.
  EXPECT_DOUBLE_EQ(mpeg.Duration(), double(size - 2058) * 8 / 128 / 1000);
}

}  // namespace
}  // namespace ondrill
