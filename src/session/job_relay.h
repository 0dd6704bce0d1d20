#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/engine_events.h"
#include "app/found_file.h"
#include "app/stop_token.h"

namespace ondrill {

// A job's events on the worker thread, each handed over for the front end's
// thread in order through `deliver`. What a search reports for every file
// (the count, the folder, the files themselves) goes over in batches: once
// the last batch has been shown, or after a short wait, so a busy front end
// is not flooded and an idle one sees every folder.
class TJobRelay : public TEngineEvents {
 public:
  using TDeliver = std::function<void(std::function<void(TEngineEvents&)>)>;
  using TBatch = std::function<void(const TFileList& batch, int32_t count)>;

  // `deliver` hands a call over; `batch` is called, on the front end's
  // thread, with each batch of files and the count; `pause` (tests) at each
  // pause of the job.
  TJobRelay(TDeliver deliver, TBatch batch, const TStopToken& stop,
            std::function<void(const TStopToken&)> pause);

  // The list the search fills on this thread, copied over batch by batch.
  void ListFrom(const TFileList* list) { list_ = list; }
  // Hands over what is held back.
  void Flush();

  void Idle() override;
  void SearchStarted() override;
  void FolderEntered(const std::string& folder) override;
  void FilesFound(int32_t count) override;
  void ProperCaseSkipped() override;
  void FolderUnreadable(const std::string& folder, const std::string& reason) override;
  void SearchEnded(int32_t found, bool halted) override;
  void SearchFailed(int32_t found, const std::string& message) override;
  void RunProgress(TRunPhase phase, int done, int total, const std::string& folder) override;
  void PlaylistBytes(std::string_view bytes, std::string_view lineEnding) override;
  void PlaylistWritten(const std::string& name) override;
  void PlaylistRenamed(const std::string& asked, const std::string& written) override;
  void PlaylistUnchanged(const std::string& name) override;
  void PlaylistRemoved(const std::string& name) override;
  void CacheNote(const std::string& message) override;
  void TagSkipped(const std::string& file, const std::string& message) override;
  void LeftOut(TLeftOut why, const std::string& path) override;
  void KeptFullPaths(const std::string& name, size_t count) override;
  void PlaylistFailed(const std::string& name, const std::string& message) override;
  void RunFailed(const std::string& message) override;
  void RunEnded(bool halted) override;

 private:
  void Post(std::function<void(TEngineEvents&)> show);
  void FlushNow();

  TDeliver deliver_;
  TBatch batch_;
  const TStopToken& stop_;
  std::function<void(const TStopToken&)> pause_;
  const TFileList* list_ = nullptr;
  size_t sent_ = 0;
  std::optional<int32_t> count_;
  std::optional<std::string> folder_;
  std::shared_ptr<std::atomic<bool>> shown_;  // the last batch is on the front end
  std::chrono::steady_clock::time_point lastFlush_{};
};

}  // namespace ondrill
