// make_library DIR KIND FOLDERS FILES, or make_library --version
// Writes a synthetic music library: FOLDERS album folders (grouped ten to an
// artist folder) of FILES tracks each, plus a cover picture per album.
//   search    empty "*.mp3" files, for the folder search alone
//   extended  small tagged MP3 files, every tenth track Ogg Vorbis
//   mp3lib    tagged MP3 files as taggers and encoders leave them: an ID3v2.3
//             tag (some with a picture or private data), CBR MPEG-1 Layer III
//             frames and an ID3v1 tag
//   flacmix   mp3lib with every tenth track FLAC (STREAMINFO, Vorbis comment)
//   opusmix   mp3lib with every tenth track Opus (".opus": Ogg pages of the
//             Opus header, its comments and some audio)
// --version prints the generator's version: libraries made by another version
// are made again.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Raise whenever a library's bytes or layout change.
constexpr int kGeneratorVersion = 2;

std::string Be32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}
std::string Be24(uint32_t v) {
  return {static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}
std::string Le32(uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
          static_cast<char>(v >> 24)};
}

std::string Frame(const std::string& id, const std::string& content) {
  return id + Be32(static_cast<uint32_t>(content.size())) + std::string(2, '\0') + content;
}

std::string TextFrame(const std::string& id, const std::string& text) {
  return Frame(id, std::string(1, '\0') + text);
}

std::string Id3v2Tag(const std::string& frames) {
  const auto n = static_cast<uint32_t>(frames.size());
  std::string tag = "ID3";
  tag += {3,
          0,
          0,
          static_cast<char>((n >> 21) & 0x7F),
          static_cast<char>((n >> 14) & 0x7F),
          static_cast<char>((n >> 7) & 0x7F),
          static_cast<char>(n & 0x7F)};
  return tag + frames;
}

// An ID3v1 field of SIZE bytes: the text cut or padded with zero bytes.
std::string Field(const std::string& text, size_t size) {
  std::string field = text.substr(0, size);
  field.resize(size, '\0');
  return field;
}

std::string Id3v1Tag(const std::string& artist, const std::string& album, const std::string& title,
                     const std::string& year, int track) {
  return "TAG" + Field(title, 30) + Field(artist, 30) + Field(album, 30) + Field(year, 4) +
         std::string(28, '\0') + '\0' + static_cast<char>(track) + '\x0C';
}

std::string Mp3(int artist, int album, int track) {
  const std::string artistName = "Artist " + std::to_string(artist);
  const std::string albumName = "Album " + std::to_string(album);
  const std::string title = "Song " + std::to_string(track);
  const std::string year = std::to_string(1970 + album % 50);
  std::string frames = TextFrame("TPE1", artistName) + TextFrame("TALB", albumName) +
                       TextFrame("TIT2", title) + TextFrame("TRCK", std::to_string(track)) +
                       TextFrame("TYER", year);
  // A third of the tags carry a cover of 1 to 4 KiB, a fifth a private frame,
  // as taggers and shops leave them.
  if ((album + track) % 3 == 0) {
    std::string jpeg = "\xFF\xD8\xFF\xE0";
    jpeg.resize(1024 + static_cast<size_t>((track * 397 + album * 31) % 3072), '\0');
    frames += Frame("APIC", std::string(1, '\0') + "image/jpeg" + '\0' + '\3' + '\0' + jpeg);
  }
  if ((album + track) % 5 == 1) {
    frames += Frame("PRIV", std::string("bench.example") + '\0' + std::string(1024, '\x55'));
  }
  frames += std::string(512, '\0');  // padding, as taggers leave it

  // CBR 128 kbit/s at 44.1 kHz: 417.96 bytes a frame on average, so the
  // encoder pads most frames to 418 bytes.
  const int frameCount = 30 + (track * 7 + album) % 40;
  std::string audio;
  audio.reserve(static_cast<size_t>(frameCount) * 418);
  double due = 0;
  for (int i = 0; i < frameCount; ++i) {
    due += 144.0 * 128000 / 44100;
    const bool padded = due - static_cast<double>(audio.size()) >= 417.5;
    std::string frame = padded ? "\xFF\xFB\x92\x64" : "\xFF\xFB\x90\x64";
    frame.resize(padded ? 418 : 417, '\0');
    audio += frame;
  }
  return Id3v2Tag(frames) + audio + Id3v1Tag(artistName, albumName, title, year, track);
}

std::string FlacBlock(int type, bool last, const std::string& body) {
  return static_cast<char>((last ? 0x80 : 0) | type) + Be24(static_cast<uint32_t>(body.size())) +
         body;
}

std::string Flac(int artist, int album, int track) {
  const uint64_t sampleRate = 44100, channels = 2, bits = 16;
  const uint64_t samples = sampleRate * static_cast<uint64_t>(60 + track * 11);
  std::string info;
  info += std::string("\x10\x00\x10\x00", 4);  // block sizes 4096..4096
  info += std::string(6, '\0');                // frame sizes unknown
  const uint64_t packed = sampleRate << 44 | (channels - 1) << 41 | (bits - 1) << 36 | samples;
  for (int shift = 56; shift >= 0; shift -= 8) info += static_cast<char>(packed >> shift);
  info += std::string(16, '\0');  // no MD5 signature

  const std::string items[] = {
      "ARTIST=Artist " + std::to_string(artist), "ALBUM=Album " + std::to_string(album),
      "TITLE=Song " + std::to_string(track), "TRACKNUMBER=" + std::to_string(track),
      "DATE=" + std::to_string(1970 + album % 50)};
  const std::string vendor = "bench";
  std::string comment = Le32(static_cast<uint32_t>(vendor.size())) + vendor + Le32(5);
  for (const auto& item : items) comment += Le32(static_cast<uint32_t>(item.size())) + item;

  // The audio is the head of one frame: the tags and play time live in the
  // metadata blocks.
  std::string frame = "\xFF\xF8\xC9\x18";
  frame.resize(64, '\0');
  return "fLaC" + FlacBlock(0, false, info) + FlacBlock(4, false, comment) +
         FlacBlock(1, true, std::string(512, '\0')) + frame;
}

