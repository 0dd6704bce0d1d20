#include "app/found_file.h"

#include <algorithm>
#include <cstring>

namespace ondrill {
namespace {

// Blocks start small, so a short list stays small, and grow to this size.
constexpr size_t kFirstBlock = 4096;
constexpr size_t kLargestBlock = size_t{1} << 20;

}  // namespace

TFileList::TFileList(std::initializer_list<TFoundFile> files) {
  for (const TFoundFile& file : files) push_back(file);
}

TFileList::TFileList(const TFileList& other) : size_(other.size_) {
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
    const size_t used = std::min(kSlotsPerChunk, size_ - chunk * kSlotsPerChunk);
    std::copy_n(other.slots_[chunk].get(), used, copy.get());
    slots_.push_back(std::move(copy));
  }
}

TFileList& TFileList::operator=(const TFileList& other) {
  if (this != &other) *this = TFileList(other);
  return *this;
}

void TFileList::clear() {
  blocks_.clear();
  slots_.clear();
  size_ = 0;
}

char* TFileList::Reserve(size_t bytes, uint32_t& block, uint32_t& offset) {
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

void TFileList::push_back(const TFoundFile& file) {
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
  if (size_ % kSlotsPerChunk == 0) {
    slots_.push_back(std::make_unique_for_overwrite<Slot[]>(kSlotsPerChunk));
  }
  slots_[size_ / kSlotsPerChunk][size_ % kSlotsPerChunk] = slot;
  ++size_;
}

TFoundFile TFileList::operator[](size_t index) const {
  const Slot& slot = slots_[index / kSlotsPerChunk][index % kSlotsPerChunk];
  const char* at = blocks_[slot.Block].Bytes.Data() + slot.Offset;
  const uint32_t foundSize = slot.FoundSize & ~kPlainFile;
  const bool plain = (slot.FoundSize & kPlainFile) != 0;
  const std::string_view found(at, foundSize);
  if (slot.ListedSize == kSameAsFound) return {found, found, plain};
  return {std::string_view(at + foundSize, slot.ListedSize), found, plain};
}

}  // namespace ondrill
