#pragma once

#include <cstddef>

namespace ondrill {

// A block of memory for packed storage that is filled right after it is
// taken. Touching fresh memory page by page costs a fault per page, which
// shows on a search that keeps a path for each of 100,000 files: where the
// system allows, the block's pages are mapped in one go.
class TMemoryBlock {
 public:
  TMemoryBlock() = default;
  explicit TMemoryBlock(size_t size);
  ~TMemoryBlock();
  TMemoryBlock(TMemoryBlock&& other) noexcept;
  TMemoryBlock& operator=(TMemoryBlock&& other) noexcept;
  TMemoryBlock(const TMemoryBlock&) = delete;
  TMemoryBlock& operator=(const TMemoryBlock&) = delete;

  char* Data() const { return data_; }
  size_t Size() const { return size_; }

 private:
  void Release() noexcept;

  char* data_ = nullptr;
  size_t size_ = 0;
  bool mapped_ = false;  // from the system's mapping call, not the heap
};

}  // namespace ondrill
