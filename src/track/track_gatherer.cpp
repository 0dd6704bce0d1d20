#include "track/track_gatherer.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "platform/ascii.h"
#include "track/gather_track_info.h"
#include "track/reader_set.h"

namespace ondrill {
namespace {

// Gatherings seen waiting, at least one in eight of those watched, before
// every worker joins in.
constexpr size_t kWaitsToWiden = 4;
// Asking for the count is a system call: a worker watches one gathering in this many.
constexpr size_t kWatchEvery = 4;

}  // namespace

// The one place a run asks the readers for an entry's values; `at` is its
// place in the plan.
TGathered TTrackGatherer::Gather(size_t at, TReaderSet& readers, TStamper& stamper) const {
  const TFoundFile file = files_[plan_[at]];
  const std::string path(file.FoundPath);
  TGathered gathered;
  // Taken before the read: a file changed while it is read is read again
  // next time. As the file is opened, where the readers open it themselves.
  std::optional<TFileStamp> stamp;
  const bool asOpened = known_ != nullptr && StampedAsOpened(path);
  if (known_ != nullptr && !asOpened) stamp = stamper.Stamp(file.FoundPath);
  // Read without placeholders, so that a row serves both runs.
  TrackInfo values = GatherTrackInfo(path, readers, kNoPlaceholders, gathered.TagError,
                                     file.PlainFile ? TListedAs::RegularFile : TListedAs::Unknown,
                                     asOpened ? &stamp : nullptr);
  if (stamp) gathered.Fresh = TCachedTrack{*stamp, values, gathered.TagError};
  gathered.Info = WithPlaceholders(std::move(values), path, placeholders_);
  return gathered;
}

TTrackGatherer::TTrackGatherer(const TFileList& files, const TFileIndices& plan,
                               const TPlaceholders& placeholders, int jobs, size_t window,
                               TWaitCount waits, const TKnownTracks* known)
    : files_(files), plan_(plan), placeholders_(placeholders), waits_(waits), known_(known) {
  for (size_t at = 0; at < plan.size(); ++at) {
    if (known_ == nullptr || !known_->Matches(at)) reads_.push_back(at);
  }
  const size_t threads = jobs > 1 ? std::min(static_cast<size_t>(jobs), reads_.size()) : 0;
  if (threads > 0) {
    slots_.resize(std::max<size_t>(window, 1));
    const size_t processors = std::max(1u, std::thread::hardware_concurrency());
    narrow_ = std::min(threads, processors);
    widened_ = narrow_ == threads || !waits_();
    workers_.reserve(threads);
    try {
      while (workers_.size() < threads) {
        const size_t worker = workers_.size();
        workers_.emplace_back([this, worker](std::stop_token stop) { Work(stop, worker); });
      }
    } catch (const std::system_error&) {
      // No more threads to be had: those started do the work.
    }
    // Fewer started than the narrow set: every one of them gathers.
    if (workers_.size() <= narrow_) {
      std::lock_guard lock(mutex_);
      widened_ = true;
      widen_.notify_all();
    }
  }
  // A run whose files all match their rows reads none.
  if (workers_.empty() && !reads_.empty()) readers_ = std::make_unique<TReaderSet>();
}

TTrackGatherer::~TTrackGatherer() {
  for (auto& worker : workers_) worker.request_stop();
  workers_.clear();  // joins
}

bool TTrackGatherer::Widened() {
  std::lock_guard lock(mutex_);
  return widened_;
}

void TTrackGatherer::Work(std::stop_token stop, size_t worker) {
  if (worker >= narrow_) {
    std::unique_lock lock(mutex_);
    const bool go =
        widen_.wait(lock, stop, [&] { return widened_ || handedOut_ == reads_.size(); });
    if (!go || handedOut_ == reads_.size()) return;
  }
  TReaderSet readers;
  TStamper stamper;
  bool widened = worker >= narrow_;  // as last seen: once all work, nobody watches
  for (size_t gathered = 0;; ++gathered) {
    size_t entry = 0;
    {
      std::unique_lock lock(mutex_);
      // Entry k waits until the writer has taken entry k - window: its slot
      // is then free. A worker that finds the window full sleeps until a
      // batch of slots is free, not for each one: a writer slower than the
      // reads (storing rows) would otherwise wake a worker per entry.
      if (handedOut_ < reads_.size() && handedOut_ >= taken_ + slots_.size()) {
        ++roomWaiters_;
        const bool go = room_.wait(lock, stop, [&] {
          return handedOut_ == reads_.size() || handedOut_ + RoomBatch() <= taken_ + slots_.size();
        });
        --roomWaiters_;
        if (!go) return;
      }
      if (handedOut_ == reads_.size()) return;
      entry = handedOut_++;
    }
    const bool watched = !widened && gathered % kWatchEvery == 0;
    const std::optional<uint64_t> waitsBefore = watched ? waits_() : std::nullopt;
    TSlot done;
    try {
      done.Gathered = Gather(reads_[entry], readers, stamper);
    } catch (...) {
      done.Error = std::current_exception();
    }
    done.Ready = true;
    const std::optional<uint64_t> waitsAfter = waitsBefore ? waits_() : std::nullopt;
    const bool waited = waitsAfter && *waitsAfter != *waitsBefore;
    bool wakeWriter = false;
    bool widen = false;
    {
      std::lock_guard lock(mutex_);
      slots_[entry % slots_.size()] = std::move(done);
      if (writerWaiting_ && entry >= taken_ && entry <= wakeAt_) {
        wakeWriter = --writerPending_ == 0;
      }
      if (watched) ++watchedCount_;
      if (waited) ++waitedCount_;
      // A cached read waits now and then too (the system's own work): only
      // steady waiting shows the disk.
      if (!widened_ && waitedCount_ >= kWaitsToWiden && waitedCount_ * 8 >= watchedCount_) {
        widen = widened_ = true;
      }
      widened = widened_;
    }
    if (wakeWriter) ready_.notify_one();
    if (widen) widen_.notify_all();
  }
}

TGathered TTrackGatherer::Take(size_t index) {
  if (next_ >= plan_.size() || plan_[next_] != index) {
    throw std::logic_error("entries taken out of the gathering's order");
  }
  const size_t at = next_++;
  if (taken_ == reads_.size() || reads_[taken_] != at) {
    // Its stamp matched its row: the file is not opened.
    TGathered gathered;
    if (known_->Values(at, gathered.Info, gathered.TagError)) {
      gathered.Info = WithPlaceholders(std::move(gathered.Info),
                                       std::string(files_[index].FoundPath), placeholders_);
      return gathered;
    }
    // The row went since (another run replaced it): the file is read after all.
    if (!rowGone_) rowGone_ = std::make_unique<TReaderSet>();
    return Gather(at, *rowGone_, stamper_);
  }
  if (workers_.empty()) {
    ++taken_;
    return Gather(at, *readers_, stamper_);
  }
  TSlot slot;
  bool wakeWorkers = false;
  {
    std::unique_lock lock(mutex_);
    TSlot& next = slots_[taken_ % slots_.size()];
    if (!next.Ready) {
      // Every entry up to the batch's last is handed out before the window
      // fills, so the batch always completes.
      const size_t end = std::min({taken_ + kWriterBatch, reads_.size(), taken_ + slots_.size()});
      writerPending_ = 0;
      for (size_t k = taken_; k < end; ++k) {
        if (!slots_[k % slots_.size()].Ready) ++writerPending_;
      }
      wakeAt_ = end - 1;
      writerWaiting_ = true;
      ready_.wait(lock, [&] { return writerPending_ == 0; });
      writerWaiting_ = false;
    }
    slot = std::move(next);
    next = TSlot();
    ++taken_;
    wakeWorkers = roomWaiters_ > 0 && handedOut_ + RoomBatch() <= taken_ + slots_.size();
  }
  if (wakeWorkers) room_.notify_all();
  if (slot.Error) std::rethrow_exception(slot.Error);
  return std::move(slot.Gathered);
}

}  // namespace ondrill
