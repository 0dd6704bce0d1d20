#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "app/engine_events.h"
#include "app/stop_token.h"
#include "front/run_report.h"
#include "playlist/playlist_runs.h"
#include "session/session_front.h"

namespace ondrill {

// The engine's events on a terminal: the status texts the window would show,
// as lines on standard error, and on a terminal a progress line redrawn in place.
// The session's jobs run on the command's own thread: what they hand over is
// shown at once.
class TCliEvents : public TSessionFront {
 public:
  TCliEvents(bool quiet, bool terminal) : quiet_(quiet), terminal_(terminal) {}

  void Deliver(std::function<void()> show) override { show(); }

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
  void FolderUnreadable(const std::string& folder, const std::string& reason) override;
  void SearchEnded(int32_t found, bool halted) override;
  void SearchFailed(int32_t found, const std::string& message) override;
  void RunProgress(TRunPhase phase, int done, int total, const std::string& folder) override;

  // Ends a run: says what it wrote and left out, or why it failed, and how
  // many playlists it wrote before a stop. Returns the exit status: 0 done,
  // 1 failed, 130 stopped.
  int EndRun(const TRunReport& report);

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
};

// "12 playlists written, 3 unchanged", of a run's report.
std::string WrittenCountText(const TRunReport& report);

}  // namespace ondrill
