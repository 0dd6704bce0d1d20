/*
 * Reads the bodies of the frame classes that are not plain text frames, each from a stream
 * positioned inside that frame's window. Bodies that hold texts begin with ReadEncoding and take
 * each text with the stream's ReadText as a narrow/wide pair; identifiers such as MIME types and
 * URLs come from ReadNarrowText unconverted, and trailing binary comes from ReadRestOfFrame.
 * Fields are read strictly in their on-disk order, and several bodies test RemainingInFrame before
 * an optional part so that a short frame leaves the defaults in place.
 */
#include "tags/id3_other_frames.h"

#include "tags/id3_text_frames.h"

namespace ondrill {
namespace {

bool IsWideEncoding(TOdID3Encoding encoding) {
  // These are the encodings whose texts end with a two-byte terminator.
  return encoding == ienUTF_16 || encoding == ienUTF_16BE;
}

// Three bytes of language code, or nothing when fewer are left in the window.
std::string ReadLanguage(TOdID3Stream& stream) {
  // Checked first because a plain Read would zero-fill; with fewer than 3 bytes left nothing is
  // consumed and Language stays empty.
  if (stream.RemainingInFrame() < 3) return {};
  std::string language(3, '\0');
  stream.Read(reinterpret_cast<uint8_t*>(language.data()), 3);
  return language;
}

void ReadPair(TOdID3Stream& stream, std::string& narrow, std::u16string& wide) {
  // Which half is filled depends on the stream's source and destination encodings; the other half
  // may be empty.
  TOdID3StringPair pair = stream.ReadText();
  narrow = std::move(pair.Narrow);
  wide = std::move(pair.Wide);
}

}  // namespace

void TOdID3ContentFrame::ReadBody(TOdID3Stream& stream) {
  ReadEncoding(stream);
  Language = ReadLanguage(stream);
  ReadPair(stream, Description, DescriptionW);
  ReadPair(stream, Text, TextW);
}

void TOdID3UserFrame::ReadBody(TOdID3Stream& stream) {
  ReadEncoding(stream);
  ReadPair(stream, Description, DescriptionW);
  // One byte cannot hold a UTF-16 unit, so a wide frame needs 2 left before Value is read;
  // otherwise Value stays empty.
  const int64_t least = IsWideEncoding(stream.SourceEncoding()) ? 2 : 1;
  if (stream.RemainingInFrame() >= least) ReadPair(stream, Value, ValueW);
}

void TOdID3URLUserFrame::ReadBody(TOdID3Stream& stream) {
  ReadEncoding(stream);
  ReadPair(stream, Description, DescriptionW);
  URL = stream.ReadNarrowText();
}

void TOdID3DoubleListFrame::ReadBody(TOdID3Stream& stream) {
  ReadEncoding(stream);
  // Each pass reads at least one byte, so the loop ends at the window end.
  const int64_t least = IsWideEncoding(Encoding()) ? 4 : 2;
  // Stops once only a terminator's worth or less remains: in ISO-8859-1 with 2 bytes left no
  // further pair is read. A missing second text gives an entry such as "first=".
  while (stream.RemainingInFrame() > least) {
    const TOdID3StringPair first = stream.ReadText();
    const TOdID3StringPair second = stream.ReadText();
    List.push_back(first.Narrow + "=" + second.Narrow);
    ListW.push_back(first.Wide + u"=" + second.Wide);
  }
}

void TOdID3PictureFrame::ReadBody(TOdID3Stream& stream) {
  ReadEncoding(stream);
  MIMEType = stream.ReadNarrowText();
  // A frame ending after the MIME type keeps PictureType at ptOther and leaves the rest empty.
  if (stream.RemainingInFrame() <= 0) return;
  const uint8_t type = stream.ReadByte();
  // Out-of-range types are folded into ptOther: a byte of 25 is stored as 0.
  PictureType = type > kLastPictureType ? ptOther : type;
  ReadPair(stream, Description, DescriptionW);
  // A MIME type of "-->" marks a linked picture, whose body holds a URL instead of image data.
  if (MIMEType == "-->") {
    URL = stream.ReadNarrowText();
  } else {
    Data = stream.ReadRestOfFrame();
  }
}

void TOdID3GeneralObjFrame::ReadBody(TOdID3Stream& stream) {
  ReadEncoding(stream);
  MIMEType = stream.ReadNarrowText();
  ReadPair(stream, FileName, FileNameW);
  ReadPair(stream, ContentDescription, ContentDescriptionW);
  Data = stream.ReadRestOfFrame();
}

void TOdID3PopularimeterFrame::ReadBody(TOdID3Stream& stream) {
  EMailAddress = stream.ReadNarrowText();
  Rating = stream.ReadByte();
  // Only a counter of exactly 4 bytes is taken; 3 or 8 remaining bytes give 0 and are left unread.
  Counter = stream.RemainingInFrame() == 4 ? stream.ReadUInt(4) : 0;
}

void TOdID3PlayCounterFrame::ReadBody(TOdID3Stream& stream) {
  Counter = stream.RemainingInFrame() == 4 ? stream.ReadUInt(4) : 0;
}

void TOdID3AudioEncryptionFrame::ReadBody(TOdID3Stream& stream) {
  OwnerID = stream.ReadNarrowText();
  // With fewer than 4 bytes after the owner, both preview fields stay 0 and Data stays empty.
  if (stream.RemainingInFrame() < 4) return;
  PreviewStart = static_cast<uint16_t>(stream.ReadUInt(2));
  PreviewLength = static_cast<uint16_t>(stream.ReadUInt(2));
  Data = stream.ReadRestOfFrame();
}

void TOdID3TermsOfUseFrame::ReadBody(TOdID3Stream& stream) {
  ReadEncoding(stream);
  Language = ReadLanguage(stream);
  ReadPair(stream, Text, TextW);
}

void TOdID3OwnershipFrame::ReadBody(TOdID3Stream& stream) {
  ReadEncoding(stream);
  PricePayed = stream.ReadNarrowText();
  // YYYYMMDD; fewer than eight digits leave the bytes for the seller.
  DateOfPurch = 0;
  // CanRead bounds the window, while RemainingInTag keeps bytes[i] inside the vector when a window
  // reaches past the stream's end.
  if (stream.CanRead(8) && stream.RemainingInTag() >= 8) {
    const int64_t start = stream.Position();
    const auto& bytes = stream.Bytes();
    bool digits = true;
    for (int64_t i = start; i < start + 8; ++i)
      digits = digits && bytes[i] >= '0' && bytes[i] <= '9';
    if (digits) {
      auto number = [&](int64_t from, int count) {
        int value = 0;
        for (int64_t i = from; i < from + count; ++i) value = value * 10 + (bytes[i] - '0');
        return value;
      };
      double days = 0;
      // Digits "12345678" give parts 1234, 56 and 78; if EncodeDate refuses them DateOfPurch stays
      // 0, yet the eight bytes are still consumed below.
      if (EncodeDate(number(start, 4), number(start + 4, 2), number(start + 6, 2), days)) {
        DateOfPurch = days;
      }
      stream.SetPosition(start + 8);
    }
  }
  ReadPair(stream, Seller, SellerW);
}

}  // namespace ondrill
