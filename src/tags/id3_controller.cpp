/*
 * Reads the ID3v2 tag at the start of a file into the component's frame list and drops it again
 * when the component goes inactive. SetActive and SetFileName lead to Open or Close. Open checks
 * that the file opened, then ReadTag parses the header, LoadTagData copies the tag body into a
 * working stream, and the extended header and the frames are read from that stream. The reading_
 * flag and the working stream exist only while ReadTag runs; frames the frame list builds during
 * that time come through AddFrameWhileReading. Registered clients are called after each change of
 * Active.
 */
#include "tags/id3_controller.h"

#include <algorithm>
#include <array>

#include "platform/file_bytes.h"
#include "tags/id3_error.h"
#include "tags/id3_text_frames.h"

namespace ondrill {
namespace {

// The text-like classes: AddFrame lets only one frame of such a kind into a tag outside reading.
bool IsTextClass(TOdID3FrameClass frameClass) {
  return frameClass == TOdID3FrameClass::TextFrame || frameClass == TOdID3FrameClass::NumberFrame ||
         frameClass == TOdID3FrameClass::SimpleListFrame ||
         frameClass == TOdID3FrameClass::TimestampFrame;
}

}  // namespace

void TOdID3ExtendedHeader::Read(TOdID3Stream& stream, TOdID3Version version) {
  if (version == ive2_3) {
    // The size counts the bytes after the size field; the frames start after them.
    const uint32_t size = stream.ReadUInt(4);
    // The reads below stay inside a window of the declared size, which is closed before the frames
    // are read.
    stream.BeginReadFrame(size);
    // Only the top bit of the first flag byte is used, meaning a CRC is present; the second flag
    // byte is read and ignored.
    if (stream.ReadByte() & 0x80) Flags.Add(hefCRCDataPresent);
    stream.ReadByte();
    SizeOfPadding = stream.ReadUInt(4);
    if (Flags.Has(hefCRCDataPresent)) TotalFrameCRC = stream.ReadUInt(4);
    stream.EndReadFrame();
  } else if (version == ive2_4) {
    // The size counts the whole extended header, its size field included.
    const auto size = static_cast<int64_t>(stream.ReadSyncSafe(4));
    // A size under 6 cannot hold the 4-byte size field, the flag-byte count and one flag byte, so
    // nothing more is read and the flags stay empty.
    if (size < 6) return;
    stream.BeginReadFrame(size - 4);
    // The count of flag bytes is skipped: only one flag byte is interpreted.
    stream.ReadByte();
    const uint8_t flags = stream.ReadByte();
    if (flags & 0x40) Flags.Add(hefTagIsAnUpdate);
    if (flags & 0x20) Flags.Add(hefCRCDataPresent);
    if (flags & 0x10) Flags.Add(hefTagRestrictions);
    // Each flag that is set is followed by a length byte before its data. An update has only that
    // byte, a CRC has 5 sync-safe bytes, and restrictions have one byte.
    if (Flags.Has(hefTagIsAnUpdate)) stream.ReadByte();
    if (Flags.Has(hefCRCDataPresent)) {
      stream.ReadByte();
      TotalFrameCRC = static_cast<uint32_t>(stream.ReadSyncSafe(5));
    }
    if (Flags.Has(hefTagRestrictions)) {
      stream.ReadByte();
      const uint8_t r = stream.ReadByte();
      // For example, r = 0xB5 (10110101) gives tag size 2, text encoding 1, text size 2, image
      // encoding 1 and image size 1.
      TagSizeRestriction = (r >> 6) & 3;
      TextEncodingRestriction = (r >> 5) & 1;
      TextSizeRestriction = (r >> 3) & 3;
      ImageEncodingRestriction = (r >> 2) & 1;
      ImageSizeRestriction = r & 3;
    }
    stream.EndReadFrame();
  }
}

TOdID3Controller::TOdID3Controller() = default;

TOdID3Controller::~TOdID3Controller() {
  try {
    // Goes through SetActive so that clients also hear of the drop. A destructor must not throw,
    // so failures are swallowed.
    SetActive(false);
  } catch (...) {
    // A client that fails while the component goes away has nothing left to tell.
  }
}

std::string TOdID3Controller::ComponentMessage(const std::string& message) const {
  return name_ + ": " + message;
}

void TOdID3Controller::SetFileName(const std::string& fileName) {
  // If the name is unchanged, nothing is reread. Otherwise clients see false and then true, and if
  // reading the new file throws, the component stays inactive under the new name.
  if (fileName == file_name_) return;
  const bool wasActive = active_;
  SetActive(false);
  file_name_ = fileName;
  if (wasActive) SetActive(true);
}

void TOdID3Controller::SetActive(bool active) {
  if (active == active_) return;
  if (active) {
    FileBytes bytes(file_name_);
    // Opens FileBytes on the current name. An error from Open propagates, and active_ stays false
    // with no notification.
    ActivateFrom(bytes);
    return;
  }
  Close();
  NotifyClients(false);
}

void TOdID3Controller::ActivateFrom(FileBytes& bytes) {
  // An active component is not reread from these bytes.
  if (active_) return;
  Open(bytes);
  NotifyClients(true);
}

void TOdID3Controller::NotifyClients(bool active) {
  // A copy, so that a handler may add or remove clients.
  const auto clients = clients_;
  for (const auto& client : clients) client.second(*this, active);
}

size_t TOdID3Controller::AddClient(ClientHandler handler) {
  clients_.emplace_back(next_client_id_, std::move(handler));
  // Ids start at 1 and only grow, so no id is ever reused and 0 is never handed out.
  return next_client_id_++;
}

void TOdID3Controller::RemoveClient(size_t clientId) {
  // An unknown id removes nothing.
  std::erase_if(clients_, [clientId](const auto& client) { return client.first == clientId; });
}

void TOdID3Controller::Open(FileBytes& bytes) {
  if (!bytes.IsOpen()) throw EOdFileOpenError("Cannot open file " + file_name_);
  ReadTag(bytes);
  // Set only after ReadTag returns, so a failed read leaves the component inactive.
  active_ = true;
}

void TOdID3Controller::Close() {
  // The header and extended header are kept until the next read resets them.
  frames_.Clear();
  active_ = false;
  modified_ = false;
}

void TOdID3Controller::ReadTag(FileBytes& bytes) {
  // Guards against reentry, for example from a client handler during a read.
  if (reading_) throw EOdID3Error(ComponentMessage("Already reading or writing"));
  reading_ = true;
  working_ = std::make_unique<TOdID3Stream>();
  // Clears reading_ and drops the working stream on every exit from ReadTag, whether it returns or
  // throws.
  struct EndReading {
    TOdID3Controller& C;
    ~EndReading() {
      C.reading_ = false;
      C.working_.reset();
    }
  } endReading{*this};

  // These are reset first, so a file shorter than the header, or one without a tag, leaves the
  // defaults and an empty frame list.
  header_ = TId3v2Header();
  extended_header_ = TOdID3ExtendedHeader();
  frames_.Clear();
  if (bytes.Size() < TId3v2Header::kSize) return;

  std::array<uint8_t, TId3v2Header::kSize> first{};
  if (bytes.ReadAt(0, first.data(), first.size()) != first.size()) throw EOdStreamReadError();
  header_ = TId3v2Header::FromBytes(first);
  const TOdID3Version version = Version();
  // A missing tag or an unsupported major version is not an error: the component becomes active
  // with no frames.
  if (!header_.HasTag || (version != ive2_2 && version != ive2_3 && version != ive2_4)) return;

  working_->SetEncodingRules(version, forced_read_encoding_);
  LoadTagData(bytes);
  // The extended header and the frames are read from the start of the copied tag body, which is
  // the bytes after the header.
  working_->SetPosition(0);
  if (header_.HasExtendedHeader()) extended_header_.Read(*working_, version);
  frames_.Read(*this, *working_, version);
}

void TOdID3Controller::LoadTagData(FileBytes& bytes) {
  std::vector<uint8_t>& data = working_->Bytes();
  data.clear();
  // The bytes after the header, clamped at 0 for a file shorter than the header.
  const int64_t available = std::max<int64_t>(0, bytes.Size() - TId3v2Header::kSize);
  const TOdID3Version version = Version();
  const uint32_t size = header_.Size();
  // For 2.2 and 2.3, unsynchronisation is undone over the whole tag while copying, and the file is
  // read sequentially from just after the header. In 2.4 it is undone per frame. The reservation
  // is capped by the file's remaining bytes, so a huge size field does not allocate past the file.
  if (header_.Unsynchronised() && (version == ive2_2 || version == ive2_3)) {
    data.reserve(static_cast<size_t>(std::min<int64_t>(available, size)));
    int64_t position = TId3v2Header::kSize;
    CopyRemovingUnsync(
        [&bytes, &position](uint8_t* buffer, size_t count) {
          const size_t got = bytes.ReadAt(position, buffer, count);
          position += static_cast<int64_t>(got);
          return got;
        },
        data, size);
    return;
  }
  // Checked before allocating, so a size field beyond the file costs nothing.
  if (size > available) throw EOdStreamReadError();
  data.resize(size);
  // A short read is a stream error, like a size past the file's end.
  if (bytes.ReadAt(TId3v2Header::kSize, data.data(), data.size()) != data.size()) {
    throw EOdStreamReadError();
  }
}

std::unique_ptr<TOdID3Frame> TOdID3Controller::NewFrame(TOdID3FrameID id,
                                                        const std::string& identifier) {
  // Error, padding and out-of-range ids have no frame class to build. An out-of-range id is named
  // as the error frame in the message.
  if (id == fiErrorFrame || id == fiPaddingFrame || id >= kFrameIDCount) {
    const std::string frameName = FrameIDToString(id < kFrameIDCount ? id : fiErrorFrame, 4);
    throw EOdID3Error(ComponentMessage("Error in frame " + frameName + " (" + name_ + frameName +
                                       "), Frame ID '" + frameName +
                                       "' not supported by this frame"));
  }
  return CreateFrame(id, identifier);
}

TOdID3Frame* TOdID3Controller::AddFrameWhileReading(TOdID3FrameID id,
                                                    const std::string& identifier) {
  // No duplicate check here. The frame list owns the frame, and the pointer refers into it.
  return &frames_.Append(NewFrame(id, identifier));
}

TOdID3Frame& TOdID3Controller::AddFrame(TOdID3FrameID id) {
  // The check is skipped while reading, because the component only becomes active after ReadTag.
  if (!active_ && !reading_) throw EOdID3Error(ComponentMessage("Controller is not active"));
  if (reading_) return *AddFrameWhileReading(id, {});
  std::unique_ptr<TOdID3Frame> frame = NewFrame(id, {});
  // The frame is built first to learn its class. A refused frame is discarded and modified_ is
  // left as it was.
  if (IsTextClass(frame->Class()) && frames_.Find(id) != nullptr) {
    throw EOdID3Error("Tag already contains a '" + frame->FrameName() + "' frame");
  }
  // Only frames added outside reading mark the tag modified.
  modified_ = true;
  return frames_.Append(std::move(frame));
}

}  // namespace ondrill
