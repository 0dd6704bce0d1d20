#include <functional>
#include <stdexcept>

#include "cache/track_cache.h"

namespace ondrill {

TPathSet::TPathSet(std::vector<std::string_view> paths)
    : paths_(std::move(paths)), next_(paths_.size(), kEnd) {
  if (paths_.size() >= kEnd / 4) throw std::length_error("too many paths");
  size_t slots = 16;
  while (slots < 2 * paths_.size()) slots *= 2;
  slots_.assign(slots, kEnd);
  std::vector<uint32_t> last(paths_.size(), kEnd);  // per first place: the last one yet
  for (size_t at = 0; at < paths_.size(); ++at) {
    const std::string_view path = paths_[at];
    if (path < paths_[least_]) least_ = at;
    if (paths_[greatest_] < path) greatest_ = at;
    for (size_t slot = std::hash<std::string_view>()(path) & (slots - 1);;
         slot = (slot + 1) & (slots - 1)) {
      const uint32_t first = slots_[slot];
      if (first == kEnd) {
        slots_[slot] = static_cast<uint32_t>(at);
        last[at] = static_cast<uint32_t>(at);
        break;
      }
      if (paths_[first] == path) {
        next_[last[first]] = static_cast<uint32_t>(at);
        last[first] = static_cast<uint32_t>(at);
        break;
      }
    }
  }
}

size_t TPathSet::Find(std::string_view path) const {
  if (paths_.empty()) return npos;
  const size_t mask = slots_.size() - 1;
  for (size_t slot = std::hash<std::string_view>()(path) & mask;; slot = (slot + 1) & mask) {
    const uint32_t first = slots_[slot];
    if (first == kEnd) return npos;
    if (paths_[first] == path) return first;
  }
}

namespace {

// Packed rows: the stamp's three numbers in 8 bytes each, then each text as
// its length in 4 bytes and its bytes; numbers least significant byte first.
constexpr size_t kTexts = 8;
constexpr size_t kStampBytes = 24;

void PutNumber(std::string& out, uint64_t value, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

uint64_t NumberAt(std::string_view bytes, size_t at, size_t count) {
  uint64_t value = 0;
  for (size_t i = 0; i < count; ++i) {
    value |= uint64_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
  }
  return value;
}

// A play time is whole seconds, as the readers write it.
bool IsDuration(std::string_view d) {
  const size_t sign = d.size() > 1 && d[0] == '-' ? 1 : 0;
  if (d.size() <= sign || d.size() >= 20) return false;
  for (size_t i = sign; i < d.size(); ++i) {
    if (d[i] < '0' || d[i] > '9') return false;
  }
  return true;
}

}  // namespace

std::string PackTrack(const TCachedTrack& track) {
  const TrackInfo& v = track.Values;
  const std::string* const texts[kTexts] = {&v.Artist, &v.Album, &v.Track,        &v.Song,
                                            &v.Year,   &v.Disc,  &v.DurationText, &track.TagError};
  std::string packed;
  PutNumber(packed, static_cast<uint64_t>(track.Stamp.Size), 8);
  PutNumber(packed, static_cast<uint64_t>(track.Stamp.MtimeNs), 8);
  PutNumber(packed, track.Stamp.Inode, 8);
  for (const std::string* text : texts) {
    PutNumber(packed, text->size(), 4);
    packed += *text;
  }
  return packed;
}

bool TKnownTracks::SetRow(size_t at, std::string_view packed) {
  // Nothing is taken on trust: every length must fit, and the bytes end with
  // the last text.
  if (packed.size() < kStampBytes) return false;
  size_t from = kStampBytes;
  std::string_view duration;
  for (size_t text = 0; text < kTexts; ++text) {
    if (packed.size() - from < 4) return false;
    const uint64_t length = NumberAt(packed, from, 4);
    from += 4;
    if (packed.size() - from < length) return false;
    if (text == 6) duration = packed.substr(from, length);
    from += length;
  }
  if (from != packed.size() || !IsDuration(duration)) return false;
  TEntry& entry = entries_[at];
  entry.Row = {static_cast<int64_t>(NumberAt(packed, 0, 8)),
               static_cast<int64_t>(NumberAt(packed, 8, 8)), NumberAt(packed, 16, 8)};
  entry.Texts = texts_.size();
  texts_.append(packed.substr(kStampBytes));
  return true;
}

void TKnownTracks::ForgetRows() {
  for (TEntry& entry : entries_) entry.Texts = kNone;
  texts_.clear();
}

void TKnownTracks::Values(size_t at, TrackInfo& values, std::string& tagError) const {
  std::string* const into[kTexts] = {&values.Artist,       &values.Album, &values.Track,
                                     &values.Song,         &values.Year,  &values.Disc,
                                     &values.DurationText, &tagError};
  size_t from = entries_[at].Texts;
  for (std::string* text : into) {
    const auto length = static_cast<size_t>(NumberAt(texts_, from, 4));
    from += 4;
    text->assign(texts_, from, length);
    from += length;
  }
}

}  // namespace ondrill
