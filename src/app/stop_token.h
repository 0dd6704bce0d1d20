#pragma once

#include <atomic>

namespace ondrill {

// A request to stop, checked by the search and the runs. The front end that
// owns it may make it from anywhere (a button, closing the window, Ctrl+C): it
// is lock-free, so also from a signal handler.
class TStopToken {
 public:
  void Request() noexcept { requested_.store(true, std::memory_order_relaxed); }
  bool Requested() const noexcept { return requested_.load(std::memory_order_relaxed); }

 private:
  std::atomic<bool> requested_{false};
  static_assert(std::atomic<bool>::is_always_lock_free);
};

}  // namespace ondrill
