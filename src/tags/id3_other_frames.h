/*
 * Declares the frame classes beyond the text ones: comments, user texts, URLs, paired lists,
 * pictures, objects, counters, audio encryption, terms of use and ownership. Each overrides
 * Class() to report its TOdID3FrameClass, the same value CreateFrame switches on, and ReadBody to
 * fill its public fields. Texts are held as a narrow string with a UTF-16 twin; which of the two
 * ReadText fills depends on the stream's source and destination encodings, so callers check both.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tags/id3_frame.h"

namespace ondrill {

// Comments and unsynchronised lyrics.
class TOdID3ContentFrame : public TOdID3Frame {
 public:
  using TOdID3Frame::TOdID3Frame;
  TOdID3FrameClass Class() const override { return TOdID3FrameClass::ContentFrame; }
  // Three bytes from the frame, or empty when fewer remained.
  std::string Language;
  std::string Description;
  // Filled when the text arrives as UTF-16; Description holds the 8-bit form.
  std::u16string DescriptionW;
  std::string Text;
  std::u16string TextW;

 protected:
  void ReadBody(TOdID3Stream& stream) override;
};

class TOdID3UserFrame : public TOdID3Frame {
 public:
  using TOdID3Frame::TOdID3Frame;
  TOdID3FrameClass Class() const override { return TOdID3FrameClass::UserFrame; }
  // The description is read before the value, and the value is skipped when too few bytes remain
  // for one.
  std::string Description;
  std::u16string DescriptionW;
  std::string Value;
  std::u16string ValueW;

 protected:
  void ReadBody(TOdID3Stream& stream) override;
};

class TOdID3URLFrame : public TOdID3Frame {
 public:
  using TOdID3Frame::TOdID3Frame;
  TOdID3FrameClass Class() const override { return TOdID3FrameClass::URLFrame; }
  // Read as 8-bit text, never converted, up to a zero byte or the window end.
  std::string URL;

 protected:
  void ReadBody(TOdID3Stream& stream) override { URL = stream.ReadNarrowText(); }
};

class TOdID3URLUserFrame : public TOdID3Frame {
 public:
  using TOdID3Frame::TOdID3Frame;
  TOdID3FrameClass Class() const override { return TOdID3FrameClass::URLUserFrame; }
  std::string Description;
  std::u16string DescriptionW;
  // Always 8-bit text, whatever encoding the descriptions used.
  std::string URL;

 protected:
  void ReadBody(TOdID3Stream& stream) override;
};

// Pairs of texts, each stored as "first=second".
class TOdID3DoubleListFrame : public TOdID3Frame {
 public:
  using TOdID3Frame::TOdID3Frame;
  TOdID3FrameClass Class() const override { return TOdID3FrameClass::DoubleListFrame; }
  // Filled in step with ListW, one entry per pair read, so both hold the same count.
  std::vector<std::string> List;
  std::vector<std::u16string> ListW;

 protected:
  void ReadBody(TOdID3Stream& stream) override;
};

// The picture type stored when the byte is out of range or the frame ends early.
inline constexpr uint8_t ptOther = 0;
// Types above this value are read as ptOther.
inline constexpr uint8_t kLastPictureType = 20;

class TOdID3PictureFrame : public TOdID3Frame {
 public:
  using TOdID3Frame::TOdID3Frame;
  TOdID3FrameClass Class() const override { return TOdID3FrameClass::PictureFrame; }
  std::string MIMEType;
  uint8_t PictureType = ptOther;
  std::string Description;
  std::u16string DescriptionW;
  // Set only for a "-->" MIME type; Data then stays empty.
  std::string URL;
  // Every byte from after the description to the window end, clipped to the stream's end.
  std::vector<uint8_t> Data;

 protected:
  void ReadBody(TOdID3Stream& stream) override;
};

class TOdID3GeneralObjFrame : public TOdID3Frame {
 public:
  using TOdID3Frame::TOdID3Frame;
  TOdID3FrameClass Class() const override { return TOdID3FrameClass::GeneralObjFrame; }
  std::string MIMEType;
  std::string FileName;
  std::u16string FileNameW;
  std::string ContentDescription;
  std::u16string ContentDescriptionW;
  // The object's bytes from after the content description to the window end.
  std::vector<uint8_t> Data;

 protected:
  void ReadBody(TOdID3Stream& stream) override;
};

class TOdID3PopularimeterFrame : public TOdID3Frame {
 public:
  using TOdID3Frame::TOdID3Frame;
  TOdID3FrameClass Class() const override { return TOdID3FrameClass::PopularimeterFrame; }
  std::string EMailAddress;
  // Read as one raw byte; the value is not range-checked.
  uint8_t Rating = 0;
  // Zero unless exactly four counter bytes follow the rating.
  uint32_t Counter = 0;

 protected:
  void ReadBody(TOdID3Stream& stream) override;
};

class TOdID3PlayCounterFrame : public TOdID3Frame {
 public:
  using TOdID3Frame::TOdID3Frame;
  TOdID3FrameClass Class() const override { return TOdID3FrameClass::PlayCounterFrame; }
  // Zero unless the body is exactly four bytes, read big-endian.
  uint32_t Counter = 0;

 protected:
  void ReadBody(TOdID3Stream& stream) override;
};

class TOdID3AudioEncryptionFrame : public TOdID3Frame {
 public:
  using TOdID3Frame::TOdID3Frame;
  TOdID3FrameClass Class() const override { return TOdID3FrameClass::AudioEncryptionFrame; }
  std::string OwnerID;
  // Two big-endian bytes each; both stay 0 when fewer than four bytes follow the owner text.
  uint16_t PreviewStart = 0;
  uint16_t PreviewLength = 0;
  std::vector<uint8_t> Data;

 protected:
  void ReadBody(TOdID3Stream& stream) override;
};

class TOdID3TermsOfUseFrame : public TOdID3Frame {
 public:
  using TOdID3Frame::TOdID3Frame;
  TOdID3FrameClass Class() const override { return TOdID3FrameClass::TermsOfUseFrame; }
  std::string Language;
  std::string Text;
  std::u16string TextW;

 protected:
  void ReadBody(TOdID3Stream& stream) override;
};

class TOdID3OwnershipFrame : public TOdID3Frame {
 public:
  using TOdID3Frame::TOdID3Frame;
  TOdID3FrameClass Class() const override { return TOdID3FrameClass::OwnershipFrame; }
  // Kept as the raw 8-bit text of the frame.
  std::string PricePayed;
  double DateOfPurch = 0;  // day count, as the timestamp frames
  std::string Seller;
  // The seller text read after the date, or right after the price when no eight digits stand
  // there.
  std::u16string SellerW;

 protected:
  void ReadBody(TOdID3Stream& stream) override;
};

}  // namespace ondrill
