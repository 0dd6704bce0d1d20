/*
 * Runs searches and playlist runs for a front end, either one job at a time on a worker thread
 * (StartSearch, StartRun) or on the caller's thread (SearchHere, RunHere). A worker job reports
 * through a TJobRelay that hands each event to the front end's thread. The job writes its outcome
 * into the job fields, and FinishJob, delivered last, joins the thread and moves them into the
 * session's state. found_ fills from the relay's batches on the front end's thread.
 */
#include "session/session.h"

#include <exception>
#include <utility>

#include "search/folder_scan.h"
#include "session/job_relay.h"

namespace ondrill {

TSession::TSession(TSessionFront& front) : front_(front) {}

TSession::~TSession() {
  if (worker_.joinable()) {
    // Stop is requested before the join, so the destructor does not wait for a running job to end
    // by itself.
    stop_->Request();
    worker_.join();
  }
}

std::string TSession::SearchRefusal(const std::string& folder) const {
  // The walk would start at the root of the disk.
  if (folder.empty()) return "Select a folder to search";
  return {};
}

namespace {

Options OptionsOf(Options options, TJobKind run) {
  options.Consolidated = run == TJobKind::jkConsolidated;
  return options;
}

}  // namespace

std::string TSession::RunRefusal(TJobKind run) const {
  return ondrill::RunRefusal(OptionsOf(options_, run), scanRoot_);
}

Options TSession::RunOptionsNow() const {
  Options options = options_;
  // Only the run's copy changes; options_ keeps its Prune.
  if (searchHalted_) options.Prune = false;
  return options;
}

std::string TSession::StartSearch(const std::string& folder) {
  // While a job is under way the request is dropped and the empty string is returned, the same as
  // for a start.
  if (Busy()) return {};
  std::string refusal = SearchRefusal(folder);
  if (!refusal.empty()) return refusal;
  lastRun_.Lines.clear();
  // Cleared here on the front end's thread; the relay's batches refill it as the walk goes.
  found_.clear();
  scanRoot_ = folder;
  searchHalted_ = false;
  searchFailure_.clear();
  StartJob(TJobKind::jkSearch,
           [this, options = options_, folder](TEngineEvents& events, const TStopToken& stop) {
             TMusicSearch search;
             // The relay reads this search's list on the worker thread to build each batch.
             static_cast<TJobRelay&>(events).ListFrom(&search.Found());
             search.Run(options, folder, events, stop);
             // Written on the worker thread and read by FinishJob after the join.
             jobHalted_ = search.Halted();
             jobError_ = search.Failure();
           });
  return {};
}

std::string TSession::StartRun(TJobKind run) {
  if (Busy()) return {};
  std::string refusal = RunRefusal(run);
  if (!refusal.empty()) return refusal;
  lastRun_ = {};
  // The run takes the options and the list as they are now.
  const Options options = OptionsOf(RunOptionsNow(), run);
  TRunRequest request;
  request.Settings.TrackCache = TrackCacheFor(options);
  // The options, the list and the root are captured by copy, so a later search cannot change what
  // this run works from.
  StartJob(run, [this, options, request, files = found_, root = scanRoot_](TEngineEvents& events,
                                                                           const TStopToken& stop) {
    jobReport_ = RunPlaylists(options, files, root, events, stop, request);
  });
  return {};
}

void TSession::StartJob(TJobKind kind, TWork work) {
  job_ = kind;
  // A fresh token for each job; RequestStop reaches only the current one.
  stop_ = std::make_unique<TStopToken>();
  jobReport_ = {};
  jobError_.clear();
  jobHalted_ = false;
  // `stop` refers to the token stop_ owns, which only the next StartJob replaces.
  worker_ = std::thread([this, work = std::move(work), &stop = *stop_] {
    // Each call is made on the front end's thread; the batches of found
    // files go into the session's list there first.
    TJobRelay relay(
        [this](std::function<void(TEngineEvents&)> show) {
          front_.Deliver([this, show = std::move(show)] { show(front_); });
        },
        [this](const TFileList& batch, int32_t count) {
          // found_ grows here, on the front end's thread, before FilesListed tells the front end.
          for (const TFoundFile& file : batch) found_.push_back(file);
          front_.FilesListed(batch, count);
        },
        stop, workerPause_);
    // An exception from the job becomes jobError_, so the relay still flushes and FinishJob is
    // still delivered.
    try {
      work(relay, stop);
    } catch (const std::exception& error) {
      jobError_ = error.what();
    } catch (...) {
      jobError_ = "Unknown error";
    }
    // What the relay still holds goes ahead of FinishJob.
    relay.Flush();
    front_.Deliver([this] { FinishJob(); });
  });
}

void TSession::FinishJob() {
  // A FinishJob delivered when no job is recorded does nothing.
  if (job_ == TJobKind::jkNone) return;
  if (worker_.joinable()) worker_.join();
  const TJobKind kind = std::exchange(job_, TJobKind::jkNone);
  if (kind == TJobKind::jkSearch) {
    searchHalted_ = jobHalted_;
    searchFailure_ = jobError_;
  } else {
    lastRun_ = std::move(jobReport_);
    jobReport_ = {};
    // A job error replaces the report's own Error.
    if (!jobError_.empty()) lastRun_.Error = jobError_;
  }
  front_.JobEnded(kind);
}

void TSession::RequestStop() {
  if (stop_ != nullptr) stop_->Request();
}

void TSession::Wait() {
  if (!worker_.joinable()) return;
  // Wait stops the job rather than letting it finish.
  stop_->Request();
  worker_.join();
  // Its events, the last of them FinishJob, are shown before the front end goes.
  front_.DeliverPending();
}

void TSession::SearchHere(
    const std::string& folder, const TStopToken& stop,
    std::function<void(const std::string&, std::vector<std::string>)> folderFiles) {
  TMusicSearch search;
  if (folderFiles) search.OnFolderFiles(std::move(folderFiles));
  search.Run(options_, folder, front_, stop);
  // The session's state is set directly, with no FinishJob or JobEnded, as the search ran on this
  // thread.
  found_ = search.TakeFound();
  scanRoot_ = search.ScanRoot();
  searchHalted_ = search.Halted();
  searchFailure_ = search.Failure();
}

TRunReport TSession::RunHere(const TFileList& files, const std::string& root,
                             const TStopToken& stop, const TRunRequest& request) const {
  // Events go straight to front_ on the caller's thread, with no relay.
  return RunPlaylists(RunOptionsNow(), files, root, front_, stop, request);
}

}  // namespace ondrill
