/*
 * Holds a whole tag in memory with one read position and at most one frame window, plus the
 * text-encoding state used by text reads. Plain reads stop only at the buffer's end and zero-fill
 * what is missing, while text and rest-of-frame reads stop at TextLimit, the window end clipped to
 * the buffer. BeginReadFrame and EndReadFrame must alternate; EndReadFrame moves to the window end
 * however much the body consumed. SetEncodingRules fixes the allowed encodings, ReadEncoding sets
 * the source encoding, RecomputeDestEncoding picks the destination from both, and ReadText decodes
 * and converts accordingly.
 */
#include "tags/id3_stream.h"

#include <algorithm>
#include <array>
#include <span>

#include "platform/code_page.h"
#include "platform/id3_layout.h"
#include "tags/id3_error.h"

namespace ondrill {
namespace {

constexpr uint8_t Bit(TOdID3Encoding encoding) {
  // One bit per encoding value 0 to 3, so every mask fits in a byte: ienUTF_8 gives 8.
  return static_cast<uint8_t>(1u << encoding);
}

// The order in which a destination encoding is chosen when the source one is not allowed.
constexpr std::array<TOdID3Encoding, 4> kDestinationOrder = {ienUTF_16, ienUTF_16BE, ienUTF_8,
                                                             ienISO_8859_1};

}  // namespace

TOdID3Version VersionOfMajor(uint8_t majorVersion) {
  // Majors 2 to 4 map to major - 1: major 3 becomes value 2.
  if (majorVersion < 2) return iveLowerThan2_2;
  if (majorVersion > 4) return iveHigherThan2_4;
  return static_cast<TOdID3Version>(majorVersion - 1);
}

void CopyRemovingUnsync(const UnsyncSource& read, std::vector<uint8_t>& target, uint64_t count) {
  // Sized once; later chunks reuse it, since no read asks for more.
  std::vector<uint8_t> chunk(static_cast<size_t>(std::min<uint64_t>(count, kUnsyncChunkSize)));
  bool previousWasFF = false;
  while (count > 0) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(count, kUnsyncChunkSize));
    const size_t got = read(chunk.data(), want);
    // A source that returns nothing would loop forever, so it ends the copy with an error.
    if (got == 0) throw EOdID3Error("Could not read data from stream");
    // `count` counts input bytes, so target grows by fewer than `count` when zeros are dropped.
    count -= got;
    for (size_t i = 0; i < got; ++i) {
      const uint8_t byte = chunk[i];
      if (!(byte == 0x00 && previousWasFF)) target.push_back(byte);
      // The flag outlives the chunk, so an 0xFF ending one chunk still drops a 0x00 that starts
      // the next. Input FF 00 FF 00 00 yields FF FF 00, since a dropped 0x00 clears the flag.
      previousWasFF = byte == 0xFF;
    }
  }
}

void TOdID3Stream::BeginReadFrame(int64_t size) {
  if (window_open_) throw EOdID3Error("Already reading/writing frame");
  window_open_ = true;
  window_start_ = position_;
  // The size is kept as given, even when the window reaches past the buffer.
  window_size_ = size;
}

void TOdID3Stream::EndReadFrame() {
  if (!window_open_) throw EOdID3Error("Not reading frame");
  window_open_ = false;
  // Skips any body bytes left unread and pulls back a body whose plain reads ran past the window.
  position_ = window_start_ + window_size_;
}

bool TOdID3Stream::CanRead(uint64_t count) const {
  const int64_t remaining = window_open_ ? RemainingInFrame() : RemainingInTag();
  // Past the window end the remainder is negative and nothing can be read; the cast happens only
  // once it is known to be non-negative.
  return remaining >= 0 && count <= static_cast<uint64_t>(remaining);
}

bool TOdID3Stream::InFrame(int64_t offset) const {
  // With no window open every offset counts as inside.
  return !window_open_ || offset < window_start_ + window_size_;
}

