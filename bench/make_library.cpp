// make_library DIR search|extended FOLDERS FILES
// Writes a synthetic music library: FOLDERS album folders (grouped ten to an
// artist folder) of FILES tracks each, plus a cover picture per album.
// "search" writes empty tracks (for the folder search alone); "extended"
// writes small tagged MP3 files (and every tenth track as Ogg Vorbis) for
// the extended playlist runs.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string Be32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}
std::string Le32(uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
          static_cast<char>(v >> 24)};
}

std::string TextFrame(const std::string& id, const std::string& text) {
  const std::string content = std::string(1, '\0') + text;
  return id + Be32(static_cast<uint32_t>(content.size())) + std::string(2, '\0') + content;
}

std::string Mp3(int artist, int album, int track) {
  std::string frames = TextFrame("TPE1", "Artist " + std::to_string(artist)) +
                       TextFrame("TALB", "Album " + std::to_string(album)) +
                       TextFrame("TIT2", "Song " + std::to_string(track)) +
                       TextFrame("TRCK", std::to_string(track)) + TextFrame("TYER", "2001") +
                       std::string(512, '\0');  // padding, as taggers leave it
  const auto n = static_cast<uint32_t>(frames.size());
  std::string tag = "ID3";
  tag += {3,
          0,
          0,
          static_cast<char>((n >> 21) & 0x7F),
          static_cast<char>((n >> 14) & 0x7F),
          static_cast<char>((n >> 7) & 0x7F),
          static_cast<char>(n & 0x7F)};
  // 100 frames of 128 kbit/s at 44.1 kHz: 2.6 seconds.
  std::string audio(100 * 417, '\0');
  for (size_t pos = 0; pos + 4 <= audio.size(); pos += 417)
    audio.replace(pos, 4, "\xFF\xFB\x90\x64");
  std::string v1 = "TAG" + std::string(125, '\0');
  return tag + frames + audio + v1;
}

std::string OggPage(uint64_t granule, const std::string& segments) {
  std::string page = "OggS";
  page += std::string(2, '\0');
  for (int i = 0; i < 8; ++i) page += static_cast<char>(granule >> (8 * i));
  page += std::string(12, '\0');
  page += static_cast<char>(segments.size());
  return page + segments;
}

std::string Ogg(int track) {
  std::string id =
      "\1vorbis" + Le32(0) + '\2' + Le32(44100) + Le32(0) + Le32(128000) + Le32(0) + "\xB8\x01";
  std::string vendor = "bench";
  std::string title = "TITLE=Song " + std::to_string(track);
  std::string comments = "\3vorbis" + Le32(static_cast<uint32_t>(vendor.size())) + vendor +
                         Le32(1) + Le32(static_cast<uint32_t>(title.size())) + title + '\1';
  std::string out = OggPage(0, std::string(1, static_cast<char>(id.size()))) + id;
  out += OggPage(0, std::string(1, static_cast<char>(comments.size()))) + comments;
  out.resize(40000, '\0');
  out += OggPage(44100ull * 3, "");
  out.resize(out.size() + 200, '\0');
  return out;
}

void Write(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: make_library DIR search|extended FOLDERS FILES\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  const bool extended = std::string(argv[2]) == "extended";
  const int folders = std::atoi(argv[3]);
  const int files = std::atoi(argv[4]);
  for (int f = 0; f < folders; ++f) {
    const int artist = f / 10;
    const auto folder =
        root / ("Artist " + std::to_string(artist)) / ("Album " + std::to_string(f));
    std::filesystem::create_directories(folder);
    Write(folder / "cover.jpg", "");
    for (int t = 1; t <= files; ++t) {
      char name[32];
      const bool ogg = extended && t % 10 == 0;
      std::snprintf(name, sizeof name, "%02d Track.%s", t, ogg ? "ogg" : "mp3");
      Write(folder / name, !extended ? std::string() : ogg ? Ogg(t) : Mp3(artist, f, t));
    }
  }
  return 0;
}
