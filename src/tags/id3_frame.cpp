/*
 * Reads one frame's header for the tag's version and then its body. ReadHeader maps the two flag
 * bytes through per-version tables and reads the extra header fields the flags announce, returning
 * how many bytes those took. ReadFromStream subtracts that count from the frame size, leaves the
 * body unread when the result does not fit in the tag, and otherwise hands a window of exactly the
 * data size to the subclass's ReadBody. For 2.4 it first undoes per-frame unsynchronisation into a
 * separate stream.
 */
#include "tags/id3_frame.h"

#include <utility>
#include <vector>

namespace ondrill {
namespace {

struct FlagBit {
  uint8_t Mask;
  TOdID3FrameHeaderFlag Flag;
};

// 2.3 and 2.4 place the same flags at different bits, and 2.4 adds unsynchronisation and the data
// length indicator.
constexpr FlagBit kStatus23[] = {
    {0x80, fhfOnTagAlterDiscardFrame}, {0x40, fhfOnFileAlterDiscardFrame}, {0x20, fhfReadOnly}};
constexpr FlagBit kFormat23[] = {
    {0x80, fhfIsCompressed}, {0x40, fhfIsEncrypted}, {0x20, fhfContainsGroupInformation}};
constexpr FlagBit kStatus24[] = {
    {0x40, fhfOnTagAlterDiscardFrame}, {0x20, fhfOnFileAlterDiscardFrame}, {0x10, fhfReadOnly}};
constexpr FlagBit kFormat24[] = {{0x40, fhfContainsGroupInformation},
                                 {0x08, fhfIsCompressed},
                                 {0x04, fhfIsEncrypted},
                                 {0x02, fhfUnsynchronisationApplied},
                                 {0x01, fhfDataLengthIndicator}};

template <size_t N>
void AddFlags(TOdID3FrameHeaderFlags& flags, uint8_t byte, const FlagBit (&table)[N]) {
  // Each flag whose mask bit is set is added. Bits not in the table are ignored, and flags are
  // never removed.
  for (const FlagBit& bit : table) {
    if (byte & bit.Mask) flags.Add(bit.Flag);
  }
}

}  // namespace

TOdID3Frame::TOdID3Frame(TOdID3FrameID frameID, std::string identifier) : frame_id_(frameID) {
  // The identifier is kept only for unknown kinds. Other kinds take their name from the table, so
  // fiTitle reads as "TIT2" even in a 2.2 tag.
  if (frameID == fiUnknownFrame) identifier_ = std::move(identifier);
}

std::string TOdID3Frame::FrameName() const {
  return identifier_.empty() ? FrameIDToString(frame_id_, 4) : identifier_;
}

TOdID3Encoding TOdID3Frame::ReadEncoding(TOdID3Stream& stream) {
  encoding_ = stream.ReadEncoding();
  return encoding_;
}

int64_t TOdID3Frame::ReadHeader(TOdID3Stream& stream, TOdID3Version version) {
  int64_t additions = 0;
  if (version == ive2_2) {
    // 2.2 has a 3-byte size and no flags, so no bytes are added.
    frame_size_ = stream.ReadUInt(3);
    return additions;
  }
  if (version == ive2_3) {
    frame_size_ = stream.ReadUInt(4);
    AddFlags(flags_, stream.ReadByte(), kStatus23);
    AddFlags(flags_, stream.ReadByte(), kFormat23);
    // 2.3 reads the decompressed size, the encryption id and the group id in that order, while 2.4
    // uses group, encryption, data length. For example, a compressed and encrypted 2.3 frame adds
    // 5.
    if (flags_.Has(fhfIsCompressed)) decompressed_size_ = stream.ReadUInt(4), additions += 4;
    if (flags_.Has(fhfIsEncrypted)) encryption_id_ = stream.ReadByte(), additions += 1;
    if (flags_.Has(fhfContainsGroupInformation)) group_id_ = stream.ReadByte(), additions += 1;
    return additions;
  }
  frame_size_ = static_cast<uint32_t>(stream.ReadSyncSafe(4));
  AddFlags(flags_, stream.ReadByte(), kStatus24);
  AddFlags(flags_, stream.ReadByte(), kFormat24);
  if (flags_.Has(fhfContainsGroupInformation)) group_id_ = stream.ReadByte(), additions += 1;
  if (flags_.Has(fhfIsEncrypted)) encryption_id_ = stream.ReadByte(), additions += 1;
  if (flags_.Has(fhfDataLengthIndicator)) {
    data_length_ = static_cast<uint32_t>(stream.ReadSyncSafe(4));
    additions += 4;
  }
  return additions;
}

void TOdID3Frame::ReadFromStream(TOdID3Stream& working, TOdID3Version version) {
  const int64_t additions = ReadHeader(working, version);
  // A size smaller than its own additions is as broken as one past the tag's end.
  const int64_t dataSize = frame_size_ >= additions ? frame_size_ - additions : -1;
  if (dataSize < 0 || dataSize > working.RemainingInTag()) {
    // The body is left unread, and a window over the rest of the tag is opened and closed in its
    // place.
    working.BeginReadFrame(working.RemainingInTag());
    working.EndReadFrame();
    return;
  }
  // Only 2.4 frames carry their own unsynchronisation flag; 2.2 and 2.3 had it undone over the
  // whole tag.
  if (version == ive2_4 && flags_.Has(fhfUnsynchronisationApplied)) {
    // The frame's own bytes, unsynchronisation removed, in a stream of their
    // own that reads text by the tag's encoding rules.
    TOdID3Stream plain;
    working.BeginReadFrame(dataSize);
    CopyRemovingUnsync(
        [&working](uint8_t* buffer, size_t count) { return working.Read(buffer, count); },
        plain.Bytes(), static_cast<uint64_t>(dataSize));
    working.EndReadFrame();
    // The plain stream takes over the working stream's encoding rules, so text decodes as it would
    // in the tag.
    plain.CopyEncodingStateFrom(working);
    plain.BeginReadFrame(plain.Size());
    ReadBody(plain);
    plain.EndReadFrame();
    return;
  }
  // The body's reads are limited to dataSize bytes.
  working.BeginReadFrame(dataSize);
  ReadBody(working);
  working.EndReadFrame();
}

}  // namespace ondrill
