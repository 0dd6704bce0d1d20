#include "audio/asf_header.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "audio/byte_view.h"
#include "platform/file_bytes.h"

namespace ondrill {
namespace {

using namespace std::string_view_literals;

// Object identifiers as they lie in the file.
constexpr std::string_view kHeaderId =
    "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C"sv;
constexpr std::string_view kHeaderExtensionId =
    "\xB5\x03\xBF\x5F\x2E\xA9\xCF\x11\x8E\xE3\x00\xC0\x0C\x20\x53\x65"sv;

// Objects that open with a 16-bit count of records, and the fewest bytes a
// record takes (its fixed fields, with empty name and value).
struct TCountedObject {
  std::string_view Id;
  uint64_t LeastRecord;
};
constexpr std::array<TCountedObject, 3> kCountedObjects{{
    // Extended content description: name length, value type, value length.
    {"\x40\xA4\xD0\xD2\x07\xE3\xD2\x11\x97\xF0\x00\xA0\xC9\x5E\xA8\x50"sv, 6},
    // Metadata: reserved, stream, name length, data type, 32-bit data length.
    {"\xEA\xCB\xF8\xC5\xAF\x5B\x77\x48\x84\x67\xAA\x8C\x44\xFA\x4C\xCA"sv, 12},
    // Metadata library: language, stream, name length, data type, 32-bit data length.
    {"\x94\x1C\x23\x44\x98\x94\xD1\x49\xA1\x41\x1D\x13\x4E\x45\x70\x54"sv, 12},
}};

constexpr uint64_t kObjectHead = 24;     // identifier, 64-bit size
constexpr uint64_t kHeaderHead = 30;     // object head, 32-bit object count, 2 reserved bytes
constexpr uint64_t kExtensionHead = 46;  // object head, 18 reserved bytes, 32-bit data size
constexpr uint64_t kCountAt = kObjectHead;

uint64_t Le64(const ByteView& view, size_t pos) {
  return uint64_t{view.Le32(pos)} | uint64_t{view.Le32(pos + 4)} << 32;
}

uint16_t Le16(const ByteView& view, size_t pos) {
  return static_cast<uint16_t>(view.U8(pos) | view.U8(pos + 1) << 8);
}

struct TObject {
  uint64_t Size = 0;
  bool Extension = false;  // a header extension, which holds objects of its own
};

// The object at `position`, when it fits before `end` and holds the records it counts.
std::optional<TObject> ObjectAt(FileBytes& bytes, uint64_t position, uint64_t end) {
  std::array<uint8_t, kCountAt + 2> head{};
  if (kObjectHead > end - position) return std::nullopt;
  const size_t got = bytes.ReadAt(static_cast<int64_t>(position), head.data(), head.size());
  const ByteView view(std::span<const uint8_t>(head.data(), got));
  const TObject object{Le64(view, 16), view.Matches(0, kHeaderExtensionId)};
  if (got < kObjectHead || object.Size < kObjectHead || object.Size > end - position) {
    return std::nullopt;
  }
  for (const TCountedObject& counted : kCountedObjects) {
    if (!view.Matches(0, counted.Id)) continue;
    if (object.Size < kCountAt + 2 ||
        Le16(view, kCountAt) * counted.LeastRecord > object.Size - kCountAt - 2) {
      return std::nullopt;
    }
  }
  return object;
}

// The objects inside a header extension that starts at `position`, `size` long.
bool ExtensionHoldsTogether(FileBytes& bytes, uint64_t position, uint64_t size) {
  std::array<uint8_t, 4> word{};
  if (size < kExtensionHead ||
      bytes.ReadAt(static_cast<int64_t>(position + kExtensionHead - 4), word.data(), 4) != 4) {
    return false;
  }
  const uint64_t dataSize = ByteView(word).Le32(0);
  if (dataSize > size - kExtensionHead) return false;
  const uint64_t end = position + kExtensionHead + dataSize;
  for (uint64_t at = position + kExtensionHead; at < end;) {
    const auto inner = ObjectAt(bytes, at, end);
    if (!inner) return false;
    at += inner->Size;
  }
  return true;
}

}  // namespace

bool AsfHeaderHoldsTogether(FileBytes& bytes) noexcept {
  std::array<uint8_t, kHeaderHead> head{};
  if (bytes.ReadAt(0, head.data(), head.size()) != head.size()) return true;
  const ByteView view(head);
  if (!view.Matches(0, kHeaderId)) return true;
  const uint64_t headerSize = Le64(view, 16);
  if (headerSize < kHeaderHead || headerSize > static_cast<uint64_t>(bytes.Size())) return false;
  // Each object takes at least its head, so the walk ends within the header
  // whatever count the file gives.
  const uint32_t count = view.Le32(24);
  uint64_t at = kHeaderHead;
  for (uint32_t i = 0; i < count && at < headerSize; ++i) {
    const auto object = ObjectAt(bytes, at, headerSize);
    if (!object) return false;
    if (object->Extension && !ExtensionHoldsTogether(bytes, at, object->Size)) return false;
    at += object->Size;
  }
  return true;
}

}  // namespace ondrill
