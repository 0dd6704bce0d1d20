#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/found_file.h"
#include "app/options.h"
#include "app/stop_token.h"
#include "front/run_report.h"
#include "session/run_job.h"
#include "session/session_front.h"

namespace ondrill {

// Everything between the engine and a window: the options the user chose,
// what the last search found, below which folder and whether it was stopped,
// the checks before a run, and the search and the runs as jobs. A job runs
// on the session's worker thread with a stop token of its own and hands its
// events to the front end (TSessionFront::Deliver); or, for ondrill-cli, on
// the calling thread, its events reported directly. One job at a time. Used
// from the front end's thread.
class TSession {
 public:
  explicit TSession(TSessionFront& front);
  // Stops the job going on and waits for it: the front end must still be whole.
  ~TSession();
  TSession(const TSession&) = delete;
  TSession& operator=(const TSession&) = delete;

  // The options the dialogs edit and the next search or run takes.
  Options& Values() { return options_; }
  const Options& Values() const { return options_; }
  // What the front end has been handed of the search's finds: all of them once it ended.
  const TFileList& Found() const { return found_; }
  // The folder of the last search; empty before the first.
  const std::string& ScanRoot() const { return scanRoot_; }
  // The last search was stopped before its end.
  bool SearchHalted() const { return searchHalted_; }
  // Why the last search ended early (memory ran out); empty otherwise.
  const std::string& SearchFailure() const { return searchFailure_; }
  bool Busy() const { return job_ != TJobKind::jkNone; }
  TJobKind Job() const { return job_; }
  // What the last run did; its Error holds what a job ended with.
  const TRunReport& LastRun() const { return lastRun_; }
  // Forgets the last consolidated playlist's lines: a new search makes them stale.
  void ForgetLines() { lastRun_.Lines.clear(); }

  // Why a job cannot start now, as both front ends say it; empty when it can.
  // The per-folder check raises "Error, Check Directory Name: DIR" where the
  // playlist directory does not exist.
  std::string SearchRefusal(const std::string& folder) const;
  std::string RunRefusal(TJobKind run) const;

  // Starts a job on the worker thread with the options and the list as they
  // are now; returns the refusal when it cannot start (nothing changes then).
  std::string StartSearch(const std::string& folder);
  // `run`: jkConsolidated or jkPerFolder, whatever the options say.
  std::string StartRun(TJobKind run);
  // Asks the job going on to stop: a search at the next folder or file, a
  // run between two playlists, before a consolidated playlist is written.
  void RequestStop();
  // Stops the job going on and waits for it, its events delivered.
  void Wait();
  // Called on the worker thread at each pause of the job: for tests, to hold it there.
  void SetWorkerPause(std::function<void(const TStopToken&)> pause) {
    workerPause_ = std::move(pause);
  }

  // The same jobs on the calling thread, reporting to the front end
  // directly, stopped through `stop`. `folderFiles` sees each folder's
  // listed names as the search goes (stamps taken ahead of the run).
  void SearchHere(
      const std::string& folder, const TStopToken& stop,
      std::function<void(const std::string&, std::vector<std::string>)> folderFiles = {});
  // A run over `files` found below `root` (the last search's, or a watch's
  // list); the checks before a run are the caller's (RunRefusal). Returns
  // what it did.
  TRunReport RunHere(const TFileList& files, const std::string& root, const TStopToken& stop,
                     const TRunRequest& request) const;

  // The options of a run started now: no clearing after a halted search,
  // which missed folders rather than lost them.
  Options RunOptionsNow() const;

 private:
  using TWork = std::function<void(TEngineEvents&, const TStopToken&)>;
  void StartJob(TJobKind kind, TWork work);
  // On the front end's thread, the job's last delivery: joins the worker.
  void FinishJob();

  TSessionFront& front_;
  Options options_;
  TFileList found_;
  std::string scanRoot_;
  bool searchHalted_ = false;
  std::string searchFailure_;
  TRunReport lastRun_;

  // The job going on; the worker writes its report and failure, read once
  // it has been joined.
  TJobKind job_ = TJobKind::jkNone;
  std::unique_ptr<TStopToken> stop_;
  TRunReport jobReport_;
  std::string jobError_;  // a search's failure, or what a run ended with
  bool jobHalted_ = false;
  std::function<void(const TStopToken&)> workerPause_;
  std::thread worker_;  // last: joined before the rest goes
};

}  // namespace ondrill
