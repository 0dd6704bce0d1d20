#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "audio/byte_view.h"
#include "audio/id3v1_probe.h"
#include "audio/id3v2_probe.h"

namespace ondrill {

class FileBytes;

// The decoded header of the first confirmed frame. All other fields are
// meaningless while Present is false.
struct FrameInfo {
  bool Present = false;
  int32_t Offset = 0;  // within the block it was found in
  uint16_t Length = 0;
  std::array<uint8_t, 4> HeaderBytes{};
  uint8_t VersionIndex = 0;  // 0 MPEG 2.5, 1 reserved, 2 MPEG 2, 3 MPEG 1
  uint8_t LayerIndex = 0;    // 0 reserved, 1 Layer III, 2 Layer II, 3 Layer I
  uint8_t BitRateIndex = 0;
  uint8_t SampleRateIndex = 0;
  bool Padded = false;
  uint8_t ChannelMode = 0;  // 3 is a single channel
};

// A "Xing" or "VBRI" header found inside the first frame.
struct VBRData {
  bool Present = false;
  std::string Marker;
  int32_t FrameCount = 0;
  int32_t ByteCount = 0;
  uint8_t QualityByte = 0;
  std::string VendorText;  // "Xing" only
};

// Frame header arithmetic, exposed for the analyser's tests.
namespace mpeg {

inline constexpr size_t kBlockSize = 3458;
inline constexpr size_t kLastSearchPosition = 1729;

bool IsValidHeader(const std::array<uint8_t, 4>& bytes);
FrameInfo DecodeHeader(const std::array<uint8_t, 4>& bytes);
int BitRateKbps(const FrameInfo& frame);
int SampleRateHz(const FrameInfo& frame);
// Samples per frame divided by 8.
int FrameCoefficient(const FrameInfo& frame);
int FrameLength(const FrameInfo& frame);
// Distance from the header start to a "Xing" or "VBRI" marker.
int VBRHeaderOffset(const FrameInfo& frame);

// The frame search over one block: the first position 0 to 1729 whose header
// is followed, one frame length further on, by another valid header. On
// success fills `first` and replaces `vbr` with what the frame holds.
bool SearchFirstFrame(const ByteView& block, FrameInfo& first, VBRData& vbr);

// "LAME" with its four following bytes, or "GOGO", searched backwards from
// just before the end of the end block over twice the frame length.
std::string SearchEncoder(const ByteView& block, int frameLength);

}  // namespace mpeg

// Play time of an MPEG audio file from its frame headers, without decoding.
// Reads the two probes' bytes and at most three blocks of 3458 bytes; only a
// file whose bit rate varies without a VBR header is read on to its end.
class TMPEGaudio {
 public:
  TMPEGaudio() { Clear(); }

  // 64-bit so that files of 2 GiB and more are measured like any other.
  int64_t FileSize = 0;
  // Frames counted through the whole file when the bit rate varies and no
  // VBR header states their number; 0 otherwise.
  int64_t CountedFrames = 0;
  std::string EncoderTag;
  VBRData VBRHeader;
  FrameInfo FirstFrame;
  TID3v1 ID3v1Probe;
  TID3v2 ID3v2Probe;

  void Clear() noexcept;

  // True when every read attempted succeeded, whether or not frames were
  // found. Never throws; the file is closed before it returns.
  bool ReadFromFile(const std::string& path) noexcept;
  // The same over the bytes of a file already opened.
  bool ReadFrom(FileBytes& bytes) noexcept;

  // Seconds; 0 when no frame was confirmed.
  double Duration() const;

 private:
  bool Analyse(FileBytes& bytes);
};

}  // namespace ondrill
