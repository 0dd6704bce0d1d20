/*
 * Serves TOdID3Text's lookups by frame class. Each lookup finds the first frame of an ID and gives
 * the empty value unless the component is active and the frame has the expected class. ListOf can
 * also add a frame to the tag, and throws for an ID that cannot be a list.
 */
#include "tags/id3v2.h"

#include "tags/id3_error.h"
#include "tags/id3_other_frames.h"
#include "tags/id3_text_frames.h"

namespace ondrill {
namespace {

// This value goes to SetForcedReadEncoding in the constructor.
constexpr uint8_t kForceISO8859_1 = 1;

// Returns null when the controller is inactive, the frame is missing, or the frame has another
// class. The class check is what makes the static_cast's target type right.
template <typename FrameClass>
const FrameClass* FirstOf(const TOdID3Controller& controller, TOdID3FrameID id,
                          TOdID3FrameClass frameClass) {
  if (!controller.Active()) return nullptr;
  const TOdID3Frame* frame = controller.Frames().Find(id);
  if (frame == nullptr || frame->Class() != frameClass) return nullptr;
  return static_cast<const FrameClass*>(frame);
}

}  // namespace

std::string TOdID3Text::TextOf(TOdID3FrameID id) const {
  const auto* frame = FirstOf<TOdID3TextFrame>(*owner_, id, TOdID3FrameClass::TextFrame);
  return frame ? frame->Text : std::string();
}

uint32_t TOdID3Text::NumberOf(TOdID3FrameID id) const {
  const auto* frame = FirstOf<TOdID3NumberFrame>(*owner_, id, TOdID3FrameClass::NumberFrame);
  return frame ? frame->Value : 0;
}

double TOdID3Text::TimestampOf(TOdID3FrameID id) const {
  const auto* frame = FirstOf<TOdID3TimestampFrame>(*owner_, id, TOdID3FrameClass::TimestampFrame);
  return frame ? frame->Value : 0;
}

std::vector<std::string> TOdID3Text::ListOf(TOdID3FrameID id) const {
  if (!owner_->Active()) return {};
  const TOdID3Frame* frame = owner_->Frames().Find(id);
  if (frame == nullptr) {
    // An absent ID whose class is not a simple list raises EOdID3Error instead of giving the empty
    // list.
    if (FrameClassOf(id) != TOdID3FrameClass::SimpleListFrame) {
      throw EOdID3Error(owner_->ComponentMessage(
          "Frame class '" + std::string(FrameClassName(TOdID3FrameClass::SimpleListFrame)) +
          "' cannot be used to represent frame ID '" + FrameIDToString(id, 4) + "'"));
    }
    // Reading a list kind the tag lacks leaves an empty frame of it until Close.
    frame = &owner_->AddFrame(id);
  }
  // A frame found under a list ID may still have another class; that case gives the empty list.
  if (frame->Class() != TOdID3FrameClass::SimpleListFrame) return {};
  // Only List, the 8-bit items, is returned; ListW is never consulted here.
  return static_cast<const TOdID3SimpleListFrame*>(frame)->List;
}

// texts_ only stores the pointer to *this, so binding it before the base is fully set up is
// enough.
TOdID3v2::TOdID3v2() : texts_(*this) {
  SetName("OdID3v21");
  SetForcedReadEncoding(kForceISO8859_1);
}

uint32_t TOdID3v2::PlayCounter() const {
  const auto* frame =
      FirstOf<TOdID3PlayCounterFrame>(*this, fiPlayCounter, TOdID3FrameClass::PlayCounterFrame);
  return frame ? frame->Counter : 0;
}

}  // namespace ondrill
