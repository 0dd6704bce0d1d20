#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tags/id3_frame.h"

namespace ondrill {

// The text-bearing frame kinds: the encoding byte, then the first text.
class TOdID3CustomTextFrame : public TOdID3Frame {
 public:
  using TOdID3Frame::TOdID3Frame;
  virtual TOdID3StringPair GetContent() const = 0;
  virtual void SetContent(const TOdID3StringPair& content) = 0;

 protected:
  void ReadBody(TOdID3Stream& stream) override;
  // The 8-bit form of a content read in the frame's encoding.
  std::string NarrowOf(const TOdID3StringPair& content) const;
};

class TOdID3TextFrame : public TOdID3CustomTextFrame {
 public:
  using TOdID3CustomTextFrame::TOdID3CustomTextFrame;
  TOdID3FrameClass Class() const override { return TOdID3FrameClass::TextFrame; }
  TOdID3StringPair GetContent() const override { return {Text, TextW}; }
  void SetContent(const TOdID3StringPair& content) override;

  std::string Text;
  std::u16string TextW;
};

class TOdID3NumberFrame : public TOdID3CustomTextFrame {
 public:
  using TOdID3CustomTextFrame::TOdID3CustomTextFrame;
  TOdID3FrameClass Class() const override { return TOdID3FrameClass::NumberFrame; }
  TOdID3StringPair GetContent() const override;
  void SetContent(const TOdID3StringPair& content) override;

  uint32_t Value = 0;
};

class TOdID3SimpleListFrame : public TOdID3CustomTextFrame {
 public:
  using TOdID3CustomTextFrame::TOdID3CustomTextFrame;
  TOdID3FrameClass Class() const override { return TOdID3FrameClass::SimpleListFrame; }
  TOdID3StringPair GetContent() const override;
  void SetContent(const TOdID3StringPair& content) override;

  std::vector<std::string> List;
  std::vector<std::u16string> ListW;

 protected:
  void ReadBody(TOdID3Stream& stream) override;

 private:
  void AddItem(const TOdID3StringPair& item);
};

// Date and time as a day count from 1899-12-30, the time of day as its fraction.
class TOdID3TimestampFrame : public TOdID3CustomTextFrame {
 public:
  using TOdID3CustomTextFrame::TOdID3CustomTextFrame;
  TOdID3FrameClass Class() const override { return TOdID3FrameClass::TimestampFrame; }
  TOdID3StringPair GetContent() const override;
  void SetContent(const TOdID3StringPair& content) override;

  double Value = 0;
};

// yyyy-MM-ddTHH:mm:ss as a day count; 0 when it is no valid date and time.
double ParseID3Timestamp(std::string_view text);
// The day count of a date from 1899-12-30; false when it is no valid date.
bool EncodeDate(int year, int month, int day, double& days);

}  // namespace ondrill
