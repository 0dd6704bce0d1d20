#include "cli/stop_signals.h"

#include <atomic>
#include <csignal>

namespace ondrill {
namespace {

std::atomic<TStopToken*> gToken{nullptr};
std::atomic<TStopToken*> gAlso{nullptr};
bool gTerminate = false;

extern "C" void OnStopSignal(int) {
  if (TStopToken* token = gToken.load()) token->Request();
  if (TStopToken* token = gAlso.load()) token->Request();
}

}  // namespace

TStopSignals::TStopSignals(TStopToken& token, bool terminate) {
  gToken.store(&token);
  gTerminate = terminate;
#ifdef _WIN32
  // The handler is reset on delivery, so a second Ctrl+C ends the program at once.
  std::signal(SIGINT, OnStopSignal);
  if (terminate) std::signal(SIGTERM, OnStopSignal);
#else
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  if (terminate) sigaction(SIGTERM, &action, nullptr);
  action.sa_flags = SA_RESETHAND;  // a second Ctrl+C ends the program at once
  sigaction(SIGINT, &action, nullptr);
#endif
}

TStopSignals::~TStopSignals() {
  std::signal(SIGINT, SIG_DFL);
  if (gTerminate) std::signal(SIGTERM, SIG_DFL);
  gAlso.store(nullptr);
  gToken.store(nullptr);
}

void TStopSignals::Also(TStopToken* token) {
  gAlso.store(token);
}

}  // namespace ondrill
