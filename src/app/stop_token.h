#pragma once

#include <atomic>

namespace ondrill {

// A request to stop, checked by the walk. Any front end may make it (a button,
// closing the window, Ctrl+C): it is lock-free, so also from a signal handler.
class TStopToken {
 public:
  void Request() noexcept { requested_.store(true, std::memory_order_relaxed); }
  bool Requested() const noexcept { return requested_.load(std::memory_order_relaxed); }
  void Reset() noexcept { requested_.store(false, std::memory_order_relaxed); }

 private:
  std::atomic<bool> requested_{false};
  static_assert(std::atomic<bool>::is_always_lock_free);
};

}  // namespace ondrill
