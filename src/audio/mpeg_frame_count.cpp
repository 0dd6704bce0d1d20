/*
 * Walks frames header to header by each decoded frame length, counting while headers match the
 * first frame's version, layer and sample rate, and noting any change of bit rate.
 */
#include "audio/mpeg_frame_count.h"

namespace ondrill::mpeg {

FrameRun CountFrames(std::span<const uint8_t> bytes, size_t start, const FrameInfo& first) {
  FrameRun run;
  run.Next = start;
  int bitRateIndex = -1;
  size_t pos = start;
  // The first test keeps the subtraction from wrapping once a frame length has carried pos past
  // the end of the span.
  while (pos <= bytes.size() && bytes.size() - pos >= 4) {
    const std::array<uint8_t, 4> header{bytes[pos], bytes[pos + 1], bytes[pos + 2], bytes[pos + 3]};
    if (!IsValidHeader(header)) {
      run.Broken = true;
      break;
    }
    const FrameInfo frame = DecodeHeader(header);
    const int length = FrameLength(frame);
    if (frame.VersionIndex != first.VersionIndex || frame.LayerIndex != first.LayerIndex ||
        frame.SampleRateIndex != first.SampleRateIndex || length < 4) {
      run.Broken = true;
      break;
    }
    if (bitRateIndex < 0) bitRateIndex = frame.BitRateIndex;
    if (frame.BitRateIndex != bitRateIndex) run.OneBitRate = false;
    ++run.Frames;
    pos += static_cast<size_t>(length);
    run.Next = pos;
  }
  return run;
}

}  // namespace ondrill::mpeg
