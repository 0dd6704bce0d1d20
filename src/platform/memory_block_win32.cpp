#include <utility>

#include "platform/memory_block.h"

namespace ondrill {

// The heap's large blocks come straight from the system here.
TMemoryBlock::TMemoryBlock(size_t size) : data_(new char[size == 0 ? 1 : size]), size_(size) {}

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

void TMemoryBlock::Release() noexcept {
  delete[] data_;
  data_ = nullptr;
}

}  // namespace ondrill
