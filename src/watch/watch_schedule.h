#pragma once

#include <algorithm>
#include <chrono>
#include <optional>

namespace ondrill {

// When the next update is due: a settle time after the last change, at once
// after lost events, and every rescan interval where the watches cannot see
// every change. Nothing pending means no timeout: the wait costs no CPU.
class TWatchSchedule {
 public:
  using Clock = std::chrono::steady_clock;

  TWatchSchedule(Clock::duration settle, Clock::duration rescan)
      : settle_(settle), rescan_(rescan) {}

  void Changed(Clock::time_point now) { due_ = now + settle_; }
  void Overflowed(Clock::time_point now) { due_ = now; }
  void StartPeriodic(Clock::time_point now) {
    if (!nextRescan_) nextRescan_ = now + rescan_;
  }
  void Updated(Clock::time_point now) {
    due_.reset();
    if (nextRescan_) nextRescan_ = now + rescan_;
  }

  std::optional<Clock::time_point> Next() const {
    if (due_ && nextRescan_) return std::min(*due_, *nextRescan_);
    return due_ ? due_ : nextRescan_;
  }
  // The timer's rescan is due, not only an update after changes.
  bool RescanDue(Clock::time_point now) const { return nextRescan_ && *nextRescan_ <= now; }
  bool Due(Clock::time_point now) const {
    const auto next = Next();
    return next && *next <= now;
  }
  // The poll timeout in milliseconds, rounded up so a wake-up is never early;
  // -1: wait for events only.
  int TimeoutMs(Clock::time_point now) const {
    const auto next = Next();
    if (!next) return -1;
    if (*next <= now) return 0;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(*next - now).count();
    return static_cast<int>(std::min<long long>(ms, 24LL * 3600 * 1000));
  }

 private:
  Clock::duration settle_;
  Clock::duration rescan_;
  std::optional<Clock::time_point> due_;
  std::optional<Clock::time_point> nextRescan_;
};

}  // namespace ondrill
