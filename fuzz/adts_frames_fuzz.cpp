// The ADTS frame count of raw AAC over any bytes, and through a file.
#include <cstdint>
#include <span>

#include "audio/adts_frames.h"
#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ondrill::adts::FrameRun run =
      ondrill::adts::CountAdtsFrames(std::span<const uint8_t>(data, size), 0);
  // Every counted frame takes at least one header's bytes and 1024 samples.
  if (run.Frames < 0 || run.Next < 7 * size_t(run.Frames) || run.Samples < 1024 * run.Frames) {
    __builtin_trap();
  }
  if (run.Frames > 0 && run.SampleRate == 0) __builtin_trap();

  static FuzzFile file("input.aac");
  const double duration = ondrill::adts::AdtsDuration(file.Write(data, size));
  if (!(duration >= 0)) __builtin_trap();
  return 0;
}
