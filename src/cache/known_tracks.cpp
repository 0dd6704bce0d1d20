/*
 * Stores cached track rows as packed byte strings and checks them against current file stamps.
 * PackTrack writes a row, PackedStamp validates a row and returns its stamp, and UnpackTrack reads
 * the texts back. Match records a 32-bit check of a row's stamp in served_, and Values later loads
 * rows in batches through rows_, accepting only those whose stamp still gives the same check.
 */
#include <algorithm>
#include <functional>
#include <stdexcept>

#include "cache/track_cache.h"

namespace ondrill {

uint64_t TPathHashes::HashOf(std::string_view path) {
  return std::hash<std::string_view>()(path);
}

// The search needs hashes_ sorted. Distinct paths can share a hash, so true means only that the
// path may be held.
bool TPathHashes::MayHold(std::string_view path) const {
  return std::binary_search(hashes_.begin(), hashes_.end(), HashOf(path));
}

namespace {

// Packed rows: the stamp's three numbers in 8 bytes each, then each text as
// its length in 4 bytes and its bytes; numbers least significant byte first.
constexpr size_t kTexts = 8;
constexpr size_t kStampBytes = 24;

void PutNumber(std::string& out, uint64_t value, size_t bytes) {
  char put[8];
  for (size_t i = 0; i < bytes; ++i) put[i] = static_cast<char>((value >> (8 * i)) & 0xff);
  out.append(put, bytes);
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
  // An optional '-' is followed by digits, 19 characters at most: "-12" and "0" pass, while "",
  // "-" and "1.5" fail.
  if (d.size() <= sign || d.size() >= 20) return false;
  for (size_t i = sign; i < d.size(); ++i) {
    if (d[i] < '0' || d[i] > '9') return false;
  }
  return true;
}

}  // namespace

void PackTrack(const TCachedTrack& track, std::string& packed) {
  const TrackInfo& v = track.Values;
  const std::string* const texts[kTexts] = {&v.Artist, &v.Album, &v.Track,        &v.Song,
                                            &v.Year,   &v.Disc,  &v.DurationText, &track.TagError};
  // With all eight texts empty, the row is 24 + 8 × 4 = 56 bytes.
  size_t size = kStampBytes;
  for (const std::string* text : texts) size += 4 + text->size();
  packed.clear();
  packed.reserve(size);
  PutNumber(packed, static_cast<uint64_t>(track.Stamp.Size), 8);
  PutNumber(packed, static_cast<uint64_t>(track.Stamp.MtimeNs), 8);
  PutNumber(packed, track.Stamp.Inode, 8);
  for (const std::string* text : texts) {
    PutNumber(packed, text->size(), 4);
    packed += *text;
  }
}

std::optional<TFileStamp> PackedStamp(std::string_view packed) {
  // Nothing is taken on trust: every length must fit, and the bytes end with
  // the last text.
  if (packed.size() < kStampBytes) return std::nullopt;
  size_t from = kStampBytes;
  std::string_view duration;
  for (size_t text = 0; text < kTexts; ++text) {
    if (packed.size() - from < 4) return std::nullopt;
    const uint64_t length = NumberAt(packed, from, 4);
    from += 4;
    if (packed.size() - from < length) return std::nullopt;
    // Text 6 is DurationText, and a row whose duration is not whole seconds is rejected.
    if (text == 6) duration = packed.substr(from, length);
    from += length;
  }
  if (from != packed.size() || !IsDuration(duration)) return std::nullopt;
  return TFileStamp{static_cast<int64_t>(NumberAt(packed, 0, 8)),
                    static_cast<int64_t>(NumberAt(packed, 8, 8)), NumberAt(packed, 16, 8)};
}

// Every length is taken on trust here, so the row must already have passed PackedStamp.
void UnpackTrack(std::string_view packed, TrackInfo& values, std::string& tagError) {
  std::string* const into[kTexts] = {&values.Artist,       &values.Album, &values.Track,
                                     &values.Song,         &values.Year,  &values.Disc,
                                     &values.DurationText, &tagError};
  size_t from = kStampBytes;
  for (std::string* text : into) {
    const auto length = static_cast<size_t>(NumberAt(packed, from, 4));
    from += 4;
    text->assign(packed.substr(from, length));
    from += length;
  }
}

uint32_t TKnownTracks::Check(const TFileStamp& stamp) {
  uint64_t mixed = static_cast<uint64_t>(stamp.Size) * 0x9e3779b97f4a7c15ULL;
  mixed ^= static_cast<uint64_t>(stamp.MtimeNs) + (mixed << 6) + (mixed >> 2);
  mixed ^= stamp.Inode * 0xc2b2ae3d27d4eb4fULL + (mixed << 6) + (mixed >> 2);
  // The low bit is forced on so that a check is never 0, the value served_ uses for a row not
  // served.
  return static_cast<uint32_t>(mixed ^ (mixed >> 32)) | 1u;
}

bool TKnownTracks::Match(size_t at, std::string_view packed, const TFileStamp& now) {
  const std::optional<TFileStamp> row = PackedStamp(packed);
  if (!row || *row != now) return false;
  served_[at] = Check(now);
  return true;
}

size_t TKnownTracks::Served() const {
  return static_cast<size_t>(
      std::count_if(served_.begin(), served_.end(), [](uint32_t check) { return check != 0; }));
}

void TKnownTracks::ForgetRows() {
  // served_ keeps its size; only the marks and the loaded batch are dropped.
  served_.assign(served_.size(), 0);
  offsets_.clear();
  texts_.clear();
}

bool TKnownTracks::Values(size_t at, TrackInfo& values, std::string& tagError) const {
  if (!Matches(at)) return false;
  // The first test comes first so that at - from_ cannot wrap. After ForgetRows, offsets_ is
  // empty, so any index reloads.
  if (at < from_ || at - from_ >= offsets_.size()) {
    // The next batch: what the last one held goes.
    from_ = at;
    // A batch runs from at for kBatch rows or to the end, whichever is shorter, and each entry
    // stays kNone until its row arrives.
    offsets_.assign(std::min(kBatch, size() - at), kNone);
    texts_.clear();
    if (rows_) {
      rows_(at, at + offsets_.size(), [&](size_t entry, std::string_view packed) {
        // A row replaced since by one of another file is not this file's.
        if (entry < from_ || entry - from_ >= offsets_.size()) return;
        const std::optional<TFileStamp> row = PackedStamp(packed);
        if (!row || Check(*row) != served_[entry]) return;
        offsets_[entry - from_] = texts_.size();
        texts_.append(packed);
      });
    }
  }
  const size_t offset = offsets_[at - from_];
  if (offset == kNone) return false;
  const std::string_view packed(texts_);
  const std::string_view row = packed.substr(offset);
  // Its length: the stamp and each text's length and bytes.
  size_t end = kStampBytes;
  // Rows lie end to end in texts_, so a row's length is found by walking its eight text lengths
  // past the stamp.
  for (size_t text = 0; text < kTexts; ++text) end += 4 + NumberAt(row, end, 4);
  UnpackTrack(row.substr(0, end), values, tagError);
  return true;
}

}  // namespace ondrill
