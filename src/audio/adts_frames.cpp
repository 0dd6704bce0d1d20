/*
 * Times a raw AAC stream made of ADTS frames by walking the chain of frame headers and adding up
 * their samples. AdtsDuration skips any ID3v2 tag, reads the file in 256 KiB blocks and hands each
 * block to CountAdtsFrames. It carries the sample rate from one block to the next, so every frame
 * must match the first. Each block starts at the frame after the last one counted, so a frame cut
 * off by the block's end is read again whole.
 */
#include "audio/adts_frames.h"

#include <algorithm>
#include <array>
#include <vector>

#include "audio/id3v2_probe.h"
#include "platform/file_bytes.h"

namespace ondrill::adts {
namespace {

constexpr size_t kHeaderSize = 7;
constexpr int64_t kSamplesPerBlock = 1024;
constexpr size_t kReadBlockSize = 256 * 1024;
constexpr int64_t kMaxBytesRead = 64 * 1024 * 1024;

constexpr std::array<uint32_t, 16> kSampleRates = {96000, 88200, 64000, 48000, 44100, 32000,
                                                   24000, 22050, 16000, 12000, 11025, 8000,
                                                   7350,  0,     0,     0};

}  // namespace

FrameRun CountAdtsFrames(std::span<const uint8_t> bytes, size_t start, uint32_t sampleRate) {
  FrameRun run;
  run.Next = start;
  run.SampleRate = sampleRate;
  size_t pos = start;
  while (pos <= bytes.size() && bytes.size() - pos >= kHeaderSize) {
    const uint8_t* h = bytes.data() + pos;
    // Sync word 0xFFF and layer 0.
    const bool sync = h[0] == 0xFF && (h[1] & 0xF6) == 0xF0;
    const uint32_t rate = kSampleRates[(h[2] >> 2) & 0x0F];
    // The 13-bit frame length, header included, is made of the low 2 bits of byte 3, all of byte 4
    // and the top 3 bits of byte 5. For example, bytes 0x01, 0x00 and 0x20 give 2048 + 0 + 1 =
    // 2049.
    const size_t length = size_t{h[3] & 3u} << 11 | size_t{h[4]} << 3 | h[5] >> 5;
    // A set low bit in byte 1 means no CRC follows, so the header is 7 bytes; otherwise it is 9.
    const size_t headerSize = (h[1] & 1) != 0 ? kHeaderSize : kHeaderSize + 2;  // with a CRC
    // Refusing a length shorter than its header makes pos always move forward, so the loop ends.
    if (!sync || rate == 0 || length < headerSize ||
        (run.SampleRate != 0 && rate != run.SampleRate)) {
      run.Broken = true;
      break;
    }
    run.SampleRate = rate;
    ++run.Frames;
    // The low 2 bits of byte 6 give the number of blocks in the frame minus one, so 1 means 2 ×
    // 1024 = 2048 samples.
    run.Samples += kSamplesPerBlock * ((h[6] & 3) + 1);
    pos += length;
    run.Next = pos;
  }
  return run;
}

double AdtsDuration(const std::string& path) noexcept {
  FileBytes bytes(path);
  return AdtsDuration(bytes);
}

double AdtsDuration(FileBytes& bytes) noexcept {
  try {
    TID3v2 tag;
    if (!tag.ReadFrom(bytes)) return 0;
    const int64_t begin = tag.TagSize;
    const int64_t end = bytes.Size();
    std::vector<uint8_t> buffer(kReadBlockSize);
    int64_t pos = begin;
    int64_t samples = 0;
    uint32_t rate = 0;
    bool bounded = false;
    while (end - pos >= static_cast<int64_t>(kHeaderSize)) {
      if (pos - begin >= kMaxBytesRead) {
        bounded = true;
        break;
      }
      const auto wanted = static_cast<size_t>(std::min<int64_t>(end - pos, kReadBlockSize));
      const size_t got = bytes.ReadAt(pos, buffer.data(), wanted);
      const FrameRun run = CountAdtsFrames(std::span<const uint8_t>(buffer.data(), got), 0, rate);
      samples += run.Samples;
      rate = run.SampleRate;
      // A short read means the file ended or the read failed, and nothing follows this block.
      if (run.Broken || run.Frames == 0 || got < wanted) break;
      pos += static_cast<int64_t>(run.Next);
    }
    if (rate == 0 || samples == 0) return 0;
    const double counted = double(samples) / rate;
    // Stopped by the bound: the rest is taken to be like what was counted.
    if (bounded) return counted * double(end - begin) / double(pos - begin);
    return counted;
  } catch (...) {
    // Only memory can run out here; the file then has no known length.
    return 0;
  }
}

}  // namespace ondrill::adts
