// Files of every added format made at test time by real encoders (ffmpeg,
// the Java Monkey's Audio encoder, lame, mpcenc, speexenc), gathered as a playlist entry and
// checked against what was written into them and against ffprobe's length.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "audio/mpeg_audio.h"
#include "support/temp_dir.h"
#include "tags/taglib_tags.h"
#include "track/gather_track_info.h"
#include "track/reader_set.h"

namespace ondrill {
namespace {

bool HaveTool(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

bool RunQuietly(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Standard output of a shell command.
std::string Capture(const std::string& command) {
  std::string out;
#ifndef _WIN32
  if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
    char chunk[256];
    while (size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) out.append(chunk, n);
    ::pclose(pipe);
  }
#else
  (void)command;  // no shell tools under Windows: the tests needing them skip
#endif
  return out;
}

// ffprobe's length of the file; for MP3 files the sum of their frames, as
// its own length of an MP3 file without a VBR header is an estimate.
double ProbedSeconds(const std::string& path, bool countFrames) {
  if (!countFrames) {
    return std::atof(
        Capture("ffprobe -v error -show_entries format=duration -of csv=p=0 '" + path + "'")
            .c_str());
  }
  const std::string out = Capture(
      "ffprobe -v error -select_streams a:0 -count_packets -show_entries "
      "stream=nb_read_packets,sample_rate -of csv=p=0 '" +
      path + "'");
  const double rate = std::atof(out.c_str());
  const double packets = std::atof(out.substr(out.find(',') + 1).c_str());
  return rate > 0 ? packets * 1152 / rate : 0;
}

// The length of the audio ffmpeg decodes from the file, where ffprobe's own
// length is an estimate (Musepack).
double DecodedSeconds(const std::string& path) {
  const std::string bytes =
      Capture("ffmpeg -v error -i '" + path + "' -f s16le -ac 2 -ar 44100 - | wc -c");
  return std::atof(bytes.c_str()) / (44100 * 4);
}

void PutLe32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>(value >> (8 * i));
}

// An APEv2 tag with a footer only, as written after the audio of an APE file.
std::string ApeTag(const std::vector<std::pair<std::string, std::string>>& items) {
  std::string body;
  for (const auto& [key, value] : items) {
    PutLe32(body, static_cast<uint32_t>(value.size()));
    PutLe32(body, 0);
    body += key + '\0' + value;
  }
  std::string footer = "APETAGEX";
  PutLe32(footer, 2000);
  PutLe32(footer, static_cast<uint32_t>(body.size() + 32));
  PutLe32(footer, static_cast<uint32_t>(items.size()));
  PutLe32(footer, 0);
  footer += std::string(8, '\0');
  return body + footer;
}

constexpr const char* kMetadata =
    "-metadata artist=Band -metadata album=Disc -metadata title=Song -metadata track=7 "
    "-metadata date=2003";
// 2 s of a quiet tone, then 7 s of loud noise: a bit rate that varies a lot.
constexpr const char* kQuietThenLoud =
    "-f lavfi -i sine=f=440:d=2,volume=0.02 -f lavfi -i anoisesrc=d=7:a=0.7 -filter_complex "
    "[0][1]concat=n=2:v=0:a=1 -ar 44100 -ac 2";

class RealFormats : public testing::Test {
 protected:
  void SetUp() override {
#ifdef _WIN32
    GTEST_SKIP() << "runs the Linux encoders";
#endif
    if (!HaveTool("ffmpeg") || !HaveTool("ffprobe")) {
      GTEST_SKIP() << "ffmpeg is not installed (scripts/install-deps)";
    }
  }

  TrackInfo Gather(const std::string& path) {
    std::string tagError;
    TrackInfo info = GatherTrackInfo(path, readers_, kPerFolderPlaceholders, tagError);
    EXPECT_EQ(tagError, "");
    return info;
  }

  void ExpectTimeNear(const TrackInfo& info, double seconds) {
    ASSERT_GT(seconds, 1);
    EXPECT_LE(std::fabs(std::atof(info.DurationText.c_str()) - seconds), 1.0)
        << info.DurationText << " against " << seconds;
  }

