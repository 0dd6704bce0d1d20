/*
 * Gathers the track information of a plan's entries, either on the calling thread as each is taken
 * or by worker threads reading ahead into a ring of slots. Workers claim entries in plan order
 * under the mutex, wait on room_ until that entry's slot is free, store the values or the
 * exception, and signal ready_. Take checks the order, waits for the slot, empties it and signals
 * room_.
 */
#include "playlist/track_gatherer.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "platform/ascii.h"
#include "playlist/gather_track_info.h"
#include "playlist/reader_set.h"

namespace ondrill {
namespace {

// The one place a run asks the readers for an entry's values.
TGathered Gather(const TFoundFile& file, TReaderSet& readers, const TPlaceholders& placeholders) {
  TGathered gathered;
  gathered.Info =
      GatherTrackInfo(std::string(file.FoundPath), readers, placeholders, gathered.TagError);
  return gathered;
}

}  // namespace

TTrackGatherer::TTrackGatherer(const TFileList& files, const std::vector<size_t>& plan,
                               const TPlaceholders& placeholders, int jobs, size_t window)
    : files_(files), plan_(plan), placeholders_(placeholders) {
  // At most one thread per planned entry: jobs 16 over 5 entries starts 5; jobs of 1 or less
  // starts none.
  const size_t threads = jobs > 1 ? std::min(static_cast<size_t>(jobs), plan.size()) : 0;
  if (threads > 0) {
    slots_.resize(std::max<size_t>(window, 1));
    workers_.reserve(threads);
    try {
      while (workers_.size() < threads) {
        workers_.emplace_back([this](std::stop_token stop) { Work(stop); });
      }
    } catch (const std::system_error&) {
      // No more threads to be had: those started do the work.
    }
  }
  // No worker was asked for or none could start, so Take gathers itself and needs readers.
  if (workers_.empty()) readers_ = std::make_unique<TReaderSet>();
}

TTrackGatherer::~TTrackGatherer() {
  // Stopping wakes workers waiting on room_; clearing the jthreads then joins them.
  for (auto& worker : workers_) worker.request_stop();
  workers_.clear();  // joins
}

void TTrackGatherer::Work(std::stop_token stop) {
  TReaderSet readers;
  for (;;) {
    size_t entry = 0;
    {
      std::unique_lock lock(mutex_);
      // Entry k waits until the writer has taken entry k - window: its slot is then free.
      const bool go = room_.wait(lock, stop, [&] {
        // With a window of 256 and nothing taken, entries 0 to 255 go out; entry 256 waits until
        // entry 0 is taken.
        return handedOut_ == plan_.size() || handedOut_ < taken_ + slots_.size();
      });
      if (!go || handedOut_ == plan_.size()) return;
      entry = handedOut_++;
    }
    TSlot done;
    try {
      done.Gathered = Gather(files_[plan_[entry]], readers, placeholders_);
    } catch (...) {
      // Kept in the slot so Take rethrows it at this very entry.
      done.Error = std::current_exception();
    }
    done.Ready = true;
    {
      std::lock_guard lock(mutex_);
      slots_[entry % slots_.size()] = std::move(done);
    }
    ready_.notify_one();
  }
}

TGathered TTrackGatherer::Take(size_t index) {
  if (taken_ >= plan_.size() || plan_[taken_] != index) {
    throw std::logic_error("entries taken out of the gathering's order");
  }
  if (workers_.empty()) {
    ++taken_;
    return Gather(files_[index], *readers_, placeholders_);
  }
  TSlot slot;
  {
    std::unique_lock lock(mutex_);
    TSlot& next = slots_[taken_ % slots_.size()];
    ready_.wait(lock, [&] { return next.Ready; });
    slot = std::move(next);
    // Ready is reset so the slot's next entry, one window on, is waited for.
    next = TSlot();
    ++taken_;
  }
  room_.notify_one();
  if (slot.Error) std::rethrow_exception(slot.Error);
  return std::move(slot.Gathered);
}

}  // namespace ondrill
