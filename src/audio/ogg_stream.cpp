#include "audio/ogg_stream.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "audio/byte_view.h"
#include "platform/file_bytes.h"

namespace ondrill {
namespace {

constexpr std::string_view kCapturePattern("OggS", 4);
constexpr size_t kVersionAt = 4;
constexpr size_t kGranuleAt = 6;
constexpr size_t kSerialAt = 14;
constexpr size_t kCrcAt = 22;
constexpr size_t kSegmentCountAt = 26;
constexpr size_t kHeaderSize = 27;
// A header with 255 segments of 255 bytes each: no page is longer.
constexpr size_t kMaxPageSize = kHeaderSize + 255 + 255 * 255;
// The last page lies within one page of the end; a cut or damaged last page
// still leaves the pages before it within reach.
constexpr int64_t kLastPageSpan = 3 * int64_t{kMaxPageSize};
constexpr size_t kWindowSize = 16 * 1024;
// Audio bytes may hold the capture pattern by chance, and a forged file may
// hold nothing else: only so many candidates are read as whole pages.
constexpr int kMaxCandidates = 32;
// The granule position of a page on which no packet ends.
constexpr uint64_t kNoGranule = ~uint64_t{0};

// Identification headers, as each first packet begins, and where their
// fields lie in the packet.
constexpr std::string_view kVorbisHead("\1vorbis", 7);
constexpr size_t kVorbisRateAt = 12;
constexpr std::string_view kOpusHead("OpusHead", 8);
constexpr size_t kOpusPreSkipAt = 10;
// Opus positions count 48 kHz samples whatever rate the input had.
constexpr uint32_t kOpusRate = 48000;
constexpr std::string_view kFlacHead(
    "\x7F"
    "FLAC",
    5);
constexpr std::string_view kFlacMarker("fLaC", 4);
constexpr size_t kFlacMarkerAt = 9;
// 20 bits, high byte first, 10 bytes into the STREAMINFO block.
constexpr size_t kFlacRateAt = 27;
constexpr std::string_view kSpeexHead("Speex   ", 8);
constexpr size_t kSpeexRateAt = 36;

constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t r = i << 24;
    for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) != 0 ? (r << 1) ^ 0x04C11DB7u : r << 1;
    table[i] = r;
  }
  return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

// The page's checksum, taken with its own checksum field as zeros.
uint32_t PageCrc(std::span<const uint8_t> page) {
  uint32_t crc = 0;
  for (size_t i = 0; i < page.size(); ++i) {
    const uint8_t byte = i >= kCrcAt && i < kCrcAt + 4 ? 0 : page[i];
    crc = (crc << 8) ^ kCrcTable[((crc >> 24) ^ byte) & 0xFF];
  }
  return crc;
}

// Reads the page at `position` into `page`; false unless it is whole, inside
// the file and matches its checksum.
bool ReadIntactPage(FileBytes& bytes, int64_t position, std::vector<uint8_t>& page) {
  page.resize(kHeaderSize);
  if (bytes.ReadAt(position, page.data(), kHeaderSize) != kHeaderSize) return false;
  if (!ByteView(page).Matches(0, kCapturePattern) || page[kVersionAt] != 0) return false;
  const size_t segments = page[kSegmentCountAt];
  page.resize(kHeaderSize + segments);
  if (bytes.ReadAt(position + int64_t{kHeaderSize}, page.data() + kHeaderSize, segments) !=
      segments) {
    return false;
  }
  size_t body = 0;
  for (size_t i = 0; i < segments; ++i) body += page[kHeaderSize + i];
  const size_t size = kHeaderSize + segments + body;
  if (bytes.Size() - position < static_cast<int64_t>(size)) return false;
  page.resize(size);
  const size_t bodyAt = kHeaderSize + segments;
  if (bytes.ReadAt(position + static_cast<int64_t>(bodyAt), page.data() + bodyAt, body) != body) {
    return false;
  }
  return PageCrc(page) == ByteView(page).Le32(kCrcAt);
}

