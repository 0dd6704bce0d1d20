#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/found_file.h"
#include "playlist/track_info.h"

namespace ondrill {

struct TReaderSet;

// What gathering one entry gave.
struct TGathered {
  TrackInfo Info;
  std::string TagError;  // the ID3v2 reader's message when it gave up on the tag
};

// Gathers the track information of a run's entries for a writer that takes
// them in the run's order. With more than one job, worker threads (each with
// its own readers) read ahead of the writer, at most `window` entries; with
// one, each entry is gathered on the calling thread when it is taken. Either
// way the writer gets the same values, and a failure of the gathering reaches
// it at the entry where it happened. Destroying the gatherer stops handing
// out work and waits for the workers, whatever state the writer is in.
class TTrackGatherer {
 public:
  static constexpr size_t kDefaultWindow = 256;

  // `plan` lists the indexes of `files` to gather, in increasing order; both
  // must outlive the gatherer.
  TTrackGatherer(const TFileList& files, const std::vector<size_t>& plan,
                 const TPlaceholders& placeholders, int jobs, size_t window = kDefaultWindow);
  ~TTrackGatherer();
  TTrackGatherer(const TTrackGatherer&) = delete;
  TTrackGatherer& operator=(const TTrackGatherer&) = delete;

  // The values of entry `index`, the next one of the plan.
  TGathered Take(size_t index);

  // Threads gathering (0 when the calling thread does it all).
  size_t Workers() const { return workers_.size(); }

 private:
  struct TSlot {
    TGathered Gathered;
    std::exception_ptr Error;
    bool Ready = false;
  };

  void Work(std::stop_token stop);

  const TFileList& files_;
  const std::vector<size_t>& plan_;
  const TPlaceholders placeholders_;

  // The calling thread's readers, when it gathers itself.
  std::unique_ptr<TReaderSet> readers_;

  // Shared with the workers, under `mutex_`.
  std::mutex mutex_;
  std::condition_variable_any ready_;  // a slot became ready
  std::condition_variable_any room_;   // the window moved on
  std::vector<TSlot> slots_;           // entry k of the plan in slot k % size
  size_t handedOut_ = 0;               // entries of the plan given to a worker
  size_t taken_ = 0;                   // entries of the plan taken by the writer

  // Last: joined before anything they use goes away.
  std::vector<std::jthread> workers_;
};

}  // namespace ondrill
