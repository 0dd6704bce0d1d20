#include "cache/stamps_ahead.h"

#include <system_error>

#include "platform/widening.h"

namespace ondrill {

TStampsAhead::~TStampsAhead() {
  {
    const std::lock_guard lock(mutex_);
    listed_ = true;
    begun_ = batches_.size();  // what is not begun is left
  }
  wake_.notify_all();
}

void TStampsAhead::Listed(const std::string& folder, std::vector<std::string> names) {
  {
    const std::lock_guard lock(mutex_);
    batches_.push_back({folder, std::move(names), {}});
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
  batch->Stamps.reserve(batch->Names.size());
  for (const std::string& name : batch->Names) {
    batch->Stamps.push_back(stamper.Stamp(batch->Folder, name));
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

std::vector<std::optional<TFileStamp>> TStampsAhead::Take(int jobs) {
  {
    const std::lock_guard lock(mutex_);
    listed_ = true;
  }
  wake_.notify_all();
  Help(jobs);
  {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [&] { return finished_ == batches_.size(); });
  }
  if (worker_.joinable()) worker_.join();
  size_t total = 0;
  for (const TBatch& batch : batches_) total += batch.Stamps.size();
  std::vector<std::optional<TFileStamp>> stamps;
  stamps.reserve(total);
  for (TBatch& batch : batches_) {
    stamps.insert(stamps.end(), batch.Stamps.begin(), batch.Stamps.end());
    batch.Stamps = {};
  }
  batches_.clear();
  begun_ = finished_ = 0;
  return stamps;
}

}  // namespace ondrill
