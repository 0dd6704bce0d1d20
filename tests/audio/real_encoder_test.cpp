// Durations of files made at test time by real encoders (lame, oggenc), checked
// against the formulas applied to what the files hold and against the true
// length of the audio that went in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "audio/mpeg_audio.h"
#include "audio/ogg_vorbis.h"
#include "platform/code_page.h"
#include "support/temp_dir.h"

namespace ondrill {
namespace {

// The length in seconds of every input WAV, so each case's file holds kSeconds * rate frames, e.g.
// 3 * 44100 = 132300.
constexpr double kSeconds = 3;

// The shell's "command -v" exits with 0 only when the name resolves, so a missing tool gives false
// and the test can skip instead of failing.
bool HaveTool(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Output and errors are thrown away, so only the exit status counts, and true means it was 0.
bool RunQuietly(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

void PutLe(std::string& out, uint32_t value, int bytes) {
  // Writes the low byte first, keeping only the lowest `bytes` bytes; e.g. 16 over 2 bytes becomes
  // 0x10 0x00.
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
}

// A 16-bit PCM WAV file of a tone with a little noise, so that the encoders
// have something to spend bits on.
std::string ToneWav(uint32_t rate, uint16_t channels, uint32_t frames) {
  std::string out = "RIFF";
  // 16-bit samples take 2 bytes per channel; at 44100 Hz stereo for 132300 frames that is 529200
  // bytes, and the RIFF size written next is 36 more.
  const uint32_t dataSize = frames * channels * 2;
  PutLe(out, 36 + dataSize, 4);
  out += "WAVEfmt ";
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);
  PutLe(out, channels, 2);
  PutLe(out, rate, 4);
  PutLe(out, rate * channels * 2, 4);
  PutLe(out, channels * 2u, 2);
  PutLe(out, 16, 2);
  out += "data";
  PutLe(out, dataSize, 4);
  // A fixed seed, so every run writes the same samples.
  uint32_t noise = 12345;
  for (uint32_t i = 0; i < frames; ++i) {
    for (uint16_t c = 0; c < channels; ++c) {
      noise = noise * 1103515245u + 12345u;
      const double tone = std::sin(2 * 3.14159265358979 * (440.0 + 110 * c) * i / rate);
      // The tone spans ±9000 and the noise ±1000, so the sum stays within ±10000 and fits an int16
      // without wrapping.
      const double sample = 9000 * tone + static_cast<int>((noise >> 16) % 2001) - 1000;
      PutLe(out, static_cast<uint32_t>(static_cast<int16_t>(sample)), 2);
    }
  }
  return out;
}

uint32_t Be32(const std::string& bytes, size_t pos) {
  uint32_t value = 0;
  // Reads four bytes as one big-endian value; at() throws rather than reading past the end of the
  // file.
  for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes.at(pos + i));
  return value;
}

// Returns 0 for a file without an "ID3" marker; otherwise the 10-byte header plus the declared
// size.
size_t Id3v2Size(const std::string& bytes) {
  if (bytes.compare(0, 3, "ID3") != 0) return 0;
  size_t size = 10;
  // Size bytes 6 to 9 carry 7 bits each, with byte 9 lowest; e.g. 00 00 02 01 gives 2 * 128 + 1 +
  // 10 = 267. The top bit is not masked.
  for (size_t i = 6; i < 10; ++i) size += size_t{static_cast<uint8_t>(bytes[i])} << (7 * (9 - i));
  return size;
}

class RealEncoders : public testing::Test {
 protected:
  std::string Wav(uint32_t rate, uint16_t channels) {
    const std::string path =
        dir_ / ("in" + std::to_string(rate) + "_" + std::to_string(channels) + ".wav");
    // The name holds the rate and channels, so cases with equal inputs write the same file again.
    test::WriteFile(path, ToneWav(rate, channels, static_cast<uint32_t>(kSeconds * rate)));
    return path;
  }
  test::TempDir dir_;
};

TEST_F(RealEncoders, LameFilesMeasureByTheirHeaders) {
  if (!HaveTool("lame")) GTEST_SKIP() << "lame is not installed (scripts/install-deps)";
  struct Case {
    const char* name;
    uint32_t rate;
    uint16_t channels;
    const char* options;
    uint8_t version;  // 3 MPEG 1, 2 MPEG 2, 0 MPEG 2.5
    int kbps;         // constant bit rate, or 0 for a Xing header
  } cases[] = {
      {"cbr128", 44100, 2, "-b 128 --cbr --add-id3v2 --tt Title --ta Band", 3, 128},
      {"vbr_v2", 44100, 2, "-V2", 3, 0},
      {"vbr_22k", 22050, 2, "-V5 --resample 22.05", 2, 0},
      {"cbr_8k", 8000, 1, "-b 16 --cbr -m m --resample 8", 0, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string mp3 = dir_ / (std::string(c.name) + ".mp3");
    ASSERT_TRUE(RunQuietly(std::string("lame --quiet ") + c.options + " " +
                           Wav(c.rate, c.channels) + " " + mp3));
    const std::string bytes = test::ReadFile(mp3);
    const size_t tag = Id3v2Size(bytes);

    TMPEGaudio mpeg;
    EXPECT_TRUE(mpeg.ReadFromFile(mp3));
    ASSERT_TRUE(mpeg.FirstFrame.Present);
    // The offset is 0 even in the case with an ID3v2 tag, so it counts from the end of the tag, as
    // the marker position below also assumes.
    EXPECT_EQ(mpeg.FirstFrame.Offset, 0);
    EXPECT_EQ(mpeg.FirstFrame.VersionIndex, c.version);
    EXPECT_EQ(mpeg::SampleRateHz(mpeg.FirstFrame), static_cast<int>(c.rate));
    EXPECT_EQ(mpeg.ID3v2Probe.TagSize, static_cast<int32_t>(tag));

    double expected = 0;
    if (c.kbps > 0) {
      EXPECT_FALSE(mpeg.VBRHeader.Present);
      EXPECT_EQ(mpeg::BitRateKbps(mpeg.FirstFrame), c.kbps);
      // Bytes after the tag over the bit rate; e.g. 48000 bytes at 128 kbps give 384000 / 128 /
      // 1000 = 3.0 s.
      expected = double(bytes.size() - tag) * 8 / c.kbps / 1000;
    } else {
      const size_t marker = tag + static_cast<size_t>(mpeg::VBRHeaderOffset(mpeg.FirstFrame));
      ASSERT_EQ(bytes.substr(marker, 4), "Xing");
      ASSERT_TRUE(mpeg.VBRHeader.Present);
      // In the Xing header the frame count follows the marker and its four flag bytes, big-endian.
      const uint32_t frames = Be32(bytes, marker + 8);
      // MPEG 1 Layer III frames hold 1152 samples, MPEG 2 and 2.5 frames 576; e.g. 115 frames at
      // 22050 Hz give 576 * 115 / 22050 ≈ 3.004 s.
      const int samplesPerFrame = c.version == 3 ? 1152 : 576;
      expected = double(samplesPerFrame) * frames / c.rate;
    }
    // The reader must match the formula almost exactly, and the next check ties both to the real
    // input length.
    EXPECT_NEAR(mpeg.Duration(), expected, 1e-9);
    EXPECT_NEAR(mpeg.Duration(), kSeconds, 1.0);
  }
}

TEST_F(RealEncoders, OggencFilesMeasureByTheirLastGranule) {
  if (!HaveTool("oggenc")) GTEST_SKIP() << "oggenc is not installed (scripts/install-deps)";
  struct Case {
    const char* name;
    uint16_t channels;
  } cases[] = {{"stereo", 2}, {"mono", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string ogg = dir_ / (std::string(c.name) + ".ogg");
    ASSERT_TRUE(
        RunQuietly("oggenc -Q --utf8 -t 'Caf\xC3\xA9' -a Band -l Album -N 3/12 -d 2001 -o " + ogg +
                   " " + Wav(44100, c.channels)));
    const std::string bytes = test::ReadFile(ogg);
    // The last page's granule position holds the total samples per channel.
    const size_t lastPage = bytes.rfind("OggS");
    ASSERT_NE(lastPage, std::string::npos);
    uint64_t granule = 0;
    for (size_t i = 0; i < 8; ++i) {
      // The granule sits little-endian at bytes 6 to 13 of the page header.
      granule |= uint64_t{static_cast<uint8_t>(bytes.at(lastPage + 6 + i))} << (8 * i);
    }

    TOggVorbis reader;
    EXPECT_TRUE(reader.ReadFromFile(ogg));
    EXPECT_TRUE(reader.Valid);
    EXPECT_EQ(reader.Channels, c.channels);
    EXPECT_EQ(reader.SampleRate, 44100);
    EXPECT_GT(reader.NominalBitRate, 0);
    EXPECT_EQ(reader.Samples, granule);
    // The title went in as UTF-8 and is expected in the system code page.
    EXPECT_EQ(reader.Title, Utf16ToSystem(u"Caf\u00E9"));
    EXPECT_EQ(reader.Artist, "Band");
    EXPECT_EQ(reader.Album, "Album");
    EXPECT_EQ(reader.Track, 3);
    EXPECT_EQ(reader.Date, "2001");
    // rfind from position 0 is a prefix test on the vendor string.
    EXPECT_EQ(reader.Vendor.rfind("Xiph.Org libVorbis", 0), 0u) << reader.Vendor;
    // E.g. a granule of 132300 at 44100 Hz gives 3.0 s.
    EXPECT_NEAR(reader.Duration(), double(granule) / 44100, 1e-9);
    EXPECT_NEAR(reader.Duration(), kSeconds, 1.0);
  }
}

}  // namespace
}  // namespace ondrill