  test::TempDir dir_;
  TReaderSet readers_;
};

TEST_F(RealFormats, TagLibFormatsGiveTheirTagsAndLength) {
  if (!HaveTagLib()) GTEST_SKIP() << "built without TagLib";
  const std::string wav = dir_ / "in.wav";
  const std::string wav16k = dir_ / "in16k.wav";
  ASSERT_TRUE(
      RunQuietly("ffmpeg -y -f lavfi -i sine=frequency=440:duration=5 -ac 2 '" + wav + "'"));
  ASSERT_TRUE(RunQuietly("ffmpeg -y -f lavfi -i sine=frequency=440:duration=5 -ac 1 -ar 16000 '" +
                         wav16k + "'"));
  const auto ffmpeg = [&](const std::string& options, const char* name) {
    return "ffmpeg -y -i '" + wav + "' " + options + " " + kMetadata + " '" + (dir_ / name) + "'";
  };
  struct Case {
    const char* name;
    std::string command;
    bool tags;
    const char* tool = "ffmpeg";
    bool decoded = false;  // timed by decoding it
  } cases[] = {
      {"a.flac", ffmpeg("", "a.flac"), true},
      {"a.m4a", ffmpeg("-c:a aac", "a.m4a"), true},
      // The ASF muxer passes "date" on under its own name; WM/Year is the year.
      {"a.wma", ffmpeg("-c:a wmav2 -metadata WM/Year=2003", "a.wma"), true},
      // Raw AAC holds no tags; its length comes from the ADTS frames.
      {"a.aac", ffmpeg("-c:a aac -f adts", "a.aac"), false},
      {"a.opus", ffmpeg("-c:a libopus", "a.opus"), true},
      // Ogg files of other codecs than Vorbis, under both names.
      {"opus.ogg", ffmpeg("-c:a libopus", "opus.ogg"), true},
      {"flac.ogg", ffmpeg("-c:a flac", "flac.ogg"), true},
      {"flac.oga", ffmpeg("-c:a flac", "flac.oga"), true},
      {"speex.ogg",
       "speexenc -w --comment ARTIST=Band --comment ALBUM=Disc --comment TITLE=Song "
       "--comment TRACKNUMBER=7 --comment DATE=2003 '" +
           wav16k + "' '" + (dir_ / "speex.ogg") + "'",
       true, "speexenc"},
      // The APE tag's year under ffmpeg's name, "DATE".
      {"a.wv", ffmpeg("-c:a wavpack", "a.wv"), true},
      // ffprobe's length of Musepack files is an estimate (3.3 s for 5 s here).
      {"a.mpc",
       "mpcenc --overwrite --artist Band --album Disc --title Song --track 7 --year 2003 '" + wav +
           "' '" + (dir_ / "a.mpc") + "'",
       true, "mpcenc", true},
      // RIFF INFO: IART, IPRD, INAM, IPRT, ICRD.
      {"a.wav", ffmpeg("", "a.wav"), true},
      // AIFF keeps its tags in an ID3v2 chunk.
      {"a.aiff", ffmpeg("-write_id3v2 1", "a.aiff"), true},
      {"a.aif", ffmpeg("-write_id3v2 1", "a.aif"), true},
  };
  std::string missing;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!HaveTool(c.tool)) {
      missing += std::string(" ") + c.tool;
      continue;
    }
    const std::string path = dir_ / c.name;
    ASSERT_TRUE(RunQuietly(c.command));
    const TrackInfo info = Gather(path);
    const double seconds = c.decoded ? DecodedSeconds(path) : ProbedSeconds(path, false);
    ExpectTimeNear(info, seconds);
    EXPECT_EQ(info.Artist, c.tags ? "Band" : "");
    EXPECT_EQ(info.Album, c.tags ? "Disc" : "");
    EXPECT_EQ(info.Song, c.tags ? "Song" : "");
    EXPECT_EQ(info.Track, c.tags ? "7" : "");
    EXPECT_EQ(info.Year, c.tags ? "2003" : "");

    // Cut short, the same file still gathers without fault.
    const std::string bytes = test::ReadFile(path);
    for (size_t size : {bytes.size() / 2, size_t{100}, size_t{0}}) {
      test::WriteFile(dir_ / (std::string("cut_") + c.name), bytes.substr(0, size));
      const TrackInfo cut = Gather(dir_ / (std::string("cut_") + c.name));
      EXPECT_LE(std::atof(cut.DurationText.c_str()), seconds + 1);
    }
  }
  if (!missing.empty()) GTEST_SKIP() << "not installed (scripts/install-deps):" << missing;
}

