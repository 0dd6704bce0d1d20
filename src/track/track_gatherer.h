#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/found_file.h"
#include "app/track_info.h"
#include "cache/track_cache.h"
#include "platform/thread_waits.h"

namespace ondrill {

struct TReaderSet;

// What gathering one entry gave.
struct TGathered {
  TrackInfo Info;
  std::string TagError;  // the ID3v2 reader's message when it gave up on the tag
  // What the file gave when it was read and its stamp could be had, for the cache.
  std::optional<TCachedTrack> Fresh;
};

// Gathers the track information of a run's entries for a writer that takes
// them in the run's order. With more than one job, worker threads (each with
// its own readers) read ahead of the writer, at most `window` entries; with
// one, each entry is gathered on the calling thread when it is taken. Either
// way the writer gets the same values, and a failure of the gathering reaches
// it at the entry where it happened. Destroying the gatherer stops handing
// out work and waits for the workers, whatever state the writer is in.
//
// With `known` (which cache rows serve), a file whose stamp matches its row
// is not opened: its values come from the row, and only the others are read,
// each stamped just before its read for the row it leaves; a run whose files
// all match starts no thread.
//
// Workers beyond the processor count help only while reads wait for the
// disk; on cached files they would just take turns. So only as many workers
// as there are processors gather until gatherings are seen waiting, and then
// all of them.
class TTrackGatherer {
 public:
  static constexpr size_t kDefaultWindow = 256;
  // A writer that has to wait sleeps until this many entries are ready, not
  // for each one.
  static constexpr size_t kWriterBatch = 32;

  // Counts the calling thread's waits; empty where they cannot be counted.
  using TWaitCount = std::optional<uint64_t> (*)();

  // `plan` lists the indexes of `files` to gather, in the order the writer
  // takes them; they
  // and `known` (nothing, or one per entry of the plan) must outlive the gatherer.
  TTrackGatherer(const TFileList& files, const TFileIndices& plan,
                 const TPlaceholders& placeholders, int jobs, size_t window = kDefaultWindow,
                 TWaitCount waits = ThreadWaits, const TKnownTracks* known = nullptr);
  ~TTrackGatherer();
  TTrackGatherer(const TTrackGatherer&) = delete;
  TTrackGatherer& operator=(const TTrackGatherer&) = delete;

  // The values of entry `index`, the next one of the plan.
  TGathered Take(size_t index);

  // Threads gathering (0 when the calling thread does it all).
  size_t Workers() const { return workers_.size(); }
  // Whether every worker gathers: from the start where waits are not
  // counted, else once a gathering waited.
  bool Widened();

 private:
  struct TSlot {
    TGathered Gathered;
    std::exception_ptr Error;
    bool Ready = false;
  };

  void Work(std::stop_token stop, size_t worker);
  // Slots that must be free before a worker that found the window full goes on.
  size_t RoomBatch() const { return std::min(kWriterBatch, slots_.size()); }
  // Reads entry `at` of the plan; `stamper` stamps it first for the cache.
  TGathered Gather(size_t at, TReaderSet& readers, TStamper& stamper) const;

  const TFileList& files_;
  const TFileIndices& plan_;
  const TPlaceholders placeholders_;
  const TWaitCount waits_;
  const TKnownTracks* known_;
  std::vector<size_t> reads_;  // the entries of the plan whose files are read, in order
  size_t next_ = 0;            // the entry of the plan the writer takes next
  size_t narrow_ = 0;          // workers that gather from the start

  // The calling thread's readers, when it gathers itself, and for a file
  // whose row went between the match and the take.
  std::unique_ptr<TReaderSet> readers_;
  std::unique_ptr<TReaderSet> rowGone_;
  TStamper stamper_;  // the calling thread's

  // Shared with the workers, under `mutex_`.
  std::mutex mutex_;
  std::condition_variable_any ready_;  // a slot became ready
  std::condition_variable_any room_;   // the window moved on
  std::condition_variable_any widen_;  // every worker may gather now
  std::vector<TSlot> slots_;           // entry k of the plan in slot k % size
  size_t roomWaiters_ = 0;             // workers asleep until a batch of slots is free
  size_t handedOut_ = 0;               // entries of `reads_` given to a worker
  size_t taken_ = 0;                   // entries of `reads_` taken by the writer
  bool widened_ = false;
  size_t watchedCount_ = 0;  // gatherings whose waits were counted
  size_t waitedCount_ = 0;   // those that waited
  bool writerWaiting_ = false;
  size_t wakeAt_ = 0;         // the last entry of the batch the writer waits for
  size_t writerPending_ = 0;  // entries of that batch not ready yet

  // Last: joined before anything they use goes away.
  std::vector<std::jthread> workers_;
};

}  // namespace ondrill