std::string OggPage(uint64_t granule, const std::string& segments) {
  std::string page = "OggS";
  page += std::string(2, '\0');
  for (int i = 0; i < 8; ++i) page += static_cast<char>(granule >> (8 * i));
  page += std::string(12, '\0');
  page += static_cast<char>(segments.size());
  return page + segments;
}

std::string Le16(uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8)};
}

// An Ogg page holding one whole packet, with its checksum.
std::string OggPacketPage(const std::string& packet, uint64_t granule, uint32_t sequence,
                          char flags) {
  std::string page = "OggS";
  page += '\0';
  page += flags;
  for (int i = 0; i < 8; ++i) page += static_cast<char>(granule >> (8 * i));
  page += Le32(0x0B05) + Le32(sequence) + Le32(0);
  std::string lacing(packet.size() / 255, '\xFF');
  lacing += static_cast<char>(packet.size() % 255);
  page += static_cast<char>(lacing.size());
  page += lacing + packet;
  uint32_t crc = 0;
  for (const char c : page) {
    crc ^= uint32_t{static_cast<uint8_t>(c)} << 24;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  page.replace(22, 4, Le32(crc));
  return page;
}

std::string Opus(int artist, int album, int track) {
  const uint32_t preSkip = 312;
  const std::string head =
      std::string("OpusHead") + '\1' + '\2' + Le16(preSkip) + Le32(44100) + Le16(0) + '\0';
  const std::string items[] = {
      "ARTIST=Artist " + std::to_string(artist), "ALBUM=Album " + std::to_string(album),
      "TITLE=Song " + std::to_string(track), "TRACKNUMBER=" + std::to_string(track),
      "DATE=" + std::to_string(1970 + album % 50)};
  const std::string vendor = "bench";
  std::string tags = "OpusTags" + Le32(static_cast<uint32_t>(vendor.size())) + vendor + Le32(5);
  for (const auto& item : items) tags += Le32(static_cast<uint32_t>(item.size())) + item;

  // Four pages of audio, each a second: the tags and play time live in the
  // first two pages and the last one.
  const uint64_t seconds = 60 + static_cast<uint64_t>(track) * 11;
  std::string out = OggPacketPage(head, 0, 0, 2) + OggPacketPage(tags, 0, 1, 0);
  for (uint32_t page = 1; page <= 4; ++page) {
    const uint64_t granule = preSkip + 48000 * (page == 4 ? seconds : page);
    out += OggPacketPage(std::string(4000, static_cast<char>(0x40 + page)), granule, page + 1,
                         page == 4 ? 4 : 0);
  }
  return out;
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

// Plain system calls: the million-file library is mostly file creation.
void Write(const std::filesystem::path& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  bool ok = fd >= 0;
  if (ok && !bytes.empty()) {
    ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }
  if (fd >= 0 && ::close(fd) != 0) ok = false;
  if (!ok) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

enum class Kind { Search, Extended, Mp3Lib, FlacMix, OpusMix };

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::printf("%d\n", kGeneratorVersion);
    return 0;
  }
  const std::string kindName = argc == 5 ? argv[2] : "";
  Kind kind;
  if (kindName == "search") {
    kind = Kind::Search;
  } else if (kindName == "extended") {
    kind = Kind::Extended;
  } else if (kindName == "mp3lib") {
    kind = Kind::Mp3Lib;
  } else if (kindName == "flacmix") {
    kind = Kind::FlacMix;
  } else if (kindName == "opusmix") {
    kind = Kind::OpusMix;
  } else {
    std::fprintf(stderr,
                 "usage: make_library DIR search|extended|mp3lib|flacmix|opusmix FOLDERS FILES\n"
                 "       make_library --version\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  const int folders = std::atoi(argv[3]);
  const int files = std::atoi(argv[4]);
  for (int f = 0; f < folders; ++f) {
    const int artist = f / 10;
    const auto folder =
        root / ("Artist " + std::to_string(artist)) / ("Album " + std::to_string(f));
    std::filesystem::create_directories(folder);
    Write(folder / "cover.jpg", "");
    for (int t = 1; t <= files; ++t) {
      const bool tenth = t % 10 == 0;
      const char* extension = "mp3";
      std::string bytes;
      switch (kind) {
        case Kind::Search:
          break;
        case Kind::Extended:
          extension = tenth ? "ogg" : "mp3";
          bytes = tenth ? Ogg(t) : Mp3(artist, f, t);
          break;
        case Kind::Mp3Lib:
          bytes = Mp3(artist, f, t);
          break;
        case Kind::FlacMix:
          extension = tenth ? "flac" : "mp3";
          bytes = tenth ? Flac(artist, f, t) : Mp3(artist, f, t);
          break;
        case Kind::OpusMix:
          extension = tenth ? "opus" : "mp3";
          bytes = tenth ? Opus(artist, f, t) : Mp3(artist, f, t);
          break;
      }
      char name[32];
      std::snprintf(name, sizeof name, "%02d Track.%s", t, extension);
      Write(folder / name, bytes);
    }
  }
  return 0;
}
