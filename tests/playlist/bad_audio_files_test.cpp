// Damaged and hostile files of every format in one run: each gets an entry,
// and the run goes on to the end.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "audio/ogg_pages.h"
#include "platform/directory.h"
#include "playlist/playlist_runs.h"
#include "support/recording_events.h"
#include "support/run_reports.h"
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

// An Ogg Opus file of 10 s whose pages after the second are damaged from
// the 3rd second on.
std::string OpusDamagedAfter3s() {
  using test::Page;
  std::string file =
      Page(test::OpusHead(312), 0, 7, 2) + Page(test::OpusTags({"ARTIST=Band", "TITLE=Song"}), 0);
  for (uint64_t second = 1; second <= 10; ++second) {
    std::string page = Page(std::string(4000, 'a'), 312 + second * 48000);
    if (second > 3) page[100] ^= 0x5A;
    file += page;
  }
  return file;
}

// A WAV file whose chunks claim to run 4 GB past the file's end.
std::string WavWithHugeChunk() {
  using test::LeBytes;
  std::string fmt = "fmt " + LeBytes(16, 4) + LeBytes(1, 2) + LeBytes(2, 2) + LeBytes(44100, 4) +
                    LeBytes(176400, 4) + LeBytes(4, 2) + LeBytes(16, 2);
  std::string body = "WAVE" + fmt + "LIST" + LeBytes(0xFFFFFFF0, 4) + "INFOIART" +
                     LeBytes(0xFFFFFFF0, 4) + "Band" + "data" + LeBytes(0xFFFFFFF0, 4) +
                     std::string(1000, '\0');
  return "RIFF" + LeBytes(0xFFFFFFF0, 4) + body;
}

size_t PeakMemoryKb() {
#ifndef _WIN32
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<size_t>(usage.ru_maxrss);
#else
  return 0;
#endif
}

TEST(BadAudioFiles, EveryEntryIsWrittenAndTheRunGoesOn) {
  test::TempDir dir;
  const std::string flac = test::FlacFile(441000, {"ARTIST=Band", "TITLE=Song"});
  const std::string picture = test::FlacFile(441000, {"ARTIST=Pic", "TITLE=Big"}, 10'000'000);
  const std::string opus = OpusDamagedAfter3s();
  struct File {
    std::string name;
    std::string bytes;
    std::string line;  // artist - song; or empty for the empty record
  };
  const File named[] = {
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
      {"cut.wav", WavWithHugeChunk().substr(0, 30), "#EXTINF:0, - "},
      {"huge_chunk.wav", WavWithHugeChunk(), "#EXTINF:0, - "},
      {"cut_opus.ogg", opus.substr(0, 60), "#EXTINF:0, - "},
      // TagLib times it by the last page header it finds, that of the 5th second.
      {"cut_opus.opus", opus.substr(0, opus.size() / 2),
       HaveTagLib() ? "#EXTINF:5,Band - Song" : "#EXTINF:0, - "},
      // The last intact page is the 3rd second's.
      {"damaged_opus.ogg", opus, HaveTagLib() ? "#EXTINF:3,Band - Song" : "#EXTINF:3, - "},
  };
  // The added formats' files, empty or not audio at all.
  std::vector<File> files(std::begin(named), std::end(named));
  for (const char* extension : {"opus", "oga", "wv", "mpc", "wav", "aiff", "aif"}) {
    for (const auto& [stem, bytes] : {std::pair<std::string, std::string>{"empty", ""},
                                      {"text", "not audio at all"},
                                      {"zeros", std::string(5000, '\0')},
                                      {"noise", std::string(5000, '\xFF')}}) {
      files.push_back({stem + "." + extension, bytes, "#EXTINF:0, - "});
    }
  }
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
  const size_t memoryBefore = PeakMemoryKb();
  EXPECT_EQ(test::Collected(events,
                            [&](TEngineEvents& e) {
                              RunConsolidated(options, list, dir.Path(), e, TStopToken{});
                            })
                .Error,
            "");
  EXPECT_EQ(test::ReadFile(dir / "all.m3u"), test::Crlf(expected));
  // No size a file claims is taken at its word (the 10 MB picture is real).
  EXPECT_LT(PeakMemoryKb() - memoryBefore, size_t{200 * 1024});
}

}  // namespace
}  // namespace ondrill
