#pragma once

#include <string>
#include <utility>
#include <vector>

#include "audio/audio_files.h"

// Small MP3 files with ID3v2.3 and ID3v1 tags for the playlist tests.
namespace ondrill::test {

// An ID3v2.3 tag of ISO-8859-1 text frames, e.g. {{"TIT2", "Song"}, {"TPE1", "A/B"}}.
inline std::string Id3v23(const std::vector<std::pair<std::string, std::string>>& frames) {
  std::string body;
  for (const auto& [id, text] : frames) {
    const std::string content = std::string(1, '\0') + text;
    std::string header = id + std::string(6, '\0');
    PutBe32(header, 4, static_cast<uint32_t>(content.size()));
    body += header + content;
  }
  const auto size = static_cast<uint32_t>(body.size());
  return Bytes({'I', 'D', '3', 3, 0, 0, static_cast<int>((size >> 21) & 0x7F),
                static_cast<int>((size >> 14) & 0x7F), static_cast<int>((size >> 7) & 0x7F),
                static_cast<int>(size & 0x7F)}) +
         body;
}

inline std::string Field(const std::string& text, size_t width) {
  std::string out = text;
  out.resize(width, '\0');
  return out;
}

inline std::string Id3v1(const std::string& title, const std::string& artist,
                         const std::string& album, const std::string& year) {
  return "TAG" + Field(title, 30) + Field(artist, 30) + Field(album, 30) + Field(year, 4) +
         Field("", 30) + '\xff';
}

// 100 constant-bit-rate frames of 128 kbit/s: 2.6 seconds of audio.
inline std::string Audio() {
  return Frames(100 * kCbrFrameLength);
}

}  // namespace ondrill::test
