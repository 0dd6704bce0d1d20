#include "platform/memory_block.h"

namespace ondrill {

// The heap's large blocks come straight from the system here.
TMemoryBlock::TMemoryBlock(size_t size) : data_(new char[size == 0 ? 1 : size]), size_(size) {}

void TMemoryBlock::Release() noexcept {
  delete[] data_;
  data_ = nullptr;
}

}  // namespace ondrill
