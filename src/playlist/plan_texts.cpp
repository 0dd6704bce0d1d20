/*
 * Copies texts into blocks of at least 64 KiB, appending to the last block while it has room, so
 * earlier views never move.
 */
#include "playlist/plan_texts.h"

#include <algorithm>
#include <cstring>

namespace ondrill {
namespace {

constexpr size_t kBlock = size_t{64} << 10;

}  // namespace

std::string_view TPlanTexts::Keep(std::string_view text) {
  if (text.empty()) return {};
  if (blocks_.empty() || size_ - used_ < text.size()) {
    // A text longer than a block gets a block of its own size, and the old block's unused tail is
    // abandoned.
    size_ = std::max(kBlock, text.size());
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(size_));
    used_ = 0;
  }
  char* at = blocks_.back().get() + used_;
  std::memcpy(at, text.data(), text.size());
  used_ += text.size();
  return {at, text.size()};
}

}  // namespace ondrill
