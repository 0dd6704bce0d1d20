// Play time of MPEG files whose bit rate varies without a Xing or VBRI header:
// the frame count over bytes and the analyser that drives it through a file.
#include "audio/mpeg_frame_count.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "audio/mpeg_audio.h"
#include "audio_files.h"
#include "support/temp_dir.h"

namespace ondrill {
namespace {

using test::Bytes;

// MPEG 1 Layer III, 44100 Hz, joint stereo, kbit/s by bit-rate index.
constexpr int kKbps[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
// An MPEG 1 Layer III frame holds 1152 samples, so this is the time one frame lasts at 44100 Hz,
// about 26.1 ms.
constexpr double kSecondsPerFrame = 1152.0 / 44100;

// Builds one unpadded frame whose length is 144 × kbit/s × 1000 / rate, truncated: index 9 (128
// kbit/s) at 44100 Hz gives 417 bytes. Sample-rate index 1 selects 48000 Hz, and the body is 0x55
// filler.
std::string Frame(int bitRateIndex, int sampleRateIndex = 0) {
  const int rate = sampleRateIndex == 1 ? 48000 : 44100;
  std::string out(static_cast<size_t>(144 * kKbps[bitRateIndex] * 1000 / rate), '\x55');
  // Byte 2 carries the bit-rate index in its top four bits and the sample-rate index in bits 2 and
  // 3.
  out.replace(0, 4, Bytes({0xFF, 0xFB, bitRateIndex << 4 | sampleRateIndex << 2, 0x64}));
  return out;
}

std::string FramesOf(const std::vector<int>& bitRateIndexes) {
  std::string out;
  for (int index : bitRateIndexes) out += Frame(index);
  return out;
}

// `count` frames cycling through a few bit rates.
std::string VbrFrames(size_t count) {
  // Indexes 9, 11, 5, 14 and 7 stand for 128, 192, 64, 320 and 96 kbit/s, so neighbouring frames
  // differ in length.
  static const int cycle[] = {9, 11, 5, 14, 9, 7};
  std::vector<int> indexes;
  for (size_t i = 0; i < count; ++i) indexes.push_back(cycle[i % 6]);
  return FramesOf(indexes);
}

// Frames are counted against this 128 kbit/s, 44100 Hz header, and one at another sample rate ends
// the chain.
mpeg::FrameRun Count(const std::string& bytes, size_t start = 0) {
  const FrameInfo first = mpeg::DecodeHeader({0xFF, 0xFB, 0x90, 0x64});
  return mpeg::CountFrames(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), start,
      first);
}

// Next is where counting stopped: after the last whole or cut frame, or at start when nothing was
// read. In the first case indexes 9, 11, 5, 9 give 417 + 626 + 208 + 417 bytes. Broken marks bytes
// that are not a header of the stream. Running out of bytes, even mid-header, is not broken, and a
// frame whose body is cut short still counts.
TEST(MpegFrameCount, CountsTheChainUntilTheBytesOrTheStreamEnd) {
  const std::string two = FramesOf({9, 11});
  struct Case {
    const char* name;
    std::string bytes;
    size_t start;
    int64_t frames;
    size_t next;
    bool broken;
    bool oneBitRate;
  } cases[] = {
      {"mixed rates", FramesOf({9, 11, 5, 9}), 0, 4, 417 + 626 + 208 + 417, false, false},
      {"one rate", FramesOf({9, 9, 9}), 0, 3, 3 * 417, false, true},
      {"from an offset", "xyz" + FramesOf({5, 5}), 3, 2, 3 + 2 * 208, false, true},
      {"garbage after two frames", two + std::string(100, '\0'), 0, 2, two.size(), true, false},
      {"another sample rate is not the stream", two + Frame(9, 1), 0, 2, two.size(), true, false},
      {"a header cut by the end", two + Bytes({0xFF, 0xFB}), 0, 2, two.size(), false, false},
      {"a body cut by the end", two + Frame(9).substr(0, 10), 0, 3, two.size() + 417, false, false},
      {"nothing at the start", std::string(10, '\0'), 0, 0, 0, true, true},
      {"start past the bytes", two, two.size() + 5, 0, two.size() + 5, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const mpeg::FrameRun run = Count(c.bytes, c.start);
    EXPECT_EQ(run.Frames, c.frames);
    EXPECT_EQ(run.Next, c.next);
    EXPECT_EQ(run.Broken, c.broken);
    EXPECT_EQ(run.OneBitRate, c.oneBitRate);
  }
}

// The duration is CountedFrames × 1152 / 44100. The late-change case needs all 1100 frames
// counted, so equal rates in the early blocks do not cut the count short. Garbage after 500 frames
// ends it at 500.
TEST(TMPEGaudio, VaryingBitRateWithoutAHeaderIsTimedByItsFrames) {
  // 2000 frames hold about 1 MB, several of the blocks the count reads.
  const std::string vbr = VbrFrames(2000);
  std::vector<int> lateChange(1000, 9);
  lateChange.insert(lateChange.end(), 100, 14);
  const std::string garbage = VbrFrames(500) + std::string(5000, '\x11') + VbrFrames(500);
  struct Case {
    const char* name;
    std::string bytes;
    int64_t frames;
  } cases[] = {
      {"plain", vbr, 2000},
      {"between ID3v2 and ID3v1 tags", test::Id3v2Tag(2058) + vbr + test::Id3v1Tag(), 2000},
      {"rates change only near the end", FramesOf(lateChange), 1100},
      {"garbage in the middle ends the count", garbage, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::WriteFile(dir / "a.mp3", c.bytes);
    TMPEGaudio mpeg;
    EXPECT_TRUE(mpeg.ReadFromFile(dir / "a.mp3"));
    EXPECT_FALSE(mpeg.VBRHeader.Present);
    EXPECT_EQ(mpeg.CountedFrames, c.frames);
    EXPECT_DOUBLE_EQ(mpeg.Duration(), double(c.frames) * kSecondsPerFrame);
  }
}

// With a Xing header or with one rate throughout, no frames are counted. The noise case times all
// 100 × 417 + 8000 bytes at 128 kbit/s, noise included.
TEST(TMPEGaudio, OneBitRateOrAVbrHeaderNeedsNoCount) {
  std::string xing = VbrFrames(300);
  xing.replace(36, 4, "Xing");
  test::PutBe32(xing, 36 + 8, 1000);
  // Frames of one rate in block A and no confirmed frame in the end block.
  const std::string cbrThenNoise = FramesOf(std::vector<int>(100, 9)) + std::string(8000, '\x11');
  struct Case {
    const char* name;
    std::string bytes;
    double duration;
  } cases[] = {
      {"Xing header", xing, 1000 * kSecondsPerFrame},
      {"one rate", FramesOf(std::vector<int>(300, 9)), 300 * 417 * 8 / 128.0 / 1000},
      {"one rate, then no frames", cbrThenNoise, cbrThenNoise.size() * 8 / 128.0 / 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::WriteFile(dir / "a.mp3", c.bytes);
    TMPEGaudio mpeg;
    EXPECT_TRUE(mpeg.ReadFromFile(dir / "a.mp3"));
    EXPECT_EQ(mpeg.CountedFrames, 0);
    EXPECT_DOUBLE_EQ(mpeg.Duration(), c.duration);
  }
}

}  // namespace
}  // namespace ondrill
