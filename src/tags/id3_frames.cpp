/*
 * Keeps a tag's frames as owned objects in file order and runs the frame loop that fills them.
 * Each frame carries its own slot number in index_, which FindNext resumes from, so Append and
 * Remove keep every index_ equal to the frame's position in frames_. Read takes identifiers from
 * the stream, asks the controller for a frame for each kind and lets that frame read its own body.
 * CreateFrame picks the concrete class through FrameClassOf and falls back to TOdID3SkipFrame.
 */
#include "tags/id3_frames.h"

#include <algorithm>
#include <string>

#include "tags/id3_controller.h"
#include "tags/id3_other_frames.h"
#include "tags/id3_text_frames.h"

namespace ondrill {
namespace {

// Real tags hold a few dozen frames. A tag of nothing but empty frames would
// otherwise cost many times its own size in frame objects.
constexpr size_t kMaxFrames = 100000;

}  // namespace

// Scans from the front, so the first match in file order wins; the pointer stays owned here and
// dangles after Remove or Clear.
TOdID3Frame* TOdID3Frames::Find(TOdID3FrameID id) const {
  for (const auto& frame : frames_) {
    if (frame->FrameID() == id) return frame.get();
  }
  return nullptr;
}

TOdID3Frame* TOdID3Frames::FindNext(const TOdID3Frame& frame) const {
  // A negative index gives null at once. Otherwise the scan starts just past the frame's slot: for
  // kinds [A, B, A], FindNext on slot 0 checks slots 1 and 2 and returns slot 2.
  if (frame.Index() < 0) return nullptr;
  for (size_t i = static_cast<size_t>(frame.Index()) + 1; i < frames_.size(); ++i) {
    if (frames_[i]->FrameID() == frame.FrameID()) return frames_[i].get();
  }
  return nullptr;
}

TOdID3Frame& TOdID3Frames::Append(std::unique_ptr<TOdID3Frame> frame) {
  // The index is set before the push so it equals the new slot: with 3 frames held, the appended
  // one gets 3.
  frame->index_ = static_cast<int>(frames_.size());
  frames_.push_back(std::move(frame));
  return *frames_.back();
}

// Matches by address, not by kind, so only this exact object is removed; a frame not held here is
// ignored. Erasing destroys the frame, so `frame` must not be used afterwards.
void TOdID3Frames::Remove(const TOdID3Frame& frame) {
  const auto found = std::find_if(frames_.begin(), frames_.end(),
                                  [&frame](const auto& held) { return held.get() == &frame; });
  if (found == frames_.end()) return;
  const auto index = static_cast<size_t>(found - frames_.begin());
  frames_.erase(found);
  // Later frames shifted down by one; removing slot 1 of 4 renumbers the old slots 2 and 3 to 1
  // and 2.
  Renumber(index);
}

void TOdID3Frames::Clear() {
  // Destroys every frame, which leaves any pointer from Find or FindNext dangling.
  frames_.clear();
}

void TOdID3Frames::Renumber(size_t from) {
  for (size_t i = from; i < frames_.size(); ++i) frames_[i]->index_ = static_cast<int>(i);
}

void TOdID3Frames::Read(TOdID3Controller& controller, TOdID3Stream& working,
                        TOdID3Version version) {
  // A 2.2 frame header is a 3-byte identifier and a 3-byte size; 2.3 and 2.4 use 4-byte
  // identifiers, 4-byte sizes and 2 flag bytes, hence 6 and 10.
  const size_t idLength = version == ive2_2 ? 3 : 4;
  const int64_t minHeader = version == ive2_2 ? 6 : 10;
  // Every pass consumes at least the identifier and the size field, so the loop ends.
  while (working.RemainingInTag() >= minHeader && frames_.size() < kMaxFrames) {
    std::string identifier(idLength, '\0');
    // A short read means the tag ended inside an identifier, so the loop stops instead of parsing
    // zero-filled bytes.
    if (working.Read(reinterpret_cast<uint8_t*>(identifier.data()), idLength) < idLength) return;
    const TOdID3FrameID id = FrameIDFromString(identifier);
    // An unreadable identifier or the start of padding ends the frame list.
    if (id == fiErrorFrame || id == fiPaddingFrame) return;
    TOdID3Frame* frame = controller.AddFrameWhileReading(id, identifier);
    // With no frame from the controller the body is not read here; the next pass takes an
    // identifier from wherever the stream now stands.
    if (frame == nullptr) continue;
    frame->ReadFromStream(working, version);
  }
}

std::unique_ptr<TOdID3Frame> CreateFrame(TOdID3FrameID id, std::string identifier) {
  using C = TOdID3FrameClass;
  // Covers every TOdID3FrameClass value; the identifier text is moved into the new frame.
  switch (FrameClassOf(id)) {
    case C::BinaryFrame:
      return std::make_unique<TOdID3BinaryFrame>(id, std::move(identifier));
    case C::SkipFrame:
      return std::make_unique<TOdID3SkipFrame>(id, std::move(identifier));
    case C::TextFrame:
      return std::make_unique<TOdID3TextFrame>(id, std::move(identifier));
    case C::NumberFrame:
      return std::make_unique<TOdID3NumberFrame>(id, std::move(identifier));
    case C::SimpleListFrame:
      return std::make_unique<TOdID3SimpleListFrame>(id, std::move(identifier));
    case C::TimestampFrame:
      return std::make_unique<TOdID3TimestampFrame>(id, std::move(identifier));
    case C::ContentFrame:
      return std::make_unique<TOdID3ContentFrame>(id, std::move(identifier));
    case C::UserFrame:
      return std::make_unique<TOdID3UserFrame>(id, std::move(identifier));
    case C::URLFrame:
      return std::make_unique<TOdID3URLFrame>(id, std::move(identifier));
    case C::URLUserFrame:
      return std::make_unique<TOdID3URLUserFrame>(id, std::move(identifier));
    case C::DoubleListFrame:
      return std::make_unique<TOdID3DoubleListFrame>(id, std::move(identifier));
    case C::PictureFrame:
      return std::make_unique<TOdID3PictureFrame>(id, std::move(identifier));
    case C::GeneralObjFrame:
      return std::make_unique<TOdID3GeneralObjFrame>(id, std::move(identifier));
    case C::PopularimeterFrame:
      return std::make_unique<TOdID3PopularimeterFrame>(id, std::move(identifier));
    case C::PlayCounterFrame:
      return std::make_unique<TOdID3PlayCounterFrame>(id, std::move(identifier));
    case C::AudioEncryptionFrame:
      return std::make_unique<TOdID3AudioEncryptionFrame>(id, std::move(identifier));
    case C::TermsOfUseFrame:
      return std::make_unique<TOdID3TermsOfUseFrame>(id, std::move(identifier));
    case C::OwnershipFrame:
      return std::make_unique<TOdID3OwnershipFrame>(id, std::move(identifier));
  }
  // Reached only by a value outside the enum, which is treated like SkipFrame.
  return std::make_unique<TOdID3SkipFrame>(id, std::move(identifier));
}

}  // namespace ondrill
