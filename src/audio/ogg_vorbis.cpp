/*
 * Reads an Ogg Vorbis file's identification packet at a fixed offset, its comment header found by
 * a search of the first 250 bytes, and a granule position from small windows near the end. Read
 * keeps channels, sample rate and bit rate only within fixed ranges. ReadComments fills a
 * HeaderInfo with raw bytes, which Read then converts to the system code page, and SearchLastPage
 * supplies Samples. ReadFrom clears every field first, and again if memory runs out, so a failed
 * read leaves nothing half filled.
 */
#include "audio/ogg_vorbis.h"

#include <algorithm>
#include <array>

#include "audio/byte_view.h"
#include "platform/ascii.h"
#include "platform/code_page.h"
#include "platform/file_bytes.h"
#include "platform/int_parse.h"

namespace ondrill {
namespace {

constexpr int64_t kIdentificationOffset = 28;
constexpr size_t kIdentificationSize = 30;
constexpr std::string_view kIdentificationMarker("\1vorbis", 7);
constexpr std::string_view kCommentMarker("\3vorbis", 7);

constexpr size_t kChannelsAt = 11;
constexpr size_t kSampleRateAt = 12;
constexpr size_t kNominalBitRateAt = 20;
constexpr uint32_t kMinSampleRate = 8000;
constexpr uint32_t kMaxSampleRate = 48000;
constexpr uint32_t kMinBitRate = 16;
constexpr uint32_t kMaxBitRate = 350;

constexpr size_t kHeadSize = 250;
constexpr size_t kLastMarkerPosition = 243;
constexpr uint32_t kMaxItemBytes = 250;
// A real comment header holds tens of comments. The count comes from the file,
// and without a limit a forged one would walk a huge file in 4-byte steps.
constexpr int64_t kMaxCommentItems = 10000;

constexpr int kPageWindows = 50;
// Windows are 250 bytes but step back only 240, so neighbours overlap by 10 bytes, which is the
// pattern plus the granule bytes, and together their search positions cover every start without a
// gap.
constexpr int64_t kWindowStep = 240;
constexpr int64_t kWindowBack = 10;
constexpr size_t kWindowSize = 250;
constexpr size_t kLastPagePosition = 240;
constexpr size_t kGranuleAt = 6;

enum CommentIndex {
  ciTitle,
  ciArtist,
  ciAlbum,
  ciTrackNumber,
  ciDate,
  ciGenre,
  ciComment,
  ciDiscNumber
};
constexpr std::array<std::string_view, 8> kCommentNames{"TITLE", "ARTIST", "ALBUM",   "TRACKNUMBER",
                                                        "DATE",  "GENRE",  "COMMENT", "DISCNUMBER"};

// The working record of one read: raw bytes, converted only when copied out.
struct HeaderInfo {
  std::array<uint8_t, kIdentificationSize> Identification{};
  int64_t FileSize = 0;
  std::string Vendor;
  std::array<std::string, kCommentNames.size()> Comments;
};

// An item with no '=' is taken as the vendor string, and only the first such item is kept. A named
// item whose upper-cased name is in kCommentNames replaces any earlier value, so among duplicates
// the last one wins; other names are dropped.
void StoreItem(std::string_view text, HeaderInfo& info) {
  const size_t equals = text.find('=');
  if (equals == std::string_view::npos) {
    if (info.Vendor.empty()) info.Vendor = text;
    return;
  }
  const std::string name = UpperAscii(text.substr(0, equals));
  const auto match = std::find(kCommentNames.begin(), kCommentNames.end(), name);
  if (match != kCommentNames.end()) {
    info.Comments[static_cast<size_t>(match - kCommentNames.begin())] = text.substr(equals + 1);
  }
}

// Vendor string and comments; stops at the first read that fails, keeping
// what it stored.
void ReadComments(FileBytes& file, HeaderInfo& info) {
  std::array<uint8_t, kHeadSize> head{};
  if (file.ReadAt(0, head.data(), head.size()) != head.size()) return;
  const ByteView headView(head);
  int64_t position = 0;
  // The search stops at the first match, and the items begin right after the seven marker bytes.
  for (size_t i = 0; i <= kLastMarkerPosition; ++i) {
    if (headView.Matches(i, kCommentMarker)) {
      position = static_cast<int64_t>(i + kCommentMarker.size());
      break;
    }
  }

  std::array<uint8_t, 4> word{};
  std::string text;
  int64_t count = 0;
  // Item 0 is the vendor string and is followed by the count; then items 1 to the count are read,
  // at most 10000. The count is read as signed 32-bit, so a value of 2^31 or more is negative and
  // ends the loop after the vendor.
  for (int64_t item = 0; item == 0 || (item <= count && item <= kMaxCommentItems); ++item) {
    if (file.ReadAt(position, word.data(), word.size()) != word.size()) return;
    const uint32_t length = ByteView(word).Le32(0);
    position += static_cast<int64_t>(word.size());
    // At most 250 bytes of an item are kept, but position moves by the full stated length, so the
    // next item is still found; a 300-byte title keeps its first 250 bytes.
    text.resize(std::min(length, kMaxItemBytes));
    if (file.ReadAt(position, text.data(), text.size()) != text.size()) return;
    position += length;
    StoreItem(ondrill::TrimControls(text), info);
    if (item == 0) {
      if (file.ReadAt(position, word.data(), word.size()) != word.size()) return;
      count = static_cast<int32_t>(ByteView(word).Le32(0));
      position += static_cast<int64_t>(word.size());
    }
  }
}

// Granule position of the first page in the window nearest the end that
// holds one; 0 when none is found or a read fails.
uint32_t SearchLastPage(FileBytes& file) {
  if (!file.IsOpen()) return 0;
  const int64_t size = file.Size();
  std::array<uint8_t, kWindowSize> window{};
  const ByteView view(window);
  // Window 1 ends at the file's end and window w starts 240w+10 bytes before it, so 50 windows
  // reach back 12010 bytes. A file shorter than one window gives 0.
  for (int w = 1; w <= kPageWindows; ++w) {
    const int64_t start = size - kWindowStep * w - kWindowBack;
    if (start < 0) return 0;
    if (file.ReadAt(start, window.data(), window.size()) != window.size()) return 0;
    // Positions run forward, so the first page start in the window is taken, not the last.
    for (size_t j = 0; j <= kLastPagePosition; ++j) {
      // The granule bytes always lie inside the window, so they are taken
      // from it rather than read again.
      if (view.Matches(j, "OggS")) return view.Le32(j + kGranuleAt);
    }
  }
  return 0;
}

}  // namespace

namespace ogg {

// Each sequence is decoded into one UTF-16 unit, masked to 16 bits, and units are converted one at
// a time. Take "é", bytes C3 A9: the lead's low six bits give 3, bit 0x20 is clear so there is no
// middle byte, and 3 × 64 + 0x29 gives 233, which is U+00E9.
std::string CommentTextToSystem(std::string_view bytes) {
  std::string result;
  const auto isContinuation = [](uint8_t b) { return (b & 0xC0) == 0x80; };
  size_t i = 0;
  while (i < bytes.size()) {
    const auto c = static_cast<uint8_t>(bytes[i++]);
    if (c < 0x80) {
      result += static_cast<char>(c);
      continue;
    }
    if (i >= bytes.size()) break;
    uint32_t value = c & 0x3F;
    if ((c & 0x20) != 0) {
      const auto d = static_cast<uint8_t>(bytes[i++]);
      if (!isContinuation(d)) break;
      value = value * 64 + (d & 0x3F);
      if (i >= bytes.size()) break;
    }
    const auto e = static_cast<uint8_t>(bytes[i++]);
    if (!isContinuation(e)) break;
    const auto unit = static_cast<char16_t>((value * 64 + (e & 0x3F)) & 0xFFFF);
    result += Utf16ToSystem(std::u16string_view(&unit, 1));
  }
  return result;
}

// After TrimControls the text is cut at the first '/', and the parsed number is kept modulo 256
// through its low byte: "3/12" gives 3, "300" gives 44 and "-1" gives 255.
uint8_t TrackNumber(std::string_view text) {
  text = ondrill::TrimControls(text);
  text = text.substr(0, text.find('/'));
  const int32_t number = ParseInt32Or(text, 0);
  return static_cast<uint8_t>(static_cast<uint32_t>(number) & 0xFF);
}

}  // namespace ogg

void TOggVorbis::Clear() noexcept {
  Valid = false;
  FileSize = 0;
  Channels = 0;
  SampleRate = 0;
  NominalBitRate = 0;
  Samples = 0;
  Title.clear();
  Artist.clear();
  Album.clear();
  Track = 0;
  Disc.clear();
  Date.clear();
  Genre.clear();
  Comment.clear();
  Vendor.clear();
}

bool TOggVorbis::ReadFromFile(const std::string& path) noexcept {
  FileBytes bytes(path);
  return ReadFrom(bytes);
}

bool TOggVorbis::ReadFrom(FileBytes& bytes) noexcept {
  Clear();
  try {
    return Read(bytes);
  } catch (...) {
    // Only memory can run out here; it counts as a failed read.
    Clear();
    return false;
  }
}

bool TOggVorbis::Read(FileBytes& bytes) {
  HeaderInfo info;
  if (!bytes.IsOpen()) return false;
  if (bytes.ReadAt(kIdentificationOffset, info.Identification.data(), info.Identification.size()) !=
      info.Identification.size()) {
    return false;
  }
  info.FileSize = bytes.Size();
  const ByteView packet(info.Identification);
  // A file without the identification marker still counts as a successful read, with Valid left
  // false.
  if (!packet.Matches(0, kIdentificationMarker)) return true;

  Valid = true;
  FileSize = info.FileSize;
  const uint8_t channels = packet.U8(kChannelsAt);
  Channels = channels == 1 || channels == 2 ? channels : 0;
  const uint32_t sampleRate = packet.Le32(kSampleRateAt);
  if (sampleRate >= kMinSampleRate && sampleRate <= kMaxSampleRate) {
    SampleRate = static_cast<uint16_t>(sampleRate);
  }
  const uint32_t bitRate = packet.Le32(kNominalBitRateAt) / 1000;
  if (bitRate >= kMinBitRate && bitRate <= kMaxBitRate) {
    NominalBitRate = static_cast<uint16_t>(bitRate);
  }

  ReadComments(bytes, info);
  Title = ogg::CommentTextToSystem(info.Comments[ciTitle]);
  Artist = ogg::CommentTextToSystem(info.Comments[ciArtist]);
  Album = ogg::CommentTextToSystem(info.Comments[ciAlbum]);
  Date = ogg::CommentTextToSystem(info.Comments[ciDate]);
  Genre = ogg::CommentTextToSystem(info.Comments[ciGenre]);
  Comment = ogg::CommentTextToSystem(info.Comments[ciComment]);
  Vendor = ogg::CommentTextToSystem(info.Vendor);
  Track = ogg::TrackNumber(info.Comments[ciTrackNumber]);
  Disc = ogg::CommentTextToSystem(info.Comments[ciDiscNumber]);

  Samples = SearchLastPage(bytes);
  return true;
}

double TOggVorbis::Duration() const {
  // A sample count with no known rate gives 0 rather than falling back to the bit rate. For
  // example, 441000 samples at 44100 Hz give 10 s.
  if (Samples > 0) return SampleRate > 0 ? double(Samples) / SampleRate : 0;
  if (NominalBitRate > 0 && Channels > 0) {
    // For 4,000,000 bytes at 128 kbit/s in two channels, 4000000 / 128 / 2 / 125 × 2 gives 250 s.
    return double(FileSize) / NominalBitRate / Channels / 125 * 2;
  }
  return 0;
}

}  // namespace ondrill
