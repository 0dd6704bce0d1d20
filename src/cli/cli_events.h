#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "app/engine_events.h"
#include "app/stop_token.h"
#include "playlist/playlist_runs.h"

namespace ondrill {

// The engine's events on a terminal: the status texts the window would show,
// as lines on standard error, and on a terminal a progress line redrawn in place.
class TCliEvents : public TEngineEvents {
 public:
  TCliEvents(bool quiet, bool terminal) : quiet_(quiet), terminal_(terminal) {}

  // Prints a line of its own (the progress line is cleared first).
  void Say(const std::string& line);
  // Prints a line even when quiet.
  void Warn(const std::string& line);
  void EndProgress();

  // The search's token: a stop requested through it (Ctrl+C) resets the
  // counter at the next pause, as a press of the search button does.
  void WatchStop(const TStopToken* token) { stop_ = token; }

  void Idle() override;
  void SearchStarted() override;
  void FolderEntered(const std::string& folder) override;
  void FilesFound(int32_t count) override;
  void ProperCaseSkipped() override;
  void SearchEnded(int32_t found, bool halted) override;
  void SearchFailed(int32_t found, const std::string& message) override;
  void RunProgress(TRunPhase phase, int done, int total, const std::string& folder) override;
  void PlaylistWritten(const std::string& name) override;
  void PlaylistRenamed(const std::string& asked, const std::string& written) override;
  void PlaylistUnchanged(const std::string& name) override;
  void PlaylistRemoved(const std::string& name) override;
  void CacheNote(const std::string& message) override;
  void TagSkipped(const std::string& file, const std::string& message) override;
  void LeftOut(const std::string& text) override;
  void RunFailed(const std::string& message) override;

  // Ends a run: says what it wrote and left out, or why it failed, and how
  // many playlists it wrote before a stop. Returns the exit status: 0 done,
  // 1 failed, 130 stopped.
  int EndRun(bool stopped);
  // Of the playlists of the last run: those written anew, those left as they were.
  size_t Written() const { return stored_.size() - unchanged_; }
  size_t Unchanged() const { return unchanged_; }

 private:
  // A status message, after the counter as the status bar shows it left of the message.
  void Message(const std::string& text);
  void ShowProgress(const std::string& text);
  // The counter panel's text; built only when shown, as a search counts every file.
  std::string Counter() const;

  bool quiet_;
  bool terminal_;
  bool progressShown_ = false;
  bool counterSaid_ = false;
  bool counterShown_ = false;     // the panel has a text: after a search starts
  std::optional<int32_t> count_;  // files counted, once the search counts them
  const TStopToken* stop_ = nullptr;
  bool stopSeen_ = false;
  std::chrono::steady_clock::time_point lastDraw_{};

  // What the run reported, said when it ends.
  std::vector<std::string> stored_;  // written or left as it was, in order
  size_t unchanged_ = 0;
  std::vector<std::string> renamed_;
  std::vector<std::string> removed_;
  std::vector<std::string> cacheNotes_;
  std::vector<std::string> tagSkipped_;
  std::vector<std::string> leftOut_;
  std::string failure_;
};

// "12 playlists written, 3 unchanged", of a run's report.
std::string WrittenCountText(const TRunReport& report);

// Ctrl+C requests a stop through `token`, as the search button does, for as
// long as the object lives; a second press ends the program at once.
class TInterruptHandler {
 public:
  explicit TInterruptHandler(TStopToken& token);
  ~TInterruptHandler();
  TInterruptHandler(const TInterruptHandler&) = delete;
  TInterruptHandler& operator=(const TInterruptHandler&) = delete;
};

}  // namespace ondrill
