// Play time of raw AAC files from their ADTS frame headers.
#include "audio/adts_frames.h"

#include <gtest/gtest.h>

#include "audio_files.h"
#include "support/temp_dir.h"

namespace ondrill {
namespace {

using test::AdtsFrame;
using test::AdtsStream;

// The string's bytes are viewed as uint8_t and counted from offset start.
adts::FrameRun Count(const std::string& bytes, size_t start = 0) {
  return adts::CountAdtsFrames(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
      start);
}

TEST(AdtsFrameCount, CountsFramesAndSamplesUntilTheStreamEnds) {
  // The frames are 300 + 200 + 250 = 750 bytes long. Each raw data block is 1024 samples: blocks=3
  // means four blocks, so 1024 + 4096 + 1024 = 6144 samples. The last frame carries a CRC.
  const std::string three = AdtsFrame(300) + AdtsFrame(200, 3) + AdtsFrame(250, 0, 4, true);
  struct Case {
    const char* name;
    std::string bytes;
    int64_t frames;
    int64_t samples;
    size_t next;
    bool broken;
  } cases[] = {
      {"blocks and a CRC", three, 3, 1024 + 4096 + 1024, 750, false},
      {"garbage ends it", three + std::string(50, '\0'), 3, 6144, 750, true},
      {"another sample rate ends it", three + AdtsFrame(300, 0, 3), 3, 6144, 750, true},
      {"reserved sample rate", AdtsFrame(300, 0, 13), 0, 0, 0, true},
      {"a length shorter than the header", AdtsFrame(6) + three, 0, 0, 0, true},
      {"a header cut by the end", three + "\xFF\xF1\x50", 3, 6144, 750, false},
      {"a body cut by the end", three + AdtsFrame(300).substr(0, 20), 4, 7168, 1050, false},
      {"an MPEG audio header is no ADTS header", test::kCbrHeader + std::string(500, '\0'), 0, 0, 0,
       true},
  };
  // Next is where counting stopped. A body cut by the end still counts, giving 4 frames with Next
  // at 1050, past the data. A header cut by the end is not counted and is not Broken.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const adts::FrameRun run = Count(c.bytes);
    EXPECT_EQ(run.Frames, c.frames);
    EXPECT_EQ(run.Samples, c.samples);
    EXPECT_EQ(run.Next, c.next);
    EXPECT_EQ(run.Broken, c.broken);
    // Sample-rate index 4 gives 44100 Hz. When no frame is counted, the rate stays 0.
    EXPECT_EQ(run.SampleRate, c.frames > 0 ? 44100u : 0u);
  }
}

TEST(AdtsDuration, TimesTheStreamThatStartsTheFile) {
  // 2000 frames of 300 bytes: several of the blocks the count reads.
  const std::string stream = AdtsStream(2000);
  // 2000 × 1024 / 44100 is about 46.44 seconds.
  const double seconds = 2000 * 1024 / 44100.0;
  struct Case {
    const char* name;
    std::string bytes;
    double duration;
  } cases[] = {
      {"plain", stream, seconds},
      {"behind an ID3v2 tag", test::Id3v2Tag(1000) + stream, seconds},
      {"garbage in the middle", AdtsStream(1000) + "garbage" + AdtsStream(1000), seconds / 2},
      {"not at the start", "x" + stream, 0},
      {"empty", "", 0},
  };
  // A leading ID3v2 tag is skipped. Garbage stops the count, so only the first 1000 frames are
  // timed, and a stray byte before the first frame gives 0, as does a missing file.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::WriteFile(dir / "a.aac", c.bytes);
    EXPECT_NEAR(adts::AdtsDuration(dir / "a.aac"), c.duration, 1e-9);
  }
  EXPECT_EQ(adts::AdtsDuration("/no/such/file.aac"), 0);
}

TEST(AdtsDuration, ALongStreamIsTimedByTheShareItCounts) {
  // 72 MB of 8000-byte frames: the count stops after 64 MiB.
  const size_t frames = 9000;
  test::TempDir dir;
  test::WriteFile(dir / "long.aac", AdtsStream(frames, 8000));
  // 9000 × 8000 = 72,000,000 bytes exceeds the 64 MiB that are counted. The expected 9000 × 1024 /
  // 44100 ≈ 208.98 seconds shows that the counted share is scaled up to the whole file, which is
  // exact here because every frame is alike.
  EXPECT_NEAR(adts::AdtsDuration(dir / "long.aac"), frames * 1024 / 44100.0, 1e-6);
}

}  // namespace
}  // namespace ondrill
