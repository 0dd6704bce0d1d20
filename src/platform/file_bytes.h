#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/input_file.h"

namespace ondrill {

// Bytes a read is about to fill need no zeroing first.
template <typename T>
struct TUninitializedAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = TUninitializedAllocator<U>;
  };
  template <typename U>
  void construct(U* place) noexcept {
    ::new (static_cast<void*>(place)) U;
  }
  template <typename U, typename... Args>
  void construct(U* place, Args&&... args) {
    ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
  }
};
using TReadBuffer = std::vector<uint8_t, TUninitializedAllocator<uint8_t>>;

// The bytes of one file, opened once for all the readers of a playlist entry.
// The start and the end of the file, where tags and the blocks the readers
// look at lie, each arrive in one read on first use and are served from memory
// after that; any other range is read from the open file. A file no bigger
// than both together arrives in a single read. Never throws: a file that
// cannot be opened reports IsOpen() false, size 0, and every read delivers 0
// bytes. Tests and fuzz targets hand bytes over through FromMemory.
class FileBytes {
 public:
  // The start: a typical ID3v2 tag and the blocks behind it.
  static constexpr int64_t kHeadSize = 64 * 1024;
  // The end: the ID3v1 tag, the MPEG end block before it, the Ogg last-page windows.
  static constexpr int64_t kTailSize = 16 * 1024;
  // Kept behind an ID3v2 tag longer than the start, for the first audio blocks.
  static constexpr int64_t kAfterTagSize = 16 * 1024;

  explicit FileBytes(const std::string& path, TListedAs listed = TListedAs::Unknown) noexcept;
  static FileBytes FromMemory(std::span<const uint8_t> bytes);
  static FileBytes FromMemory(std::string_view bytes);

  FileBytes(FileBytes&&) noexcept = default;
  FileBytes& operator=(FileBytes&&) noexcept = default;

  bool IsOpen() const noexcept { return open_; }
  int64_t Size() const noexcept { return size_; }
  // The opened file's (InputFile); 0 for bytes in memory.
  int64_t MtimeNs() const noexcept { return file_.MtimeNs(); }
  uint64_t Inode() const noexcept { return file_.Inode(); }

  // Reads up to `count` bytes at `position`; returns how many arrived: fewer
  // at the end of the file or when the file fails, none for a position outside it.
  size_t ReadAt(int64_t position, void* buffer, size_t count) noexcept;

 private:
  FileBytes() = default;
  // Makes the start hold at least [0, end); false when it cannot.
  bool LoadHead(int64_t end) noexcept;
  bool LoadTail() noexcept;

  InputFile file_;
  bool open_ = false;
  int64_t size_ = 0;
  // The start as far as it has been read; it may grow up to head_limit_.
  TReadBuffer head_;
  int64_t head_limit_ = 0;
  bool head_limit_known_ = false;
  TReadBuffer tail_;
  int64_t tail_start_ = 0;
};

}  // namespace ondrill
