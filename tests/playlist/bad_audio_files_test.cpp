// Damaged and hostile files of every format in one run: each gets an entry,
// and the run goes on to the end.
#include <gtest/gtest.h>

#include "platform/directory.h"
#include "playlist/playlist_runs.h"
#include "support/recording_events.h"
#include "support/temp_dir.h"
#include "tagged_files.h"
#include "tags/flac_file.h"
#include "tags/taglib_tags.h"

namespace ondrill {
namespace {

// VBR frames (MPEG 1 Layer III, 44100 Hz) of 128 and 160 kbit/s.
std::string VbrFrames(size_t count) {
  std::string out;
  for (size_t i = 0; i < count; ++i) {
    const bool high = i % 2 == 1;
    std::string frame(high ? 522 : 417, '\x55');
    frame.replace(0, 4, test::Bytes({0xFF, 0xFB, high ? 0xA0 : 0x90, 0x64}));
    out += frame;
  }
  return out;
}

TEST(BadAudioFiles, EveryEntryIsWrittenAndTheRunGoesOn) {
  test::TempDir dir;
  const std::string flac = test::FlacFile(441000, {"ARTIST=Band", "TITLE=Song"});
  const std::string picture = test::FlacFile(441000, {"ARTIST=Pic", "TITLE=Big"}, 10'000'000);
  const struct {
    const char* name;
    std::string bytes;
    const char* line;  // artist - song; or empty for the empty record
  } files[] = {
      {"empty.flac", "", "#EXTINF:0, - "},
      {"text.ape", "not audio at all", "#EXTINF:0, - "},
      {"cut.flac", flac.substr(0, 60), "#EXTINF:0, - "},
      {"zeros.wma", std::string(5000, '\0'), "#EXTINF:0, - "},
      {"slow_asf_object_past_end.wma",
       test::ReadFile(std::string(ONDRILL_TEST_DATA) + "/tags/slow_asf_object_past_end.wma"),
       "#EXTINF:0, - "},
      {"noise.m4a", std::string(5000, '\xFF'), "#EXTINF:0, - "},
      {"noise.aac", std::string(5000, '\xFF'), "#EXTINF:0, - "},
      {"picture.flac", picture, HaveTagLib() ? "#EXTINF:10,Pic - Big" : "#EXTINF:0, - "},
      // 500 frames, garbage, 500 more: the count ends at the garbage.
      {"garbage.mp3", VbrFrames(500) + std::string(3000, '\x11') + VbrFrames(500),
       "#EXTINF:13,(no artist) - (no songname)"},
      {"good.flac", flac, HaveTagLib() ? "#EXTINF:10,Band - Song" : "#EXTINF:0, - "},
  };
  Options options;
  TFileList list;
  std::vector<std::string> expected = {"#EXTM3U"};
  for (const auto& file : files) {
    test::WriteFile(dir / file.name, file.bytes);
    list.push_back({dir / file.name, dir / file.name});
    expected.push_back(file.line);
    expected.push_back(dir / file.name);
  }
  options.ExtendedMode = TExtendedMode::emM3u;
  options.FieldOrder = {1, 4, 0, 0, 0};
  options.Consolidated = true;
  options.ConsolidatedFileName = dir / "all.m3u";
  test::RecordingEvents events;
  const std::string before = GetCurrentDir();  // the run makes the scan root current
  EXPECT_EQ(RunConsolidated(options, list, dir.Path(), events).Error, "");
  SetCurrentDir(before);
  EXPECT_EQ(test::ReadFile(dir / "all.m3u"), test::Crlf(expected));
}

}  // namespace
}  // namespace ondrill
