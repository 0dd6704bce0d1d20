/*
 * Shows the engine's search and run events on standard error for the command-line tool. Say prints
 * status lines that quiet mode silences, while Warn always prints; both clear any in-place
 * progress line first. The file counter is printed once, just before the next status message,
 * after a search starts, files are counted or a stop is first seen at an idle pause. EndRun prints
 * the report's sections and turns the report into the exit status.
 */
#include "cli/cli_events.h"

#include <iostream>

#include "front/event_texts.h"
#include "front/report_texts.h"

namespace ondrill {

std::string WrittenCountText(const TRunReport& report) {
  // The newly written count is Written less Unchanged, and the failure count text is appended to
  // it.
  return WrittenCountText(report.Written.size() - report.Unchanged.size(),
                          report.Unchanged.size()) +
         FailedCountText(report.Failed.size());
}

void TCliEvents::Say(const std::string& line) {
  if (quiet_) return;
  EndProgress();
  std::cerr << line << '\n';
}

void TCliEvents::Warn(const std::string& line) {
  EndProgress();
  std::cerr << line << '\n';
}

void TCliEvents::EndProgress() {
  // Carriage return plus the ANSI erase-to-end-of-line sequence wipes the progress line, so the
  // next line starts in column 0.
  if (progressShown_) std::cerr << "\r\033[K" << std::flush;
  progressShown_ = false;
}

std::string TCliEvents::Counter() const {
  if (!counterShown_) return {};
  return CounterText(count_);
}

void TCliEvents::ShowProgress(const std::string& text) {
  if (quiet_ || !terminal_) return;
  const auto now = std::chrono::steady_clock::now();
  // Redraws are held to one per 100 ms, but the first draw after the line was cleared always goes
  // through.
  if (progressShown_ && now - lastDraw_ < std::chrono::milliseconds(100)) return;
  lastDraw_ = now;
  std::string shown = text;
  // A text over 79 characters keeps its first and last 38 with "..." between them: 38 + 3 + 38 =
  // 79 characters.
  if (shown.size() > 79) shown = shown.substr(0, 38) + "..." + shown.substr(shown.size() - 38);
  std::cerr << "\r\033[K" << shown << std::flush;
  progressShown_ = true;
}

void TCliEvents::Message(const std::string& text) {
  // The counter goes out once per counting round; SearchStarted, FilesFound and a newly seen stop
  // clear counterSaid_ so it is printed again.
  if (!counterSaid_ && counterShown_) Say(Counter());
  counterSaid_ = true;
  Say(text);
}

void TCliEvents::Idle() {
  // Reacts once per stop: stopSeen_ stays set until the next SearchStarted.
  if (stop_ == nullptr || stopSeen_ || !stop_->Requested()) return;
  stopSeen_ = true;
  counterShown_ = true;
  count_.reset();
  counterSaid_ = false;
}

void TCliEvents::SearchStarted() {
  counterShown_ = true;
  count_.reset();
  counterSaid_ = false;
  stopSeen_ = false;
}

void TCliEvents::FolderEntered(const std::string& folder) {
  if (quiet_ || !terminal_) return;
  ShowProgress(Counter() + "  " + SearchingText(folder));
}

void TCliEvents::FilesFound(int32_t count) {
  counterShown_ = true;
  count_ = count;
  counterSaid_ = false;
}

void TCliEvents::ProperCaseSkipped() {
  Warn("ondrill-cli: " + ProperCaseSkippedText());
}

void TCliEvents::FolderUnreadable(const std::string& folder, const std::string& reason) {
  // The exit status stays: the other folders' files still get their playlists.
  Warn("ondrill-cli: " + CannotReadFolderText(folder, reason));
}

void TCliEvents::SearchEnded(int32_t found, bool halted) {
  Message(SearchEndedText(found));
  if (halted) Message(HaltedText());
}

void TCliEvents::SearchFailed(int32_t, const std::string& message) {
  if (!counterSaid_ && counterShown_) Say(Counter());
  counterSaid_ = true;
  Warn("ondrill-cli: " + message);
}

void TCliEvents::RunProgress(TRunPhase phase, int done, int total, const std::string& folder) {
  // Only the entries phase is drawn, from the first entry done on, and only on a terminal when not
  // quiet.
  if (phase != TRunPhase::rpEntries || done == 0 || quiet_ || !terminal_) return;
  const std::string count = std::to_string(done) + "/" + std::to_string(total);
  ShowProgress(folder.empty() ? "Writing " + count : count + "  " + CreatingText(folder));
}

int TCliEvents::EndRun(const TRunReport& report) {
  EndProgress();
  // Warns each string of the report member that items points to, worded by that section's
  // command-line line.
  const auto warnEach = [&](std::vector<std::string> TRunReport::*items) {
    for (const auto& item : report.*items) {
      Warn("ondrill-cli: " + ReportSectionOf(items).CliLine(item));
    }
  };
  warnEach(&TRunReport::CacheNotes);
  if (!report.Error.empty()) {
    Warn("ondrill-cli: " + report.Error);
    // A run error ends the report here: no written playlists are listed and the status is 1.
    return 1;
  }
  const size_t written = report.Written.size() - report.Unchanged.size();
  for (const auto& name : report.Written) Say(PlaylistStoredText(name));
  for (const auto& renamed : report.Renamed)
    Warn(ReportSectionOf(&TRunReport::Renamed).CliLine(renamed));
  if (!report.Failed.empty()) {
    // Said even when quiet, as the failures are.
    Warn(RunOutcomeText(written, report.Unchanged.size(), report.Failed.size()));
  } else if (!report.Unchanged.empty() && !report.Halted) {
    Say(WrittenCountText(written, report.Unchanged.size()));
  }
  for (const auto& name : report.Removed) Say(ReportSectionOf(&TRunReport::Removed).CliLine(name));
  warnEach(&TRunReport::TagErrors);
  warnEach(&TRunReport::Skipped);
  warnEach(&TRunReport::FullPaths);
  warnEach(&TRunReport::Failed);
  if (!report.Halted) return report.Failed.empty() ? 0 : 1;
  // Said even when quiet: the exit status alone does not tell how far it got.
  Warn(StoppedText(written, report.Unchanged.size()));
  // 130 is the shell's status for a process ended by SIGINT (128 + 2).
  return 130;
}

}  // namespace ondrill
