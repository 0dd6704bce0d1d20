#include "cache/row_storer.h"

#include <system_error>

namespace ondrill {

TRowStorer::~TRowStorer() {
  Drain();
}

void TRowStorer::Hand(TRows rows) {
  if (rows.empty()) return;
  if (!thread_.joinable() && !triedThread_) {
    triedThread_ = true;
    try {
      thread_ = std::jthread([this](std::stop_token stop) { Work(stop); });
    } catch (const std::system_error&) {
      // Stored here, as they come.
    }
  }
  if (!thread_.joinable()) return cache_.Store(rows);
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return waiting_.size() < kWaiting; });
  waiting_.push_back(std::move(rows));
  lock.unlock();
  changed_.notify_all();
}

void TRowStorer::Drain() {
  if (!thread_.joinable()) return;
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return waiting_.empty() && !storing_; });
}

void TRowStorer::Work(std::stop_token stop) {
  for (;;) {
    TRows rows;
    {
      std::unique_lock lock(mutex_);
      // A batch handed over is stored even when asked to stop.
      if (!changed_.wait(lock, stop, [&] { return !waiting_.empty(); })) return;
      rows = std::move(waiting_.front());
      waiting_.pop_front();
      storing_ = true;
    }
    changed_.notify_all();
    try {
      cache_.Store(rows);
    } catch (...) {
      // Out of memory, say: the files are read again by the next run.
    }
    {
      const std::lock_guard lock(mutex_);
      storing_ = false;
    }
    changed_.notify_all();
  }
}

}  // namespace ondrill
