// The ADTS frame count of raw AAC over any bytes, as a span and as a file.
#include <cstdint>
#include <span>

#include "audio/adts_frames.h"
#include "platform/file_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ondrill::adts::FrameRun run =
      ondrill::adts::CountAdtsFrames(std::span<const uint8_t>(data, size), 0);
  // Every counted frame takes at least one header's bytes and 1024 samples.
  if (run.Frames < 0 || run.Next < 7 * size_t(run.Frames) || run.Samples < 1024 * run.Frames) {
    __builtin_trap();
  }
  if (run.Frames > 0 && run.SampleRate == 0) __builtin_trap();

  ondrill::FileBytes bytes = ondrill::FileBytes::FromMemory({data, size});
  const double duration = ondrill::adts::AdtsDuration(bytes);
  if (!(duration >= 0)) __builtin_trap();
  return 0;
}
