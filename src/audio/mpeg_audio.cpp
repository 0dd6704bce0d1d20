#include "audio/mpeg_audio.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "audio/byte_view.h"
#include "audio/mpeg_frame_count.h"
#include "platform/file_bytes.h"
#include "platform/id3_layout.h"

namespace ondrill::mpeg {
namespace {

constexpr uint8_t kVersionReserved = 1;
constexpr uint8_t kVersion1 = 3;
constexpr uint8_t kLayerReserved = 0;
constexpr uint8_t kLayer1 = 3;
constexpr uint8_t kSingleChannel = 3;

// kbit/s by row and bit-rate index. Rows: MPEG 1 Layer I, II, III; MPEG 2 and
// 2.5 Layer I; MPEG 2 and 2.5 Layers II and III.
constexpr std::array<std::array<uint16_t, 16>, 5> kBitRates{{
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
}};

// Hz by version index and sample-rate index.
constexpr std::array<std::array<uint32_t, 4>, 4> kSampleRates{{
    {11025, 12000, 8000, 0},
    {0, 0, 0, 0},
    {22050, 24000, 16000, 0},
    {44100, 48000, 32000, 0},
}};

// Samples per frame / 8 by MPEG 1 or not, and layer index (III, II, I).
constexpr std::array<std::array<uint8_t, 4>, 2> kCoefficients{{
    {0, 72, 144, 48},   // MPEG 2 and 2.5
    {0, 144, 144, 48},  // MPEG 1
}};

// Marker distance by MPEG 1 or not, and single channel or not.
constexpr std::array<std::array<uint8_t, 2>, 2> kVBROffsets{{
    {21, 13},  // MPEG 2 and 2.5
    {36, 21},  // MPEG 1
}};

constexpr int kEncoderSearchStart = static_cast<int>(kBlockSize) - 8;

using HeaderBytes = std::array<uint8_t, 4>;

std::optional<HeaderBytes> HeaderAt(const ByteView& block, size_t pos) {
  if (!block.Has(pos, 4)) return std::nullopt;
  return HeaderBytes{block.U8(pos), block.U8(pos + 1), block.U8(pos + 2), block.U8(pos + 3)};
}

bool IsValidAt(const ByteView& block, size_t pos) {
  const auto bytes = HeaderAt(block, pos);
  return bytes && IsValidHeader(*bytes);
}

VBRData ReadVBRHeader(const ByteView& block, size_t v) {
  VBRData vbr;
  if (block.Matches(v, "Xing")) {
    vbr.Present = true;
    vbr.Marker = "Xing";
    vbr.FrameCount = static_cast<int32_t>(block.Be32(v + 8));
    vbr.ByteCount = static_cast<int32_t>(block.Be32(v + 12));
    vbr.QualityByte = block.U8(v + 119);
    vbr.VendorText = block.Text(v + 120, 8);
  } else if (block.Matches(v, "VBRI")) {
    vbr.Present = true;
    vbr.Marker = "VBRI";
    vbr.QualityByte = block.U8(v + 9);
    vbr.ByteCount = static_cast<int32_t>(block.Be32(v + 10));
    vbr.FrameCount = static_cast<int32_t>(block.Be32(v + 14));
  }
  return vbr;
}

}  // namespace

bool IsValidHeader(const std::array<uint8_t, 4>& b) {
  return b[0] == 0xFF && (b[1] & 0xE0) == 0xE0 && ((b[1] >> 3) & 3) != kVersionReserved &&
         ((b[1] >> 1) & 3) != kLayerReserved && (b[2] >> 4) != 0 && (b[2] >> 4) != 15 &&
         ((b[2] >> 2) & 3) != 3 && (b[3] & 3) != 2;
}

FrameInfo DecodeHeader(const std::array<uint8_t, 4>& b) {
  FrameInfo frame;
  frame.HeaderBytes = b;
  frame.VersionIndex = (b[1] >> 3) & 3;
  frame.LayerIndex = (b[1] >> 1) & 3;
  frame.BitRateIndex = b[2] >> 4;
  frame.SampleRateIndex = (b[2] >> 2) & 3;
  frame.Padded = (b[2] & 2) != 0;
  frame.ChannelMode = b[3] >> 6;
  return frame;
}

int BitRateKbps(const FrameInfo& frame) {
  const uint8_t version = frame.VersionIndex & 3;
  const uint8_t layer = frame.LayerIndex & 3;
  if (version == kVersionReserved || layer == kLayerReserved) return 0;
  size_t row = 0;
  if (version == kVersion1) {
    row = static_cast<size_t>(kLayer1 - layer);  // I, II, III
  } else {
    row = layer == kLayer1 ? 3 : 4;
  }
  return kBitRates[row][frame.BitRateIndex & 15];
}

int SampleRateHz(const FrameInfo& frame) {
  return static_cast<int>(kSampleRates[frame.VersionIndex & 3][frame.SampleRateIndex & 3]);
}

int FrameCoefficient(const FrameInfo& frame) {
  return kCoefficients[(frame.VersionIndex & 3) == kVersion1][frame.LayerIndex & 3];
}

int FrameLength(const FrameInfo& frame) {
  const int64_t sampleRate = SampleRateHz(frame);
  if (sampleRate == 0) return 0;
  const int64_t length = int64_t{FrameCoefficient(frame)} * BitRateKbps(frame) * 1000 / sampleRate;
  const int padding = (frame.LayerIndex & 3) == kLayer1 ? 4 : 1;
  return static_cast<int>(length) + (frame.Padded ? padding : 0);
}

int VBRHeaderOffset(const FrameInfo& frame) {
  return kVBROffsets[(frame.VersionIndex & 3) == kVersion1][frame.ChannelMode == kSingleChannel];
}

bool SearchFirstFrame(const ByteView& block, FrameInfo& first, VBRData& vbr) {
  first = FrameInfo{};
  for (size_t p = 0; p <= kLastSearchPosition; ++p) {
    if (block.U8(p) != 0xFF) continue;  // no header starts elsewhere: a cheap first test
    const auto bytes = HeaderAt(block, p);
    if (!bytes || !IsValidHeader(*bytes)) continue;
    FrameInfo frame = DecodeHeader(*bytes);
    const int length = FrameLength(frame);
    if (!IsValidAt(block, p + static_cast<size_t>(length))) continue;
    frame.Present = true;
    frame.Offset = static_cast<int32_t>(p);
    frame.Length = static_cast<uint16_t>(length);
    first = frame;
    vbr = ReadVBRHeader(block, p + static_cast<size_t>(VBRHeaderOffset(frame)));
    return true;
  }
  return false;
}

std::string SearchEncoder(const ByteView& block, int frameLength) {
  // The name starting nearest to kEncoderSearchStart, at most two frames
  // before it, wins; the window is searched forwards, the last find kept.
  const int reach = std::min(2 * frameLength, kEncoderSearchStart);
  if (reach < 0) return {};
  const auto from = static_cast<size_t>(kEncoderSearchStart - reach);
  const std::string_view window = block.Chars(from, static_cast<size_t>(reach) + 4);
  size_t last = std::string_view::npos;
  bool lame = false;
  for (const std::string_view name : {std::string_view("LAME"), std::string_view("GOGO")}) {
    for (size_t at = window.find(name); at != std::string_view::npos;
         at = window.find(name, at + 1)) {
      if (last == std::string_view::npos || at > last) {
        last = at;
        lame = name == "LAME";
      }
    }
  }
  if (last == std::string_view::npos) return {};
  return lame ? block.Text(from + last, 8) : "GOGO";
}

}  // namespace ondrill::mpeg

