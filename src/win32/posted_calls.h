#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <mutex>

namespace ondrill {

// Calls handed over from another thread, run on the window's thread in the
// order handed: each hand-over posts `message` to the window, whose handling
// runs them (RunAll). Nothing waits for the window.
class TPostedCalls {
 public:
  TPostedCalls(HWND window, UINT message) : window_(window), message_(message) {}
  // From any thread.
  void Post(std::function<void()> call);
  // On the window's thread: what was handed over so far, one at a time (a
  // call may run the loop that runs the rest).
  void RunAll();

 private:
  const HWND window_;
  const UINT message_;
  std::mutex mutex_;
  std::deque<std::function<void()>> calls_;
};

}  // namespace ondrill
