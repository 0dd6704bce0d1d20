/*
 * Drives a terminal in place of the windows. Status text, list-bar positions and pump counts
 * become a single progress line on standard error, redrawn at most every 100 ms. Other messages
 * print as lines of their own, which clear that progress line first. Ctrl+C only sets a flag, and
 * the next PumpEvents hands it once to the port's interrupt handler.
 */
#include "cli/cli_port.h"

#include <csignal>
#include <iostream>

namespace ondrill {
namespace {

volatile std::sig_atomic_t gInterrupted = 0;
// Keeps PumpEvents from calling the handler again for the same press; InstallInterruptHandler
// clears it along with gInterrupted.
bool gInterruptTaken = false;

// Only stores to a sig_atomic_t flag; the port reacts later, outside the signal, in PumpEvents.
extern "C" void OnInterrupt(int) {
  gInterrupted = 1;
}

}  // namespace

void InstallInterruptHandler() {
  gInterrupted = 0;
  gInterruptTaken = false;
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
}

bool InterruptRequested() {
  return gInterrupted != 0;
}

void TCliPort::PumpEvents() {
  // With CountPumps(3, "Reading") the pumps show Reading 1/3, Reading 2/3, Reading 3/3; with a
  // total of 0 nothing is counted.
  if (pumpTotal_ > 0) {
    ShowProgress(pumpLabel_ + " " + std::to_string(++pumpCount_) + "/" +
                 std::to_string(pumpTotal_));
  }
  if (gInterrupted != 0 && !gInterruptTaken) {
    gInterruptTaken = true;
    if (onInterrupt_) onInterrupt_();
  }
}

void TCliPort::Say(const std::string& line) {
  if (quiet_) return;
  EndProgress();
  std::cerr << line << '\n';
}

void TCliPort::Warn(const std::string& line) {
  EndProgress();
  std::cerr << line << '\n';
}

void TCliPort::EndProgress() {
  // A carriage return and the erase-to-end-of-line sequence wipe the progress line, so the next
  // output starts on an empty line.
  if (progressShown_) std::cerr << "\r\033[K" << std::flush;
  progressShown_ = false;
}

void TCliPort::ShowProgress(const std::string& text) {
  if (quiet_ || !terminal_) return;
  const auto now = std::chrono::steady_clock::now();
  // The first draw after a cleared line is never held back.
  if (progressShown_ && now - lastDraw_ < std::chrono::milliseconds(100)) return;
  lastDraw_ = now;
  std::string shown = text;
  // Keeps both ends of a long text: 100 characters become the first 38, three dots and the last
  // 38, 79 in all.
  if (shown.size() > 79) shown = shown.substr(0, 38) + "..." + shown.substr(shown.size() - 38);
  std::cerr << "\r\033[K" << shown << std::flush;
  progressShown_ = true;
}

void TCliPort::SetStatusText(int panel, const std::string& text) {
  if (panel == 0) {
    counter_ = text;
    // A new counter is printed again before the next plain message.
    counterSaid_ = false;
    return;
  }
  static const std::string kSearching = "Message: Searching ";
  // Search messages redraw the progress line next to the counter; any other message is printed as
  // a lasting line.
  if (text.compare(0, kSearching.size(), kSearching) == 0) {
    ShowProgress(counter_ + "  " + text);
  } else {
    // The counter first, as the status bar shows it left of the message.
    if (!counterSaid_ && !counter_.empty()) Say(counter_);
    counterSaid_ = true;
    Say(text);
  }
}

void TCliPort::ProperCaseSkipped() {
  Warn("ondrill-cli: Proper Case skipped where names are case-sensitive");
}

void TCliPort::SetListBar(int maximum, int position) {
  ShowProgress(std::to_string(position) + "/" + std::to_string(maximum) + "  " + display_);
}

}  // namespace ondrill
