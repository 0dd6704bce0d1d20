#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "audio/mpeg_audio.h"

namespace ondrill::mpeg {

// How far a chain of frames runs through a span of bytes.
struct FrameRun {
  int64_t Frames = 0;
  // Where the frame after the last counted one starts; may lie past the span
  // when that frame's body does not fit.
  size_t Next = 0;
  // Stopped at a position that holds no frame of the stream (as opposed to
  // running out of bytes).
  bool Broken = false;
  // Every counted frame has the bit rate of the first counted one.
  bool OneBitRate = true;
};

// Counts the frames chained from `start`, one frame length after the other,
// while a whole header fits the bytes. A frame belongs to the stream when its
// header is valid and has the version, layer and sample rate of `first`.
FrameRun CountFrames(std::span<const uint8_t> bytes, size_t start, const FrameInfo& first);

}  // namespace ondrill::mpeg
