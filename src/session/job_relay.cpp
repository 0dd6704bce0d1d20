/*
 * Relays engine events from a worker thread to the front end's thread, wrapping each as a call
 * handed to deliver_. Most events go over at once. The folder entered and the count of files found
 * are only held, and FlushNow sends them, with the files added to the search's list since the last
 * batch, once the front end has shown the previous batch or 40 ms after the last flush. The
 * search's other events call Flush first, so what is held back arrives ahead of them.
 */
#include "session/job_relay.h"

#include <utility>

namespace ondrill {

TJobRelay::TJobRelay(TDeliver deliver, TBatch batch, const TStopToken& stop,
                     std::function<void(const TStopToken&)> pause)
    : deliver_(std::move(deliver)),
      batch_(std::move(batch)),
      stop_(stop),
      pause_(std::move(pause)),
      shown_(std::make_shared<std::atomic<bool>>(true)) {}

void TJobRelay::Post(std::function<void(TEngineEvents&)> show) {
  deliver_(std::move(show));
}

void TJobRelay::Flush() {
  // Nothing held: no empty call is posted and lastFlush_ stays as it was.
  if (!count_ && !folder_) return;
  TFileList batch;
  // Only entries from sent_ on are copied: with 12 files listed and sent_ at 9, the batch holds
  // the last three and sent_ becomes 12. With no count held, new files wait for a flush that has
  // one.
  if (list_ != nullptr && count_) {
    for (size_t i = sent_; i < list_->size(); ++i) batch.push_back((*list_)[i]);
    sent_ = list_->size();
  }
  // Cleared before posting and set again on the front end's thread once the call has run; FlushNow
  // waits on this.
  shown_->store(false);
  // The batch callback and the held values are captured by copy, so the posted call reads no field
  // of the relay when it runs.
  Post([this_batch = batch_, batch = std::move(batch), count = count_, folder = std::move(folder_),
        shown = shown_](TEngineEvents& front) {
    // The batch, possibly empty, goes whenever a count was held.
    if (count) this_batch(batch, *count);
    if (folder) front.FolderEntered(*folder);
    shown->store(true);
  });
  count_.reset();
  folder_.reset();
  lastFlush_ = std::chrono::steady_clock::now();
}

void TJobRelay::FlushNow() {
  constexpr auto kBatch = std::chrono::milliseconds(40);
  // Example: the previous batch not yet shown and 25 ms since the last flush, the folder and count
  // stay held; at 40 ms they go anyway.
  if (shown_->load() || std::chrono::steady_clock::now() - lastFlush_ >= kBatch) Flush();
}

void TJobRelay::Idle() {
  // pause_ may be empty; it is called with the job's stop token before the held events are
  // weighed.
  if (pause_) pause_(stop_);
  FlushNow();
}

void TJobRelay::SearchStarted() {
  Flush();
  Post([](TEngineEvents& front) { front.SearchStarted(); });
}

void TJobRelay::FolderEntered(const std::string& folder) {
  // A later folder replaces one not yet sent, so a busy front end sees only the latest; FilesFound
  // keeps count_ the same way.
  folder_ = folder;
  FlushNow();
}

void TJobRelay::FilesFound(int32_t count) {
  count_ = count;
  FlushNow();
}

void TJobRelay::ProperCaseSkipped() {
  Flush();
  Post([](TEngineEvents& front) { front.ProperCaseSkipped(); });
}

void TJobRelay::FolderUnreadable(const std::string& folder, const std::string& reason) {
  Flush();
  Post([folder, reason](TEngineEvents& front) { front.FolderUnreadable(folder, reason); });
}

void TJobRelay::SearchEnded(int32_t found, bool halted) {
  Flush();
  Post([found, halted](TEngineEvents& front) { front.SearchEnded(found, halted); });
}

void TJobRelay::SearchFailed(int32_t found, const std::string& message) {
  Flush();
  Post([found, message](TEngineEvents& front) { front.SearchFailed(found, message); });
}

void TJobRelay::RunProgress(TRunPhase phase, int done, int total, const std::string& folder) {
  // Run events do not flush, so a folder or count still held may arrive after them.
  Post([=](TEngineEvents& front) { front.RunProgress(phase, done, total, folder); });
}

void TJobRelay::PlaylistBytes(std::string_view, std::string_view) {
  // The report keeps its lines; not handed over.
}

void TJobRelay::PlaylistWritten(const std::string& name) {
  Post([name](TEngineEvents& front) { front.PlaylistWritten(name); });
}

void TJobRelay::PlaylistRenamed(const std::string& asked, const std::string& written) {
  Post([asked, written](TEngineEvents& front) { front.PlaylistRenamed(asked, written); });
}

void TJobRelay::PlaylistUnchanged(const std::string& name) {
  Post([name](TEngineEvents& front) { front.PlaylistUnchanged(name); });
}

void TJobRelay::PlaylistRemoved(const std::string& name) {
  Post([name](TEngineEvents& front) { front.PlaylistRemoved(name); });
}

void TJobRelay::CacheNote(const std::string& message) {
  Post([message](TEngineEvents& front) { front.CacheNote(message); });
}

void TJobRelay::TagSkipped(const std::string& file, const std::string& message) {
  Post([file, message](TEngineEvents& front) { front.TagSkipped(file, message); });
}

void TJobRelay::KeptFullPaths(const std::string& name, size_t count) {
  Post([name, count](TEngineEvents& front) { front.KeptFullPaths(name, count); });
}

void TJobRelay::LeftOut(TLeftOut why, const std::string& path) {
  Post([why, path](TEngineEvents& front) { front.LeftOut(why, path); });
}

void TJobRelay::PlaylistFailed(const std::string& name, const std::string& message) {
  Post([name, message](TEngineEvents& front) { front.PlaylistFailed(name, message); });
}

void TJobRelay::RunFailed(const std::string& message) {
  Post([message](TEngineEvents& front) { front.RunFailed(message); });
}

void TJobRelay::RunEnded(bool halted) {
  Post([halted](TEngineEvents& front) { front.RunEnded(halted); });
}

}  // namespace ondrill