size_t TOdID3Stream::Read(uint8_t* buffer, size_t count) {
  // A position at or past the end leaves nothing available, so the read returns 0 and moves
  // nothing.
  const int64_t available = std::max<int64_t>(0, Size() - position_);
  const size_t got = static_cast<size_t>(std::min<int64_t>(available, static_cast<int64_t>(count)));
  if (got > 0) {
    std::copy_n(bytes_.begin() + position_, got, buffer);
    position_ += static_cast<int64_t>(got);
  }
  // With 2 bytes left and 4 asked, 2 are copied and the last 2 set to 0.
  std::fill(buffer + got, buffer + count, uint8_t{0});
  return got;
}

uint8_t TOdID3Stream::ReadByte() {
  uint8_t byte = 0;
  Read(&byte, 1);
  return byte;
}

uint32_t TOdID3Stream::ReadUInt(int byteCount) {
  std::array<uint8_t, 4> buffer{};
  const auto count = static_cast<size_t>(std::clamp(byteCount, 0, 4));
  Read(buffer.data(), count);
  uint32_t value = 0;
  // Big-endian: bytes 01 02 give 258. Missing bytes read as zero, so a 4-byte read with only 01 02
  // left gives 0x01020000.
  for (size_t i = 0; i < count; ++i) value = (value << 8) | buffer[i];
  return value;
}

uint64_t TOdID3Stream::ReadSyncSafe(int byteCount) {
  std::array<uint8_t, 5> buffer{};
  const auto count = static_cast<size_t>(std::clamp(byteCount, 0, 5));
  Read(buffer.data(), count);
  // Passes only the bytes asked for, up to 5, to DecodeSynchsafe.
  return DecodeSynchsafe(std::span<const uint8_t>(buffer.data(), count));
}

std::vector<uint8_t> TOdID3Stream::ReadRestOfFrame() {
  const int64_t end = TextLimit();
  // A position already at or past the window end returns nothing and stays put.
  if (position_ >= end) return {};
  std::vector<uint8_t> data(bytes_.begin() + position_, bytes_.begin() + end);
  position_ = end;
  return data;
}

void TOdID3Stream::SetEncodingRules(TOdID3Version version, uint8_t forcedReadEncoding) {
  const bool oldVersion = version == ive2_2 || version == ive2_3;
  if (forcedReadEncoding == 0) {
    if (oldVersion) {
      allowed_encodings_ = Bit(ienISO_8859_1) | Bit(ienUTF_16);
    } else if (version == ive2_4) {
      allowed_encodings_ = Bit(ienISO_8859_1) | Bit(ienUTF_16) | Bit(ienUTF_16BE) | Bit(ienUTF_8);
    } else {
      // With no forced encoding the rules come from the version, so only 2.2, 2.3 and 2.4 are
      // accepted.
      throw EOdID3Error("Unknown version");
    }
  } else if (forcedReadEncoding <= 4) {
    static constexpr std::array<TOdID3Encoding, 4> kForced = {ienISO_8859_1, ienUTF_16, ienUTF_16BE,
                                                              ienUTF_8};
    TOdID3Encoding forced = kForced[forcedReadEncoding - 1];
    // Versions before 2.4 know no UTF-16BE and no UTF-8.
    if (oldVersion && (forced == ienUTF_16BE || forced == ienUTF_8)) forced = ienUTF_16;
    allowed_encodings_ = Bit(forced);
  } else {
    // A forced value above 4 allows nothing, so the recompute below raises "Could not find
    // allowable encoding".
    allowed_encodings_ = 0;
  }
  RecomputeDestEncoding();
}

void TOdID3Stream::RecomputeDestEncoding() {
  // The source encoding is kept when allowed; under 2.3 rules a UTF-8 source falls through to the
  // first allowed entry of kDestinationOrder, UTF-16.
  if (allowed_encodings_ & Bit(source_encoding_)) {
    dest_encoding_ = source_encoding_;
    return;
  }
  for (TOdID3Encoding candidate : kDestinationOrder) {
    if (allowed_encodings_ & Bit(candidate)) {
      dest_encoding_ = candidate;
      return;
    }
  }
  throw EOdID3Error("Could not find allowable encoding");
}

