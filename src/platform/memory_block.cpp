/*
 * Release frees a block the same way it was taken. A moved block therefore carries its mapped_
 * flag along, and the source is left empty and unmapped.
 */
#include "platform/memory_block.h"

#include <utility>

namespace ondrill {

TMemoryBlock::~TMemoryBlock() {
  Release();
}

TMemoryBlock::TMemoryBlock(TMemoryBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, false)) {}

TMemoryBlock& TMemoryBlock::operator=(TMemoryBlock&& other) noexcept {
  if (this != &other) {
    Release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mapped_ = std::exchange(other.mapped_, false);
  }
  return *this;
}

}  // namespace ondrill
