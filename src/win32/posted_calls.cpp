/*
 * Hands calls from any thread to the window's thread through a locked queue, one posted message
 * per call.
 */
#include "win32/posted_calls.h"

namespace ondrill {

void TPostedCalls::Post(std::function<void()> call) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(std::move(call));
  }
  ::PostMessageW(window_, message_, 0, 0);
}

void TPostedCalls::RunAll() {
  for (;;) {
    std::function<void()> next;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (calls_.empty()) return;
      next = std::move(calls_.front());
      calls_.pop_front();
    }
    // The lock is released before the call runs, so the call may Post again without waiting on
    // itself.
    next();
  }
}

}  // namespace ondrill
