#include <sys/mman.h>

#include "platform/memory_block.h"

namespace ondrill {
namespace {

// Below this a block is a few pages: the heap serves it as well.
constexpr size_t kMappedFrom = 64 * 1024;

}  // namespace

TMemoryBlock::TMemoryBlock(size_t size) : size_(size) {
  if (size >= kMappedFrom) {
    void* mapped = ::mmap(nullptr, size, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (mapped != MAP_FAILED) {
      data_ = static_cast<char*>(mapped);
      mapped_ = true;
      return;
    }
  }
  data_ = new char[size == 0 ? 1 : size];
}

void TMemoryBlock::Release() noexcept {
  if (data_ == nullptr) return;
  if (mapped_) {
    ::munmap(data_, size_);
  } else {
    delete[] data_;
  }
  data_ = nullptr;
}

}  // namespace ondrill
