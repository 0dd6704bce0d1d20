#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace ondrill {

// The bytes of the entry paths a plan makes itself (relative, cut, bare
// names, other separators), packed into blocks that never move, so that an
// entry is a view whether its path is made or the listed text itself: a
// million entries hold no string of their own.
class TPlanTexts {
 public:
  TPlanTexts() = default;
  TPlanTexts(TPlanTexts&&) noexcept = default;
  TPlanTexts& operator=(TPlanTexts&&) noexcept = default;
  // Views into a copy would lead into the original.
  TPlanTexts(const TPlanTexts&) = delete;
  TPlanTexts& operator=(const TPlanTexts&) = delete;

  // A copy of `text` that lives as long as this.
  std::string_view Keep(std::string_view text);

 private:
  std::vector<std::unique_ptr<char[]>> blocks_;
  size_t used_ = 0;  // of the last block
  size_t size_ = 0;  // of the last block
};

}  // namespace ondrill
