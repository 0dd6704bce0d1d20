#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tags/id3_frame_id.h"
#include "tags/id3_stream.h"
#include "tags/id3_types.h"

namespace ondrill {

enum TOdID3FrameHeaderFlag : uint8_t {
  fhfOnTagAlterDiscardFrame,
  fhfOnFileAlterDiscardFrame,
  fhfReadOnly,
  fhfIsCompressed,
  fhfIsEncrypted,
  fhfContainsGroupInformation,
  fhfUnsynchronisationApplied,
  fhfDataLengthIndicator,
};

using TOdID3FrameHeaderFlags = TOdID3Set<TOdID3FrameHeaderFlag>;

// One frame of a tag: the header fields common to all kinds; each class reads
// its own content inside the reading window the frame list opens for it.
class TOdID3Frame {
 public:
  TOdID3Frame(TOdID3FrameID frameID, std::string identifier);
  virtual ~TOdID3Frame() = default;
  TOdID3Frame(const TOdID3Frame&) = delete;
  TOdID3Frame& operator=(const TOdID3Frame&) = delete;

  virtual TOdID3FrameClass Class() const = 0;
  std::string_view ClassName() const { return FrameClassName(Class()); }

  TOdID3FrameID FrameID() const { return frame_id_; }
  // The identifier read for an unknown kind, otherwise the 2.3/2.4 identifier.
  std::string FrameName() const;
  TOdID3Encoding Encoding() const { return encoding_; }
  const TOdID3FrameHeaderFlags& Flags() const { return flags_; }
  uint8_t GroupID() const { return group_id_; }
  uint8_t EncryptionID() const { return encryption_id_; }
  uint32_t FrameSize() const { return frame_size_; }
  uint32_t DataLength() const { return data_length_; }
  uint32_t DecompressedSize() const { return decompressed_size_; }
  int Index() const { return index_; }

  // Reads the frame header of the tag's version and the content that follows.
  void ReadFromStream(TOdID3Stream& working, TOdID3Version version);

 protected:
  // Reads the content from the stream's open window.
  virtual void ReadBody(TOdID3Stream& stream) = 0;
  TOdID3Encoding ReadEncoding(TOdID3Stream& stream);

 private:
  friend class TOdID3Frames;
  int64_t ReadHeader(TOdID3Stream& stream, TOdID3Version version);

  TOdID3FrameID frame_id_;
  std::string identifier_;
  TOdID3Encoding encoding_ = ienISO_8859_1;
  TOdID3FrameHeaderFlags flags_;
  uint8_t group_id_ = 0;
  uint8_t encryption_id_ = 0;
  uint32_t frame_size_ = 0;
  uint32_t data_length_ = 0;
  uint32_t decompressed_size_ = 0;
  int index_ = -1;
};

// Content kept as raw bytes: the whole window.
class TOdID3BinaryFrame : public TOdID3Frame {
 public:
  using TOdID3Frame::TOdID3Frame;
  TOdID3FrameClass Class() const override { return TOdID3FrameClass::BinaryFrame; }
  const std::vector<uint8_t>& Data() const { return data_; }

 protected:
  void ReadBody(TOdID3Stream& stream) override { data_ = stream.ReadRestOfFrame(); }

 private:
  std::vector<uint8_t> data_;
};

// The kinds without a class of their own, and unknown identifiers.
class TOdID3SkipFrame : public TOdID3BinaryFrame {
 public:
  using TOdID3BinaryFrame::TOdID3BinaryFrame;
  TOdID3FrameClass Class() const override { return TOdID3FrameClass::SkipFrame; }
};

}  // namespace ondrill
