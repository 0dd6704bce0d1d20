#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Small FLAC files for the TagLib reader's tests: the stream information and
// a comment block, optionally a picture block, and a few bytes standing in
// for the audio frames.
namespace ondrill::test {

inline std::string FlacBlockHeader(int type, bool last, size_t length) {
  std::string out(4, '\0');
  out[0] = static_cast<char>((last ? 0x80 : 0) | type);
  out[1] = static_cast<char>(length >> 16);
  out[2] = static_cast<char>(length >> 8);
  out[3] = static_cast<char>(length);
  return out;
}

inline std::string FlacLe32(uint32_t value) {
  std::string out;
  for (int i = 0; i < 4; ++i) out += static_cast<char>(value >> (8 * i));
  return out;
}

inline std::string FlacBe32(uint32_t value) {
  std::string out;
  for (int i = 3; i >= 0; --i) out += static_cast<char>(value >> (8 * i));
  return out;
}

// 44100 Hz, 2 channels, 16 bits; `samples` per channel.
inline std::string FlacStreamInfo(uint64_t samples, uint32_t rate = 44100) {
  std::string out = {0x10, 0x00, 0x10, 0x00, 0, 0, 0, 0, 0, 0};  // block sizes 4096, frame sizes
  // 20 bits rate, 3 bits channels - 1, 5 bits bits - 1, 36 bits samples.
  const uint64_t packed =
      uint64_t{rate} << 44 | uint64_t{1} << 41 | uint64_t{15} << 36 | (samples & 0xFFFFFFFFFull);
  for (int i = 7; i >= 0; --i) out += static_cast<char>(packed >> (8 * i));
  out += std::string(16, '\0');  // MD5
  return out;
}

inline std::string FlacComments(const std::vector<std::string>& items) {
  std::string out = FlacLe32(6) + "tester" + FlacLe32(static_cast<uint32_t>(items.size()));
  for (const std::string& item : items) {
    out += FlacLe32(static_cast<uint32_t>(item.size())) + item;
  }
  return out;
}

// A front-cover picture block of `size` image bytes.
inline std::string FlacPicture(size_t size) {
  std::string out = FlacBe32(3) + FlacBe32(10) + "image/jpeg" + FlacBe32(0);
  out += FlacBe32(1) + FlacBe32(1) + FlacBe32(24) + FlacBe32(0);
  out += FlacBe32(static_cast<uint32_t>(size)) + std::string(size, '\xAB');
  return out;
}

inline std::string FlacFile(uint64_t samples, const std::vector<std::string>& comments,
                            size_t pictureSize = 0) {
  const std::string info = FlacStreamInfo(samples);
  const std::string tags = FlacComments(comments);
  std::string out = "fLaC" + FlacBlockHeader(0, false, info.size()) + info;
  if (pictureSize > 0) {
    const std::string picture = FlacPicture(pictureSize);
    out += FlacBlockHeader(6, false, picture.size()) + picture;
  }
  out += FlacBlockHeader(4, true, tags.size()) + tags;
  // A frame header's sync code and some bytes in place of the audio.
  out += std::string("\xFF\xF8\x69\x08\x00\x00", 6) + std::string(200, '\0');
  return out;
}

}  // namespace ondrill::test