TEST_F(RealFormats, ApeFromTheJavaEncoder) {
  if (!HaveTagLib()) GTEST_SKIP() << "built without TagLib";
  const std::string jar = "/usr/share/java/jmac.jar";
  if (!HaveTool("java") || !std::filesystem::exists(jar)) {
    GTEST_SKIP() << "java or libjmac-java is not installed (scripts/install-deps)";
  }
  const std::string wav = dir_ / "in.wav";
  const std::string ape = dir_ / "a.ape";
  ASSERT_TRUE(
      RunQuietly("ffmpeg -y -f lavfi -i sine=frequency=440:duration=6 -ac 2 '" + wav + "'"));
  ASSERT_TRUE(RunQuietly("java -jar " + jar + " c2 '" + wav + "' '" + ape + "'"));
  test::WriteFile(ape, test::ReadFile(ape) + ApeTag({{"Artist", "Band"},
                                                     {"Album", "Disc"},
                                                     {"Title", "Song"},
                                                     {"Track", "7"},
                                                     {"Year", "2003"}}));
  const TrackInfo info = Gather(ape);
  ExpectTimeNear(info, ProbedSeconds(ape, false));
  EXPECT_EQ(info.Artist, "Band");
  EXPECT_EQ(info.Album, "Disc");
  EXPECT_EQ(info.Song, "Song");
  EXPECT_EQ(info.Track, "7");
  EXPECT_EQ(info.Year, "2003");
}

TEST_F(RealFormats, VbrMp3WithoutAHeaderIsTimedByItsFrames) {
  const std::string wav = dir_ / "in.wav";
  ASSERT_TRUE(RunQuietly(std::string("ffmpeg -y ") + kQuietThenLoud + " '" + wav + "'"));
  struct Case {
    const char* name;
    std::string command;
  } cases[] = {
      {"lame.mp3",
       "lame --quiet --nohist -V 4 -t --ta Band --tl Disc --tt Song --tn 7 --ty 2003 '" + wav +
           "' '" + (dir_ / "lame.mp3") + "'"},
      {"lame_new.mp3",
       "lame --quiet --vbr-new -V2 -t --ta Band --tl Disc --tt Song --tn 7 --ty "
       "2003 '" +
           wav + "' '" + (dir_ / "lame_new.mp3") + "'"},
      {"ffmpeg.mp3", "ffmpeg -y -i '" + wav + "' -c:a libmp3lame -q:a 4 -write_xing 0 " +
                         "-id3v2_version 3 " + kMetadata + " '" + (dir_ / "ffmpeg.mp3") + "'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (std::string(c.name).rfind("lame", 0) == 0 && !HaveTool("lame")) continue;
    const std::string path = dir_ / c.name;
    ASSERT_TRUE(RunQuietly(c.command));
    const double seconds = ProbedSeconds(path, true);
    EXPECT_NEAR(seconds, 9, 1);

    TMPEGaudio mpeg;
    mpeg.ReadFromFile(path);
    ASSERT_TRUE(mpeg.FirstFrame.Present);
    EXPECT_FALSE(mpeg.VBRHeader.Present);
    EXPECT_GT(mpeg.CountedFrames, 0);
    // The bytes over the first frame's bit rate would be far off: the file
    // shows what the count is for.
    const double byBitRate = double(mpeg.FileSize - mpeg.ID3v2Probe.TagSize) * 8 /
                             mpeg::BitRateKbps(mpeg.FirstFrame) / 1000;
    EXPECT_GT(std::fabs(byBitRate - seconds), 2);

    const TrackInfo info = Gather(path);
    ExpectTimeNear(info, seconds);
    EXPECT_EQ(info.Artist, "Band");
    EXPECT_EQ(info.Album, "Disc");
    EXPECT_EQ(info.Song, "Song");
    EXPECT_EQ(info.Track, "07");
    EXPECT_EQ(info.Year, "2003");
  }
}

}  // namespace
}  // namespace ondrill
