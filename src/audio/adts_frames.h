#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace ondrill {
class FileBytes;
}

namespace ondrill::adts {

// How far a chain of ADTS frames (raw AAC) runs through a span of bytes.
struct FrameRun {
  int64_t Frames = 0;
  int64_t Samples = 0;      // per channel
  uint32_t SampleRate = 0;  // of the first frame; 0 when none was found
  // Where the frame after the last counted one starts; may lie past the span.
  size_t Next = 0;
  // Stopped at a position that holds no frame of the stream.
  bool Broken = false;
};

// Counts the frames chained from `start` while a whole header fits the bytes.
// A frame belongs to the stream when its header is valid and has the sample
// rate of the first one (or `sampleRate`, when not 0).
FrameRun CountAdtsFrames(std::span<const uint8_t> bytes, size_t start, uint32_t sampleRate = 0);

// Play time in seconds of the ADTS stream that starts the file (after an
// ID3v2 tag, if any); 0 when there is none. Reads at most 64 MiB; a longer
// stream is timed by the share of its bytes counted. Never throws.
double AdtsDuration(const std::string& path) noexcept;
double AdtsDuration(FileBytes& bytes) noexcept;

}  // namespace ondrill::adts