namespace ondrill {
namespace {

using mpeg::kBlockSize;

constexpr size_t kCountBlockSize = 256 * 1024;

// Frames chained from `start` up to `end`, the file read in large blocks; a
// failed read ends the count like a position that holds no frame.
int64_t CountFramesToEnd(FileBytes& bytes, int64_t start, int64_t end, const FrameInfo& first) {
  std::vector<uint8_t> buffer(kCountBlockSize);
  int64_t frames = 0;
  int64_t pos = start;
  while (pos < end && end - pos >= 4) {
    const auto wanted = static_cast<size_t>(std::min<int64_t>(end - pos, kCountBlockSize));
    const size_t got = bytes.ReadAt(pos, buffer.data(), wanted);
    const mpeg::FrameRun run =
        mpeg::CountFrames(std::span<const uint8_t>(buffer.data(), got), 0, first);
    frames += run.Frames;
    if (run.Broken || run.Frames == 0 || got < wanted) break;
    pos += static_cast<int64_t>(run.Next);
  }
  return frames;
}

// A frame confirmed in the end block whose bit rate differs from the first
// frame's, in a stream of the same kind.
bool EndBlockShowsAnotherBitRate(const ByteView& block, const FrameInfo& first) {
  FrameInfo last;
  VBRData unused;
  if (!mpeg::SearchFirstFrame(block, last, unused)) return false;
  return last.VersionIndex == first.VersionIndex && last.LayerIndex == first.LayerIndex &&
         last.SampleRateIndex == first.SampleRateIndex && last.BitRateIndex != first.BitRateIndex;
}

}  // namespace

void TMPEGaudio::Clear() noexcept {
  FileSize = 0;
  CountedFrames = 0;
  EncoderTag.clear();
  VBRHeader = VBRData{};
  FirstFrame = FrameInfo{};
  ID3v1Probe.Clear();
  ID3v2Probe.Clear();
}

bool TMPEGaudio::ReadFromFile(const std::string& path) noexcept {
  FileBytes bytes(path);
  return ReadFrom(bytes);
}

bool TMPEGaudio::ReadFrom(FileBytes& bytes) noexcept {
  Clear();
  bool result = false;
  try {
    result = Analyse(bytes);
  } catch (...) {
    // Only memory can run out here; it counts as a failed read.
    result = false;
  }
  if (!FirstFrame.Present) Clear();
  return result;
}

bool TMPEGaudio::Analyse(FileBytes& bytes) {
  if (!ID3v1Probe.ReadFrom(bytes)) return false;
  if (!ID3v2Probe.ReadFrom(bytes)) return false;
  if (!bytes.IsOpen()) return false;
  FileSize = bytes.Size();
  const int64_t tagSize = ID3v2Probe.TagSize;

  // What a short read leaves unfilled is zeroed, so that it can never pass
  // for a header.
  std::array<uint8_t, kBlockSize> buffer;
  const auto readBlock = [&bytes, &buffer](int64_t position) {
    const size_t got = bytes.ReadAt(position, buffer.data(), buffer.size());
    std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(got), buffer.end(), uint8_t{0});
    return got;
  };
  const ByteView block(buffer);
  const size_t gotA = readBlock(tagSize);
  bool found = mpeg::SearchFirstFrame(block, FirstFrame, VBRHeader);
  const bool foundInA = found;

