#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/id3_layout.h"
#include "tags/id3_frames.h"
#include "tags/id3_stream.h"
#include "tags/id3_types.h"

namespace ondrill {

class FileBytes;

enum TOdID3HeaderExtendedFlag : uint8_t { hefTagIsAnUpdate, hefCRCDataPresent, hefTagRestrictions };
using TOdID3HeaderExtendedFlags = TOdID3Set<TOdID3HeaderExtendedFlag>;

struct TOdID3ExtendedHeader {
  TOdID3HeaderExtendedFlags Flags;
  uint32_t SizeOfPadding = 0;
  uint32_t TotalFrameCRC = 0;
  uint8_t TagSizeRestriction = 0;
  uint8_t TextEncodingRestriction = 0;
  uint8_t TextSizeRestriction = 0;
  uint8_t ImageEncodingRestriction = 0;
  uint8_t ImageSizeRestriction = 0;

  void Read(TOdID3Stream& stream, TOdID3Version version);
};

// Reads the ID3v2 tag at the start of FileName into a list of frames when
// Active becomes true, and discards them when it becomes false. Errors are
// raised: EOdFileOpenError, EOdStreamReadError and EOdID3Error.
class TOdID3Controller {
 public:
  // Called with (component, new Active) after every change of Active.
  using ClientHandler = std::function<void(TOdID3Controller&, bool)>;

  TOdID3Controller();
  virtual ~TOdID3Controller();
  TOdID3Controller(const TOdID3Controller&) = delete;
  TOdID3Controller& operator=(const TOdID3Controller&) = delete;

  // The component name that errors about the component start with.
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  const std::string& FileName() const { return file_name_; }
  // Re-reads at once when active and the name differs.
  void SetFileName(const std::string& fileName);

  bool Active() const { return active_; }
  // True reads the tag, false discards it; equal values do nothing.
  void SetActive(bool active);
  // SetActive(true) with the tag read from `bytes`, the bytes of FileName
  // already opened; FileName names the file in errors.
  void ActivateFrom(FileBytes& bytes);

  // 0 none, 1 ISO-8859-1, 2 UTF-16, 3 UTF-16BE, 4 UTF-8: the encoding text is delivered in.
  uint8_t ForcedReadEncoding() const { return forced_read_encoding_; }
  void SetForcedReadEncoding(uint8_t encoding) { forced_read_encoding_ = encoding; }

  const TId3v2Header& Header() const { return header_; }
  const TOdID3ExtendedHeader& ExtendedHeader() const { return extended_header_; }
  TOdID3Version Version() const { return VersionOfMajor(header_.MajorVersion); }
  const TOdID3Frames& Frames() const { return frames_; }
  bool Modified() const { return modified_; }

  // Appends a new empty frame of the kind's class. Outside reading a text
  // kind already in the tag is refused; an inactive component refuses all.
  TOdID3Frame& AddFrame(TOdID3FrameID id);

  size_t AddClient(ClientHandler handler);
  void RemoveClient(size_t clientId);

  // "NAME: message", the form of errors about the component.
  std::string ComponentMessage(const std::string& message) const;

 private:
  friend class TOdID3Frames;
  TOdID3Frame* AddFrameWhileReading(TOdID3FrameID id, const std::string& identifier);
  std::unique_ptr<TOdID3Frame> NewFrame(TOdID3FrameID id, const std::string& identifier);
  void NotifyClients(bool active);
  void Open(FileBytes& bytes);
  void Close();
  void ReadTag(FileBytes& bytes);
  void LoadTagData(FileBytes& bytes);

  std::string name_;
  std::string file_name_;
  bool active_ = false;
  bool reading_ = false;
  bool modified_ = false;
  uint8_t forced_read_encoding_ = 0;
  TId3v2Header header_;
  TOdID3ExtendedHeader extended_header_;
  TOdID3Frames frames_;
  std::unique_ptr<TOdID3Stream> working_;
  std::vector<std::pair<size_t, ClientHandler>> clients_;
  size_t next_client_id_ = 1;
};

}  // namespace ondrill
