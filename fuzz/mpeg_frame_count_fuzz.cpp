// The frame count of VBR MP3 files over any bytes: the first four bytes give
// the stream's kind when they form a valid header, the fifth where to start.
#include <cstdint>
#include <span>

#include "audio/mpeg_frame_count.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::array<uint8_t, 4> header{0xFF, 0xFB, 0x90, 0x64};
  if (size >= 4 && ondrill::mpeg::IsValidHeader({data[0], data[1], data[2], data[3]})) {
    header = {data[0], data[1], data[2], data[3]};
  }
  const ondrill::FrameInfo first = ondrill::mpeg::DecodeHeader(header);
  const size_t start = size >= 5 ? data[4] % 8 : 0;
  const std::span<const uint8_t> bytes(data, size);
  const ondrill::mpeg::FrameRun run = ondrill::mpeg::CountFrames(bytes, start, first);
  // Every counted frame takes at least one header's bytes.
  if (run.Frames < 0 || (run.Frames > 0 && run.Next < start + 4 * size_t(run.Frames))) {
    __builtin_trap();
  }
  if (run.Broken && run.Next + 4 > size) __builtin_trap();
  return 0;
}
