#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Builders of small MPEG and Ogg files for the audio readers' tests.
namespace ondrill::test {

inline std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

inline void PutBe32(std::string& out, size_t pos, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[pos + i] = static_cast<char>(value >> (24 - 8 * i));
}

inline void PutLe32(std::string& out, size_t pos, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[pos + i] = static_cast<char>(value >> (8 * i));
}

inline std::string Le32(uint32_t value) {
  std::string out(4, '\0');
  PutLe32(out, 0, value);
  return out;
}

// MPEG 1 Layer III, 128 kbit/s, 44100 Hz, joint stereo: 417-byte frames.
inline const std::string kCbrHeader = Bytes({0xFF, 0xFB, 0x90, 0x64});
inline constexpr size_t kCbrFrameLength = 417;

// Back-to-back frames with the given header, cut to exactly `size` bytes.
inline std::string Frames(size_t size, const std::string& header = kCbrHeader,
                          size_t frameLength = kCbrFrameLength) {
  std::string out(size, '\0');
  for (size_t pos = 0; pos < size; pos += frameLength) {
    out.replace(pos, std::min<size_t>(4, size - pos), header, 0, std::min<size_t>(4, size - pos));
  }
  return out;
}

// An ID3v2 header declaring `totalSize` bytes (header included), padded with
// zeros up to that size; `padTo` may be smaller to make the tag look longer
// than the bytes that follow.
inline std::string Id3v2Tag(uint32_t totalSize, uint32_t padTo) {
  const uint32_t body = totalSize - 10;
  std::string out = Bytes({'I', 'D', '3', 3, 0, 0, static_cast<int>((body >> 21) & 0x7F),
                           static_cast<int>((body >> 14) & 0x7F),
                           static_cast<int>((body >> 7) & 0x7F), static_cast<int>(body & 0x7F)});
  out.resize(padTo, '\0');
  return out;
}
inline std::string Id3v2Tag(uint32_t totalSize) {
  return Id3v2Tag(totalSize, totalSize);
}

inline std::string Id3v1Tag() {
  std::string out = "TAG";
  out.resize(128, '\0');
  return out;
}

// An Ogg Vorbis file: the first page with the identification packet at
// offset 28, a second page with the comment header, filler, and optionally a
// last page near the end.
struct OggSpec {
  uint8_t Channels = 2;
  uint32_t SampleRate = 44100;
  uint32_t NominalBitRate = 128000;
  std::string Vendor = "Xiph.Org libVorbis I 20200704 (Reducing Environment)";
  std::vector<std::string> Comments;
  std::optional<int64_t> CommentCount;  // default: the number of Comments
  size_t Size = 4096;                   // total file size (at least what the headers need)
  bool LastPage = true;
  uint64_t Granule = 0;
  size_t LastPageFromEnd = 200;  // where "OggS" of the last page starts
};

inline std::string OggPageHeader(uint64_t granule, uint8_t segments) {
  std::string out = "OggS";
  out += Bytes({0, 0});
  for (int i = 0; i < 8; ++i) out += static_cast<char>(granule >> (8 * i));
  out += std::string(12, '\0');  // serial, sequence, checksum
  out += static_cast<char>(segments);
  return out;
}

inline std::string IdentificationPacket(uint8_t channels, uint32_t rate, uint32_t nominal) {
  std::string out = "\1vorbis";
  out += Le32(0) + static_cast<char>(channels) + Le32(rate) + Le32(0) + Le32(nominal) + Le32(0);
  out += Bytes({0xB8, 0x01});
  return out;
}

inline std::string CommentPacket(const std::string& vendor, const std::vector<std::string>& items,
                                 std::optional<int64_t> count) {
  std::string out = "\3vorbis";
  out += Le32(static_cast<uint32_t>(vendor.size())) + vendor;
  out += Le32(static_cast<uint32_t>(count.value_or(static_cast<int64_t>(items.size()))));
  for (const std::string& item : items) out += Le32(static_cast<uint32_t>(item.size())) + item;
  out += '\1';
  return out;
}

inline std::string OggFile(const OggSpec& layout) {
  std::string out = OggPageHeader(0, 1) + '\x1e';
  out += IdentificationPacket(layout.Channels, layout.SampleRate, layout.NominalBitRate);
  out += OggPageHeader(0, 1) + '\xff';
  out += CommentPacket(layout.Vendor, layout.Comments, layout.CommentCount);
  if (out.size() < layout.Size) out.resize(layout.Size, '\0');
  if (layout.LastPage) {
    const std::string page = OggPageHeader(layout.Granule, 0);
    out.replace(out.size() - layout.LastPageFromEnd, page.size(), page);
  }
  return out;
}

// One ADTS frame (raw AAC) of `length` bytes, header included, sample-rate
// index 4 (44100 Hz) unless given; `blocks` raw data blocks less one.
inline std::string AdtsFrame(size_t length, int blocks = 0, int rateIndex = 4, bool crc = false) {
  std::string out(length, '\x21');
  const std::string header =
      Bytes({0xFF, crc ? 0xF0 : 0xF1, 0x40 | rateIndex << 2, 0x80 | int(length >> 11),
             int(length >> 3) & 0xFF, int(length & 7) << 5 | 0x1F, 0xFC | blocks});
  out.replace(0, std::min(header.size(), length), header, 0, std::min(header.size(), length));
  return out;
}

inline std::string AdtsStream(size_t frames, size_t length = 300) {
  std::string out;
  for (size_t i = 0; i < frames; ++i) out += AdtsFrame(length);
  return out;
}

}  // namespace ondrill::test
