// ReadFromFile + Duration per reader on a typical file: a 4-minute MP3 at
// 128 kbit/s with both tags, and an Ogg Vorbis file of the same length; and
// the gathering of one MP3 entry, whose readers share one opening of the file.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/id3v1_probe.h"
#include "audio/id3v2_probe.h"
#include "audio/mpeg_audio.h"
#include "audio/ogg_vorbis.h"
#include "track/gather_track_info.h"
#include "track/reader_set.h"

namespace {

namespace fs = std::filesystem;

// Packs value into four bytes, least significant first, as the Ogg and Vorbis fields here store
// them.
std::string Le32(uint32_t value) {
  std::string out(4, '\0');
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(value >> (8 * i));
  return out;
}

// Builds a 27-byte Ogg page header with the granule position little-endian at bytes 6 to 13, every
// other field zero and a segment count of 1; the caller appends the lacing value.
std::string OggPage(uint64_t granule) {
  std::string out = "OggS";
  out += std::string(2, '\0');
  for (int i = 0; i < 8; ++i) out += static_cast<char>(granule >> (8 * i));
  out += std::string(12, '\0');
  out += '\1';  // one segment
  return out;
}

std::string TypicalMp3() {
  // The ID3v2 size counts bytes after the 10-byte header, so the whole tag is 4096 bytes; 4086
  // splits into the 7-bit groups 0, 0, 31 and 118 (31 × 128 + 118 = 4086).
  const uint32_t tagBody = 4096 - 10;
  std::string out = {'I',
                     'D',
                     '3',
                     3,
                     0,
                     0,
                     static_cast<char>((tagBody >> 21) & 0x7F),
                     static_cast<char>((tagBody >> 14) & 0x7F),
                     static_cast<char>((tagBody >> 7) & 0x7F),
                     static_cast<char>(tagBody & 0x7F)};
  out.resize(4096, '\0');
  // 240 × 128000 / 8 = 3,840,000 bytes of audio, which BM_MpegAudio expects to read back as about
  // 240 seconds.
  const size_t audio = 240 * 128'000 / 8;
  const size_t start = out.size();
  out.resize(start + audio, '\0');
  // Writes the same four-byte header every 417 bytes; the condition pos + 4 <= size keeps the last
  // header inside the buffer.
  for (size_t pos = start; pos + 4 <= out.size(); pos += 417) {
    out.replace(pos, 4, "\xFF\xFB\x90\x64");
  }
  out.replace(out.size() - 500, 8, "LAME3.99");
  std::string tag = "TAG";
  tag.resize(128, '\0');
  return out + tag;
}

std::string TypicalOgg() {
  // The lacing value 0x1e is the length of the 30-byte identification packet that follows: a
  // 7-byte signature, 4 + 1 + 16 bytes of fields, then two single bytes.
  std::string out = OggPage(0) + '\x1e' + "\1vorbis" + Le32(0) + '\2' + Le32(44100) + Le32(0) +
                    Le32(160000) + Le32(0) + "\xB8\1";
  out += OggPage(0) + '\xff' + "\3vorbis";
  const std::string vendor = "Xiph.Org libVorbis I 20200704 (Reducing Environment)";
  const std::vector<std::string> comments = {
      "TITLE=A Typical Song", "ARTIST=Some Band", "ALBUM=The Album",
      "TRACKNUMBER=3/12",     "DATE=2001",        "GENRE=Rock",
      "COMMENT=Ripped",       "ENCODER=oggenc"};
  out += Le32(static_cast<uint32_t>(vendor.size())) + vendor +
         Le32(static_cast<uint32_t>(comments.size()));
  for (const std::string& c : comments) out += Le32(static_cast<uint32_t>(c.size())) + c;
  // Pads to 240 × 160000 / 8 = 4,800,000 bytes, the size of 240 seconds at the 160000 written in
  // the identification header.
  out.resize(240 * 160'000 / 8, '\0');
  // The last page is usually a few kilobytes from the end.
  out.replace(out.size() - 4000, 27, OggPage(240ull * 44100));
  return out;
}

class TypicalFiles {
 public:
  TypicalFiles() {
    // Naming the folder by process id keeps concurrent runs from writing over each other's files.
    dir_ = fs::temp_directory_path() / ("ondrill-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    Write("song.mp3", TypicalMp3());
    Write("song.ogg", TypicalOgg());
  }
  ~TypicalFiles() {
    // The error_code overload keeps remove_all from throwing out of the destructor.
    std::error_code error;
    fs::remove_all(dir_, error);
  }
  std::string Path(const char* name) const { return (dir_ / name).string(); }

 private:
  void Write(const char* name, const std::string& bytes) {
    // The temporary stream is flushed and closed at the end of this statement, so each file is
    // complete before any benchmark opens it.
    std::ofstream(dir_ / name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
  }
  fs::path dir_;
};

const TypicalFiles& Files() {
  // Built on first use and destroyed at exit, so all benchmarks share one pair of files and the
  // folder is removed once.
  static const TypicalFiles files;
  return files;
}

void BM_MpegAudio(benchmark::State& state) {
  const std::string path = Files().Path("song.mp3");
  ondrill::TMPEGaudio mpeg;
  for (auto _ : state) {
    mpeg.ReadFromFile(path);
    benchmark::DoNotOptimize(mpeg.Duration());
  }
  // Checked once after timing, so a reader that misreads the file is reported instead of timed;
  // 239 to 241 seconds are accepted.
  if (mpeg.Duration() < 239 || mpeg.Duration() > 241) state.SkipWithError("wrong duration");
}
BENCHMARK(BM_MpegAudio);

void BM_OggVorbis(benchmark::State& state) {
  const std::string path = Files().Path("song.ogg");
  ondrill::TOggVorbis ogg;
  for (auto _ : state) {
    ogg.ReadFromFile(path);
    benchmark::DoNotOptimize(ogg.Duration());
  }
  if (ogg.Duration() != 240 || ogg.Title != "A Typical Song") state.SkipWithError("wrong reading");
}
BENCHMARK(BM_OggVorbis);

void BM_TagProbes(benchmark::State& state) {
  const std::string path = Files().Path("song.mp3");
  ondrill::TID3v1 v1;
  ondrill::TID3v2 v2;
  for (auto _ : state) {
    v1.ReadFromFile(path);
    v2.ReadFromFile(path);
    benchmark::DoNotOptimize(v2.TagSize);
  }
  if (!v1.TagFound || v2.TagSize != 4096) state.SkipWithError("wrong tags");
}
BENCHMARK(BM_TagProbes);

void BM_Mp3Entry(benchmark::State& state) {
  const std::string path = Files().Path("song.mp3");
  ondrill::TReaderSet readers;
  std::string tagError;
  ondrill::TrackInfo info;
  for (auto _ : state) {
    // One TReaderSet serves every iteration, so the loop measures gathering with the same reader
    // objects each time.
    info = ondrill::GatherTrackInfo(path, readers, ondrill::kPerFolderPlaceholders, tagError);
    benchmark::DoNotOptimize(info);
  }
  if (info.DurationText != "240") state.SkipWithError("wrong duration");
}
BENCHMARK(BM_Mp3Entry);

}  // namespace
