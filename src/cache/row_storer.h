#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "cache/track_cache.h"

namespace ondrill {

// Stores a run's rows, a batch at a time, on a thread of its own: packing
// and inserting a row costs about what reading an untagged file does, and
// the run goes on reading meanwhile, through the database's waits for the
// disk too. A few batches wait at most, however large the library; each is
// a transaction of its own, as if stored where it was read.
class TRowStorer {
 public:
  using TRows = std::vector<std::pair<std::string_view, TCachedTrack>>;

  explicit TRowStorer(TTrackCache& cache) : cache_(cache) {}
  // Stores what was handed over: rows read are kept, however the run ends.
  ~TRowStorer();
  TRowStorer(const TRowStorer&) = delete;
  TRowStorer& operator=(const TRowStorer&) = delete;

  // Batches that may wait while another is stored: enough to ride out a
  // checkpoint's wait for the disk, a few megabytes.
  static constexpr size_t kWaiting = 4;

  // Takes `rows` to store, waiting while kWaiting batches wait; the paths
  // they view stay as they are until stored (Drain()).
  void Hand(TRows rows);
  // Returns once every batch handed over is stored.
  void Drain();

 private:
  void Work(std::stop_token stop);

  TTrackCache& cache_;
  std::mutex mutex_;
  std::condition_variable_any changed_;
  std::deque<TRows> waiting_;
  bool storing_ = false;  // a batch is being stored
  bool triedThread_ = false;
  std::jthread thread_;  // last: joined before the rest goes
};

}  // namespace ondrill
