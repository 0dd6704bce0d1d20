#include "platform/file_bytes.h"

#include <algorithm>
#include <cstring>

#include "platform/id3_layout.h"

namespace ondrill {

FileBytes::FileBytes(const std::string& path, TListedAs listed) noexcept : file_(path, listed) {
  open_ = file_.IsOpen();
  size_ = file_.Size();
  head_limit_ = size_ <= kHeadSize + kTailSize ? size_ : kHeadSize;
  tail_start_ = std::max(head_limit_, size_ - kTailSize);
}

FileBytes FileBytes::FromMemory(std::span<const uint8_t> bytes) {
  FileBytes memory;
  memory.open_ = true;
  memory.size_ = static_cast<int64_t>(bytes.size());
  memory.head_.assign(bytes.begin(), bytes.end());
  memory.head_limit_ = memory.size_;
  memory.head_limit_known_ = true;
  memory.tail_start_ = memory.size_;
  return memory;
}

FileBytes FileBytes::FromMemory(std::string_view bytes) {
  return FromMemory(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

size_t FileBytes::ReadAt(int64_t position, void* buffer, size_t count) noexcept {
  if (!open_ || position < 0 || position >= size_ || count == 0) return 0;
  // Clipped to the file first, so the sums below cannot overflow and a read
  // served from memory ends where the file does.
  const auto n =
      static_cast<size_t>(std::min<uint64_t>(count, static_cast<uint64_t>(size_ - position)));
  const int64_t end = position + static_cast<int64_t>(n);
  if (end <= head_limit_ && LoadHead(end)) {
    std::memcpy(buffer, head_.data() + position, n);
    return n;
  }
  if (position >= tail_start_ && LoadTail()) {
    std::memcpy(buffer, tail_.data() + (position - tail_start_), n);
    return n;
  }
  return file_.ReadAt(position, buffer, n);
}

bool FileBytes::LoadHead(int64_t end) noexcept {
  const auto have = static_cast<int64_t>(head_.size());
  if (have >= end) return true;
  try {
    head_.resize(static_cast<size_t>(head_limit_));
  } catch (...) {
    // Without room for it the range is read on its own.
    head_.resize(static_cast<size_t>(have));
    return false;
  }
  const size_t got =
      file_.ReadAt(have, head_.data() + have, static_cast<size_t>(head_limit_ - have));
  head_.resize(static_cast<size_t>(have) + got);
  if (!head_limit_known_) {
    head_limit_known_ = true;
    // A longer tag is read whole when first asked for, with the audio after
    // it: the tag reader and the MPEG analyser both want it next.
    const int64_t tagEnd = TId3v2Header::FromBytes(head_).TagEnd();
    if (tagEnd + kAfterTagSize > head_limit_) {
      head_limit_ = std::min(size_, tagEnd + kAfterTagSize);
      if (size_ - head_limit_ <= kTailSize) head_limit_ = size_;
    }
  }
  return static_cast<int64_t>(head_.size()) >= end;
}

bool FileBytes::LoadTail() noexcept {
  const int64_t want = size_ - tail_start_;
  if (static_cast<int64_t>(tail_.size()) == want) return true;
  try {
    tail_.resize(static_cast<size_t>(want));
  } catch (...) {
    tail_.clear();
    return false;
  }
  const size_t got = file_.ReadAt(tail_start_, tail_.data(), tail_.size());
  if (static_cast<int64_t>(got) == want) return true;
  tail_.clear();
  return false;
}

}  // namespace ondrill
