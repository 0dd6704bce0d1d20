/*
 * Listed() queues each folder's names as one batch under the mutex and starts a single worker
 * thread the first time. The worker, and later the threads Take() runs, each claim the next batch
 * not yet begun through StampNext() and stamp it outside the lock. begun_ counts batches claimed
 * and finished_ counts those stamped. Take() marks the listing over, helps, waits until every
 * batch is finished, joins the worker and hands the stamps out in listing order.
 */
#include "cache/stamps_ahead.h"

#include <system_error>

#include "platform/widening.h"

namespace ondrill {
namespace {

// A size of -1 marks a file that could not be stamped; Take() reads any negative size as no stamp.
constexpr TFileStamp kNoStamp{-1, 0, 0};

}  // namespace

TStampsAhead::~TStampsAhead() {
  {
    const std::lock_guard lock(mutex_);
    listed_ = true;
    // With begun_ at the count, StampNext() finds nothing and Work() returns; a batch already
    // being stamped finishes, since the join waits for it.
    begun_ = batches_.size();  // what is not begun is left
  }
  wake_.notify_all();
}

void TStampsAhead::Listed(const std::string& folder, std::vector<std::string> names) {
  {
    const std::lock_guard lock(mutex_);
    TBatch& batch = batches_.emplace_back();
    batch.Folder = folder;
    batch.Count = names.size();
    for (const std::string& name : names) {
      batch.Names += name;
      batch.Names += '\0';
    }
    batch.Names.shrink_to_fit();
  }
  if (!worker_.joinable() && !triedWorker_) {
    triedWorker_ = true;
    try {
      worker_ = std::jthread([this] { Work(); });
    } catch (const std::system_error&) {
      // Take() stamps them all.
    }
  }
  wake_.notify_one();
}

void TStampsAhead::Work() {
  TStamper stamper;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return begun_ < batches_.size() || listed_; });
      // Woken with every batch begun and the listing over, the worker ends; batches still left are
      // stamped first.
      if (begun_ == batches_.size()) return;
    }
    StampNext(stamper);
  }
}

bool TStampsAhead::StampNext(TStamper& stamper) {
  TBatch* batch = nullptr;
  {
    const std::lock_guard lock(mutex_);
    if (begun_ == batches_.size()) return false;
    batch = &batches_[begun_++];
  }
  // No one else touches a batch begun, and more batches do not move it.
  batch->Stamps.reserve(batch->Count);
  // For names "a\0bc\0", from 0 finds end 1 and gives "a", then from 2 finds end 4 and gives "bc";
  // from 5 equals the size and the loop ends.
  for (size_t from = 0; from < batch->Names.size();) {
    const size_t end = batch->Names.find('\0', from);
    const std::optional<TFileStamp> stamp =
        stamper.Stamp(batch->Folder, std::string_view(batch->Names).substr(from, end - from));
    batch->Stamps.push_back(stamp ? *stamp : kNoStamp);
    from = end + 1;
  }
  // Only what waits is held: a million files' names are not.
  batch->Names = {};
  batch->Folder = {};
  {
    const std::lock_guard lock(mutex_);
    ++finished_;
  }
  wake_.notify_all();
  return true;
}

void TStampsAhead::Help(int jobs) {
  // This thread and the worker are two already.
  const size_t helpers = jobs > 2 ? static_cast<size_t>(jobs - 2) : 0;
  TStamper stamper;
  StepWideningOnWaits(
      helpers > 0, helpers, [&] { return StampNext(stamper); },
      [this] {
        TStamper own;
        while (StampNext(own)) {
        }
      });
}

void TStampsAhead::Take(int jobs,
                        const std::function<void(const std::optional<TFileStamp>&)>& each) {
  {
    const std::lock_guard lock(mutex_);
    listed_ = true;
  }
  wake_.notify_all();
  Help(jobs);
  {
    std::unique_lock lock(mutex_);
    // This waits on finished_, not begun_, because batches claimed by other threads may still be
    // stamping.
    wake_.wait(lock, [&] { return finished_ == batches_.size(); });
  }
  if (worker_.joinable()) worker_.join();
  for (TBatch& batch : batches_) {
    for (const TFileStamp& stamp : batch.Stamps) {
      each(stamp.Size < 0 ? std::nullopt : std::optional<TFileStamp>(stamp));
    }
    batch.Stamps = {};
  }
  batches_.clear();
  begun_ = finished_ = 0;
}

std::vector<std::optional<TFileStamp>> TStampsAhead::Take(int jobs) {
  std::vector<std::optional<TFileStamp>> stamps;
  Take(jobs, [&](const std::optional<TFileStamp>& stamp) { stamps.push_back(stamp); });
  return stamps;
}

}  // namespace ondrill
