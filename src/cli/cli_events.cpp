#include "cli/cli_events.h"

#include <atomic>
#include <csignal>
#include <iostream>

namespace ondrill {
namespace {

std::atomic<TStopToken*> gInterruptToken{nullptr};

extern "C" void OnInterrupt(int) {
  if (TStopToken* token = gInterruptToken.load()) token->Request();
}

}  // namespace

std::string WrittenCountText(const TRunReport& report) {
  const size_t written = report.Written.size() - report.Unchanged.size();
  return std::to_string(written) + (written == 1 ? " playlist" : " playlists") + " written, " +
         std::to_string(report.Unchanged.size()) + " unchanged";
}

void InstallInterruptHandler(TStopToken& token) {
  gInterruptToken.store(&token);
#ifdef _WIN32
  // The handler is reset on delivery, so a second Ctrl+C ends the program at once.
  std::signal(SIGINT, OnInterrupt);
#else
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;  // a second Ctrl+C ends the program at once
  sigaction(SIGINT, &action, nullptr);
#endif
}

void RestoreInterruptHandler() {
  std::signal(SIGINT, SIG_DFL);
  gInterruptToken.store(nullptr);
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
  if (progressShown_) std::cerr << "\r\033[K" << std::flush;
  progressShown_ = false;
}

std::string TCliEvents::Counter() const {
  if (!counterShown_) return {};
  return count_ ? "Total  Found: " + std::to_string(*count_) : "Total  Found:";
}

void TCliEvents::ShowProgress(const std::string& text) {
  if (quiet_ || !terminal_) return;
  const auto now = std::chrono::steady_clock::now();
  if (progressShown_ && now - lastDraw_ < std::chrono::milliseconds(100)) return;
  lastDraw_ = now;
  std::string shown = text;
  if (shown.size() > 79) shown = shown.substr(0, 38) + "..." + shown.substr(shown.size() - 38);
  std::cerr << "\r\033[K" << shown << std::flush;
  progressShown_ = true;
}

void TCliEvents::Message(const std::string& text) {
  if (!counterSaid_ && counterShown_) Say(Counter());
  counterSaid_ = true;
  Say(text);
}

void TCliEvents::Idle() {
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
  ShowProgress(Counter() + "  Message: Searching " + folder + "...");
}

void TCliEvents::FilesFound(int32_t count) {
  counterShown_ = true;
  count_ = count;
  counterSaid_ = false;
}

void TCliEvents::ProperCaseSkipped() {
  Warn("ondrill-cli: Proper Case skipped where names are case-sensitive");
}

void TCliEvents::SearchEnded(int32_t found, bool halted) {
  Message(found != 0 ? "Message: Finished Search" : "Message: No Files Found");
  if (halted) Message("Halted By User");
}

void TCliEvents::SearchFailed(int32_t, const std::string& message) {
  if (!counterSaid_ && counterShown_) Say(Counter());
  counterSaid_ = true;
  Warn("ondrill-cli: " + message);
}

void TCliEvents::RunProgress(TRunPhase phase, int done, int total, const std::string& folder) {
  if (phase != TRunPhase::rpEntries || done == 0 || quiet_ || !terminal_) return;
  const std::string count = std::to_string(done) + "/" + std::to_string(total);
  ShowProgress(folder.empty() ? "Writing " + count : count + "  Creating " + folder);
}

}  // namespace ondrill
