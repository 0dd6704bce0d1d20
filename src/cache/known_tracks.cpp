#include <cstring>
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

void TKnownTracks::SetRow(size_t at, const TFileStamp& stamp,
                          const std::string_view (&texts)[kTexts]) {
  TEntry& entry = entries_[at];
  entry.Row = stamp;
  entry.Texts = texts_.size();
  for (const std::string_view text : texts) {
    const auto length = static_cast<uint32_t>(text.size());
    char bytes[sizeof length];
    std::memcpy(bytes, &length, sizeof length);
    texts_.append(bytes, sizeof length);
    texts_.append(text);
  }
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
    uint32_t length = 0;
    std::memcpy(&length, texts_.data() + from, sizeof length);
    from += sizeof length;
    text->assign(texts_, from, length);
    from += length;
  }
}

}  // namespace ondrill
