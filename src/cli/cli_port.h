#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "app/window_port.h"

namespace ondrill {

// Stands in for the windows on a terminal: messages as lines on standard
// error, and on a terminal a progress line that is redrawn in place.
class TCliPort : public TWindowPort, private TProgressPort {
 public:
  TCliPort(bool quiet, bool terminal) : quiet_(quiet), terminal_(terminal) {}

  // Called from PumpEvents once after Ctrl+C was pressed.
  void SetInterruptHandler(std::function<void()> handler) { onInterrupt_ = std::move(handler); }
  // Prints a line of its own (the progress line is cleared first).
  void Say(const std::string& line);
  // Prints a line even when quiet.
  void Warn(const std::string& line);
  const std::string& CounterText() const { return counter_; }
  void EndProgress();
  // Shows "LABEL i/total" at every pump while total is above 0.
  void CountPumps(int total, const std::string& label) {
    pumpTotal_ = total;
    pumpCount_ = 0;
    pumpLabel_ = label;
  }

  void PumpEvents() override;
  void SetStatusText(int panel, const std::string& text) override;
  void SetButtonEnabled(TButton, bool) override {}
  void SetButtonVisible(TButton, bool) override {}
  void SetSearchCaption(const std::string&) override {}
  void SetFolderTreeEnabled(bool) override {}
  void SetBrowseLabel(const std::string&) override {}
  void SetStartFolder(const std::string&) override {}
  TProgressPort& Progress() override { return *this; }
  void ProperCaseSkipped() override;

 private:
  void SetFolderBar(int, int) override {}
  void SetListBar(int maximum, int position) override;
  void SetListBarVisible(bool) override {}
  void SetDisplayText(const std::string& text) override { display_ = text; }
  void SetOkVisible(bool) override {}
  void ShowProgress(const std::string& text);

  bool quiet_;
  bool terminal_;
  bool progressShown_ = false;
  bool counterSaid_ = false;
  int pumpTotal_ = 0;
  int pumpCount_ = 0;
  std::string pumpLabel_;
  std::string counter_;
  std::string display_;
  std::function<void()> onInterrupt_;
  std::chrono::steady_clock::time_point lastDraw_{};
};

// Ctrl+C: the first press is handed to the port's interrupt handler.
void InstallInterruptHandler();
void RestoreInterruptHandler();
bool InterruptRequested();

}  // namespace ondrill
