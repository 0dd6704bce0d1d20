#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "tags/id3_frame.h"

namespace ondrill {

class TOdID3Controller;

// The frames of a tag in file order; several of one kind may stand in it.
class TOdID3Frames {
 public:
  size_t Count() const { return frames_.size(); }
  TOdID3Frame& operator[](size_t index) const { return *frames_[index]; }
  // The first frame of a kind, or null.
  TOdID3Frame* Find(TOdID3FrameID id) const;
  // The next frame after `frame` of the same kind, or null.
  TOdID3Frame* FindNext(const TOdID3Frame& frame) const;
  TOdID3Frame& Append(std::unique_ptr<TOdID3Frame> frame);
  void Remove(const TOdID3Frame& frame);
  void Clear();

  // Reads every frame from the stream's position on (the frame loop).
  void Read(TOdID3Controller& controller, TOdID3Stream& working, TOdID3Version version);

 private:
  void Renumber(size_t from);

  std::vector<std::unique_ptr<TOdID3Frame>> frames_;
};

// A new empty frame of the class that represents `id`.
std::unique_ptr<TOdID3Frame> CreateFrame(TOdID3FrameID id, std::string identifier);

}  // namespace ondrill