void TOdID3Stream::CopyEncodingStateFrom(const TOdID3Stream& other) {
  // Copies only the encoding state; bytes, position and window stay as they are.
  source_encoding_ = other.source_encoding_;
  dest_encoding_ = other.dest_encoding_;
  allowed_encodings_ = other.allowed_encodings_;
}

TOdID3Encoding TOdID3Stream::ReadEncoding() {
  // With no byte left the encoding reads as 0, ISO-8859-1.
  const uint8_t value = ReadByte();
  // Checked before any state changes, so a bad byte leaves the previous encodings in force.
  if (value > ienUTF_8) throw EOdID3Error("Unknown encoding");
  const auto encoding = static_cast<TOdID3Encoding>(value);
  // The destination is recomputed only when the source changes.
  if (encoding != source_encoding_) {
    source_encoding_ = encoding;
    RecomputeDestEncoding();
  }
  return dest_encoding_;
}

int64_t TOdID3Stream::TextLimit() const {
  const int64_t end = window_open_ ? window_start_ + window_size_ : Size();
  // Clipping to Size keeps text reads inside the vector when a window's size field overstates it.
  return std::min(end, Size());
}

std::string TOdID3Stream::ReadNarrowText() {
  const int64_t limit = TextLimit();
  if (position_ >= limit) return {};
  const auto begin = bytes_.begin() + position_;
  const auto end = bytes_.begin() + limit;
  const auto zero = std::find(begin, end, uint8_t{0});
  std::string text(begin, zero);
  // The terminator is consumed: bytes 'a' 'b' 00 'c' give "ab" with the position on 'c';
  // unterminated text runs to the limit.
  position_ = (zero == end ? limit : (zero - bytes_.begin()) + 1);
  return text;
}

std::u16string TOdID3Stream::ReadUtf16Units(bool bigEndian) {
  std::u16string text;
  const int64_t limit = TextLimit();
  // An odd final byte is left unread because it cannot form a unit.
  while (limit - position_ >= 2) {
    const uint8_t first = bytes_[position_];
    const uint8_t second = bytes_[position_ + 1];
    position_ += 2;
    const auto unit =
        static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

TOdID3StringPair TOdID3Stream::ReadText() {
  TOdID3StringPair pair;
  const int64_t limit = TextLimit();
  switch (source_encoding_) {
    case ienISO_8859_1:
      pair.Narrow = TagTextToSystem(ReadNarrowText(), TagText::kDeclaredLatin1);
      break;
    case ienUTF_16: {
      // Fewer than 2 bytes leave the text empty with nothing consumed.
      if (limit - position_ < 2) break;
      const uint8_t first = bytes_[position_];
      const uint8_t second = bytes_[position_ + 1];
      position_ += 2;
      // The byte-order mark chooses endianness and is consumed; any other two bytes are consumed
      // too and give an empty text.
      if (first == 0xFF && second == 0xFE) {
        pair.Wide = ReadUtf16Units(false);
      } else if (first == 0xFE && second == 0xFF) {
        pair.Wide = ReadUtf16Units(true);
      }
      break;
    }
    case ienUTF_16BE:
      pair.Wide = ReadUtf16Units(true);
      break;
    case ienUTF_8:
      pair.Wide = Utf8ToUtf16(ReadNarrowText());
      break;
  }
  // Only a destination of ISO-8859-1 or a source of ISO-8859-1 causes a conversion; other
  // differing pairs, such as UTF-8 into UTF-16, keep the decoded wide text as it is.
  if (dest_encoding_ != source_encoding_) {
    if (dest_encoding_ == ienISO_8859_1) {
      pair.Narrow = Utf16ToSystem(pair.Wide);
    } else if (source_encoding_ == ienISO_8859_1) {
      pair.Wide = SystemToUtf16(pair.Narrow);
    }
  }
  return pair;
}

}  // namespace ondrill