// The codec and granule rate that the first packet announces.
void ReadIdentification(ByteView packet, TOggStream& stream) {
  if (packet.Matches(0, kVorbisHead)) {
    stream.Codec = TOggCodec::ocVorbis;
    stream.GranuleRate = packet.Le32(kVorbisRateAt);
  } else if (packet.Matches(0, kOpusHead)) {
    stream.Codec = TOggCodec::ocOpus;
    stream.GranuleRate = kOpusRate;
    stream.PreSkip = packet.Le16(kOpusPreSkipAt);
  } else if (packet.Matches(0, kFlacHead) && packet.Matches(kFlacMarkerAt, kFlacMarker)) {
    stream.Codec = TOggCodec::ocFlac;
    stream.GranuleRate = uint32_t{packet.U8(kFlacRateAt)} << 12 |
                         uint32_t{packet.U8(kFlacRateAt + 1)} << 4 |
                         uint32_t{packet.U8(kFlacRateAt + 2)} >> 4;
  } else if (packet.Matches(0, kSpeexHead)) {
    stream.Codec = TOggCodec::ocSpeex;
    stream.GranuleRate = packet.Le32(kSpeexRateAt);
  }
}

// Granule position of the last intact page of the stream `serial` that ends
// a packet, searched backwards from the end; 0 when there is none in reach.
uint64_t LastGranule(FileBytes& bytes, uint32_t serial) {
  const int64_t floor = std::max<int64_t>(0, bytes.Size() - kLastPageSpan);
  std::vector<uint8_t> window(kWindowSize);
  std::vector<uint8_t> page;
  int candidates = 0;
  for (int64_t end = bytes.Size(); end - floor >= int64_t{kCapturePattern.size()};) {
    const int64_t start = std::max(floor, end - int64_t{kWindowSize});
    const auto size = static_cast<size_t>(end - start);
    if (bytes.ReadAt(start, window.data(), size) != size) return 0;
    const ByteView view(std::span(window.data(), size));
    for (size_t i = size - kCapturePattern.size() + 1; i-- > 0;) {
      if (!view.Matches(i, kCapturePattern)) continue;
      if (++candidates > kMaxCandidates) return 0;
      if (!ReadIntactPage(bytes, start + static_cast<int64_t>(i), page)) continue;
      const ByteView header(page);
      const uint64_t granule = header.Le64(kGranuleAt);
      if (header.Le32(kSerialAt) == serial && granule != kNoGranule) return granule;
    }
    if (start == floor) break;
    // The next window overlaps this one, so a pattern across the seam is seen.
    end = start + int64_t{kCapturePattern.size()} - 1;
  }
  return 0;
}

TOggStream Read(FileBytes& bytes) {
  TOggStream stream;
  std::vector<uint8_t> page;
  if (!bytes.IsOpen() || !ReadIntactPage(bytes, 0, page)) return stream;
  const ByteView first(page);
  stream.Serial = first.Le32(kSerialAt);
  const size_t packetAt = kHeaderSize + first.U8(kSegmentCountAt);
  ReadIdentification(ByteView(std::span(page).subspan(packetAt)), stream);
  if (stream.Codec != TOggCodec::ocNone) stream.LastGranule = LastGranule(bytes, stream.Serial);
  return stream;
}

}  // namespace

double TOggStream::Duration() const {
  // A negative position (top bit set) is no length either.
  if (GranuleRate == 0 || LastGranule <= PreSkip || LastGranule >> 63 != 0) return 0;
  return double(LastGranule - PreSkip) / GranuleRate;
}

TOggStream ReadOggStream(FileBytes& bytes) noexcept {
  try {
    return Read(bytes);
  } catch (...) {
    // Only memory can run out here: no length, no codec.
    return {};
  }
}

}  // namespace ondrill