  if (!found && gotA == buffer.size()) {
    readBlock((FileSize - tagSize) / 2);
    found = mpeg::SearchFirstFrame(block, FirstFrame, VBRHeader);
  }

  if (found && !VBRHeader.Present) {
    // Without a VBR header, frames of differing bit rates near the start or
    // the end mean the bit rate varies: the play time then comes from a count
    // of all frames. Only a stream that starts in block A is counted.
    bool oneBitRate = true;
    if (foundInA) {
      oneBitRate = mpeg::CountFrames(std::span<const uint8_t>(buffer.data(), gotA),
                                     static_cast<size_t>(FirstFrame.Offset), FirstFrame)
                       .OneBitRate;
    }

    // The end block stops where an ID3v1 tag begins.
    const int64_t audioEnd = FileSize - (ID3v1Probe.TagFound ? TId3v1Block::kSize : 0);
    const int64_t position = audioEnd - static_cast<int64_t>(kBlockSize);
    bool endRead = false;
    if (position >= 0) {
      endRead = readBlock(position) == buffer.size();
    }
    if (endRead) {
      EncoderTag = mpeg::SearchEncoder(block, FirstFrame.Length);
      if (foundInA && oneBitRate) oneBitRate = !EndBlockShowsAnotherBitRate(block, FirstFrame);
    }
    if (foundInA && !oneBitRate) {
      CountedFrames = CountFramesToEnd(bytes, tagSize + FirstFrame.Offset, audioEnd, FirstFrame);
    }
    if (!endRead) return false;
  }
  return true;
}

double TMPEGaudio::Duration() const {
  if (!FirstFrame.Present) return 0;
  if (VBRHeader.Present && VBRHeader.FrameCount > 0) {
    const int sampleRate = mpeg::SampleRateHz(FirstFrame);
    if (sampleRate <= 0) return 0;
    return double(mpeg::FrameCoefficient(FirstFrame)) * VBRHeader.FrameCount * 8 / sampleRate;
  }
  if (CountedFrames > 0) {
    const int sampleRate = mpeg::SampleRateHz(FirstFrame);
    if (sampleRate <= 0) return 0;
    return double(mpeg::FrameCoefficient(FirstFrame)) * double(CountedFrames) * 8 / sampleRate;
  }
  const int bitRate = mpeg::BitRateKbps(FirstFrame);
  if (bitRate <= 0) return 0;
  const int64_t audioBytes = FileSize - ID3v2Probe.TagSize - FirstFrame.Offset;
  return double(audioBytes) * 8 / bitRate / 1000;
}

}  // namespace ondrill
