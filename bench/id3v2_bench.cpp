// Activating the ID3v2 reader on a file with a typical tag: ten text frames
// and a 30 KB picture, followed by some audio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tags/id3v2.h"

namespace {

std::string BigEndian(uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
          static_cast<char>(value >> 8), static_cast<char>(value)};
}

std::string Frame(const std::string& id, const std::string& body) {
  // Ten-byte ID3v2.3 frame header: four-letter id, plain big-endian body size, then two zero flag
  // bytes.
  return id + BigEndian(static_cast<uint32_t>(body.size())) + std::string(2, '\0') + body;
}

std::string TypicalFile() {
  std::string frames;
  const char* texts[][2] = {{"TIT2", "A Fairly Typical Song Title"},
                            {"TPE1", "Some Artist/Another Artist"},
                            {"TALB", "The Album Of The Year"},
                            {"TRCK", "7/12"},
                            {"TYER", "2003"},
                            {"TCON", "Rock"},
                            {"TCOM", "A Composer"},
                            {"TENC", "An Encoder"},
                            {"TCOP", "2003 Label"},
                            {"TPUB", "Publisher"}};
  // The leading zero byte of each text body selects ISO-8859-1 encoding.
  for (const auto& text : texts) frames += Frame(text[0], std::string(1, '\0') + text[1]);
  // Picture frame body: encoding byte, zero-terminated MIME type, picture type byte,
  // zero-terminated description, then 30 KiB of varying bytes.
  std::string picture = std::string(1, '\0') + "image/jpeg" + '\0' + '\3' + "cover" + '\0';
  for (int i = 0; i < 30 * 1024; ++i) picture.push_back(static_cast<char>(i * 131));
  frames += Frame("APIC", picture);
  // 1024 zero bytes of padding, counted in the tag size.
  frames += std::string(1024, '\0');
  const auto size = static_cast<uint32_t>(frames.size());
  // Constructing from the literal stops at its first zero byte, leaving "ID3" and the byte 3;
  // resize(6) adds back the two zero bytes.
  std::string header = "ID3\3\0\0";
  header.resize(6);
  // The tag size in four 7-bit groups, highest first, as ID3v2 requires.
  for (int shift = 21; shift >= 0; shift -= 7)
    header.push_back(static_cast<char>((size >> shift) & 0x7F));
  return header + frames + std::string(64 * 1024, '\x55');
}

void BM_ActivateTypicalTag(benchmark::State& state) {
  const std::string path =
      (std::filesystem::temp_directory_path() / "ondrill_id3v2_bench.mp3").string();
  const std::string bytes = TypicalFile();
  // The file is written once, outside the timed loop.
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    state.SkipWithError("cannot write the benchmark file");
    return;
  }
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);

  ondrill::TOdID3v2 reader;
  reader.SetFileName(path);
  for (auto _ : state) {
    // Each iteration times one activation, two text lookups and the deactivation, so every
    // iteration starts from an inactive reader.
    reader.SetActive(true);
    benchmark::DoNotOptimize(reader.Texts().Title());
    benchmark::DoNotOptimize(reader.Texts().LeadArtist());
    reader.SetActive(false);
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_ActivateTypicalTag)->Unit(benchmark::kMicrosecond);

}  // namespace
