/*
 * Stores a search's found files compactly. Reserve and Store copy each entry's path bytes into
 * append-only blocks and return a fixed-size Slot holding the block, offset and sizes. Slots sit
 * in chunks of 4096, and operator[] rebuilds a TFoundFile whose views point into the blocks, so no
 * entry needs a string of its own. TSplice rewrites the list in place: Keep and Drop record ranges
 * of the old order, and Add stores new bytes at the end. Finish then moves the slots, places the
 * additions, trims the chunks and repacks once dropped bytes outweigh the rest.
 */
#include "app/found_file.h"

#include <algorithm>
#include <cstring>

namespace ondrill {
namespace {

// Blocks start small, so a short list stays small, and grow to this size.
constexpr size_t kFirstBlock = 4096;
// Block sizes double from 4096 up to this cap of 1 MiB. An entry larger than the cap still gets a
// block of its own size (see Reserve).
constexpr size_t kLargestBlock = size_t{1} << 20;

}  // namespace

TFileList::TFileList(std::initializer_list<TFoundFile> files) {
  for (const TFoundFile& file : files) push_back(file);
}

// Each block is copied only up to Used, so the copy keeps no spare room. Slot Block and Offset
// values stay valid because the blocks keep their order and their offsets.
TFileList::TFileList(const TFileList& other) : size_(other.size_), bytes_(other.bytes_) {
  blocks_.reserve(other.blocks_.size());
  for (const Block& block : other.blocks_) {
    Block copy;
    copy.Bytes = TMemoryBlock(block.Used);  // full: later entries go to a new block
    copy.Used = block.Used;
    if (block.Used != 0) std::memcpy(copy.Bytes.Data(), block.Bytes.Data(), block.Used);
    blocks_.push_back(std::move(copy));
  }
  slots_.reserve(other.slots_.size());
  for (size_t chunk = 0; chunk < other.slots_.size(); ++chunk) {
    auto copy = std::make_unique_for_overwrite<Slot[]>(kSlotsPerChunk);
    // The last chunk may be only partly filled: with size_ 5000, chunk 1 copies 5000 - 4096 = 904
    // slots and leaves the rest unwritten.
    const size_t used = std::min(kSlotsPerChunk, size_ - chunk * kSlotsPerChunk);
    std::copy_n(other.slots_[chunk].get(), used, copy.get());
    slots_.push_back(std::move(copy));
  }
}

TFileList& TFileList::operator=(const TFileList& other) {
  // The temporary is built in full before the move replaces this list's blocks, so a copy that
  // throws leaves this list as it was.
  if (this != &other) *this = TFileList(other);
  return *this;
}

// Releasing the blocks ends every view an earlier operator[] handed out.
void TFileList::clear() {
  blocks_.clear();
  slots_.clear();
  size_ = 0;
  bytes_ = 0;
}

char* TFileList::Reserve(size_t bytes, uint32_t& block, uint32_t& offset) {
  // An entry is never split across blocks. When the last block cannot hold it, its remaining room
  // is left unused and a block twice its size, within the bounds, follows: 4096, 8192, 16384 and
  // so on.
  if (blocks_.empty() || blocks_.back().Bytes.Size() - blocks_.back().Used < bytes) {
    const size_t grown = blocks_.empty() ? kFirstBlock : blocks_.back().Bytes.Size() * 2;
    Block fresh;
    fresh.Bytes = TMemoryBlock(std::max(bytes, std::clamp(grown, kFirstBlock, kLargestBlock)));
    blocks_.push_back(std::move(fresh));
  }
  Block& last = blocks_.back();
  block = static_cast<uint32_t>(blocks_.size() - 1);
  offset = static_cast<uint32_t>(last.Used);
  last.Used += bytes;
  return last.Bytes.Data() + offset;
}

// An entry's bytes are the found path, then the listed text only when it differs. The top bit of
// FoundSize carries PlainFile, which leaves 31 bits for the length.
TFileList::Slot TFileList::Store(const TFoundFile& file) {
  const bool same = file.Listed == file.FoundPath;
  Slot slot;
  slot.FoundSize = static_cast<uint32_t>(file.FoundPath.size()) | (file.PlainFile ? kPlainFile : 0);
  slot.ListedSize = same ? kSameAsFound : static_cast<uint32_t>(file.Listed.size());
  const size_t bytes = file.FoundPath.size() + (same ? 0 : file.Listed.size());
  char* at = Reserve(bytes, slot.Block, slot.Offset);
  if (!file.FoundPath.empty()) std::memcpy(at, file.FoundPath.data(), file.FoundPath.size());
  if (!same && !file.Listed.empty()) {
    std::memcpy(at + file.FoundPath.size(), file.Listed.data(), file.Listed.size());
  }
  return slot;
}

void TFileList::push_back(const TFoundFile& file) {
  const Slot slot = Store(file);
  // A chunk is added only when size_ reaches a multiple of 4096, at entries 0, 4096, 8192 and so
  // on. Its slots stay unwritten until they are assigned.
  if (size_ % kSlotsPerChunk == 0) {
    slots_.push_back(std::make_unique_for_overwrite<Slot[]>(kSlotsPerChunk));
  }
  slots_[size_ / kSlotsPerChunk][size_ % kSlotsPerChunk] = slot;
  ++size_;
  bytes_ += BytesOf(slot);
}

size_t TFileList::BytesOf(const Slot& slot) {
  // The PlainFile bit is masked off, and listed text that shares the found path counts zero.
  return (slot.FoundSize & ~kPlainFile) + (slot.ListedSize == kSameAsFound ? 0 : slot.ListedSize);
}

void TFileList::ResizeSlots(size_t size) {
  // Rounds up: 4097 entries need 2 chunks, and 0 entries need none.
  const size_t chunks = (size + kSlotsPerChunk - 1) / kSlotsPerChunk;
  while (slots_.size() < chunks) {
    slots_.push_back(std::make_unique_for_overwrite<Slot[]>(kSlotsPerChunk));
  }
  slots_.resize(chunks);
}

// size_ is the output position so far. Keep(0, 10) then Keep(15, 20) records the moves 0→0 and
// 15→10. Empty ranges are not recorded.
void TFileList::TSplice::Keep(size_t first, size_t end) {
  if (first == end) return;
  kept_.push_back({first, size_, end - first});
  size_ += end - first;
}

void TFileList::TSplice::Drop(size_t first, size_t end) {
  // A dropped entry only tallies its bytes; Finish overwrites or trims its slot, and its bytes
  // stay in the blocks.
  for (size_t i = first; i < end; ++i) droppedBytes_ += BytesOf(list_.SlotAt(i));
}

void TFileList::TSplice::Add(const TFoundFile& file) {
  // Into the list's last block: the blocks of the entries kept stay as they are.
  const Slot slot = list_.Store(file);
  // The new entry takes the next output position, so an Add between two Keeps lands between their
  // ranges.
  added_.emplace_back(size_++, slot);
  addedBytes_ += BytesOf(slot);
}

void TFileList::TSplice::Finish() {
  // Ranges come in the list's order and go in it: those that move towards
  // the start are moved first, from the first; then those that move towards
  // the end, from the last. Neither overwrites a range still to move.
  if (size_ > list_.size_) list_.ResizeSlots(size_);
  for (const TMove& move : kept_) {
    if (move.To >= move.From) continue;
    for (size_t k = 0; k < move.Count; ++k) list_.SlotAt(move.To + k) = list_.SlotAt(move.From + k);
  }
  for (auto move = kept_.rbegin(); move != kept_.rend(); ++move) {
    if (move->To <= move->From) continue;
    // Copies from the end of the range, because the source and the target may overlap when
    // shifting right.
    for (size_t k = move->Count; k-- > 0;) {
      list_.SlotAt(move->To + k) = list_.SlotAt(move->From + k);
    }
  }
  // Added slots are written after all moves, since their positions may be sources that the kept
  // ranges still had to read.
  for (const auto& [at, slot] : added_) list_.SlotAt(at) = slot;
  list_.ResizeSlots(size_);
  list_.size_ = size_;
  list_.bytes_ = list_.bytes_ + addedBytes_ - droppedBytes_;
  kept_.clear();
  added_.clear();
  size_ = addedBytes_ = droppedBytes_ = 0;
  size_t held = 0;
  for (const Block& block : list_.blocks_) held += block.Used;
  // Packed anew once the dropped bytes weigh as much as the rest.
  if (held > 2 * list_.bytes_ + kLargestBlock) {
    TFileList packed;
    // Reading list_ while filling packed works because list_'s blocks live until the move replaces
    // them.
    for (const TFoundFile& file : list_) packed.push_back(file);
    list_ = std::move(packed);
  }
}

TFoundFile TFileList::operator[](size_t index) const {
  const Slot& slot = slots_[index / kSlotsPerChunk][index % kSlotsPerChunk];
  const char* at = blocks_[slot.Block].Bytes.Data() + slot.Offset;
  const uint32_t foundSize = slot.FoundSize & ~kPlainFile;
  const bool plain = (slot.FoundSize & kPlainFile) != 0;
  const std::string_view found(at, foundSize);
  // Both views then point at the same bytes.
  if (slot.ListedSize == kSameAsFound) return {found, found, plain};
  return {std::string_view(at + foundSize, slot.ListedSize), found, plain};
}

}  // namespace ondrill
