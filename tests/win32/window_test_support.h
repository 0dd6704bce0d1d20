#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "win32/main_window.h"

namespace ondrill::test {

// What the window asked of the user, and the answers it gets.
struct TAnswers {
  std::vector<std::string> Errors;
  std::vector<std::string> Notices;
  std::vector<std::string> FolderStarts;  // where each folder picker started
  std::vector<std::string> SaveStarts;    // and each save dialog
  std::optional<std::string> Folder;      // the picker's answer; none: cancelled
  std::optional<std::string> SaveName;
};

// A test with the real main window, made in a fresh working folder (where
// its settings file lies), shown, its questions answered by TAnswers.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes the window anew, as at start-up, after closing the one there is.
  void OpenWindow();
  // Closes it as the user does (the settings are written).
  void CloseWindow();

  // Runs the window's messages, as the program's loop does, until `done`
  // holds; false when it never does (a minute: a hang, not a slow machine).
  bool PumpUntil(const std::function<bool()>& done);
  void Pump();
  void WaitIdle() {
    ASSERT_TRUE(PumpUntil([this] { return !window->Session().Busy(); }));
  }

  HWND Control(int id) const { return window->Control(id); }
  void Click(HWND button);
  void Click(int id) { Click(Control(id)); }
  void Command(int id);
  // A key (a virtual key) pressed in `target`, with Alt held when `alt`,
  // through the message loop.
  void Key(HWND target, WPARAM key, bool alt = false);
  // Searches `folder` and waits for the end.
  void Search(const std::string& folder);

  std::string ListText(int row);
  int ListCount() const;

  TempDir dir;
  TAnswers answers;
  std::unique_ptr<TMainWindow> window;

 private:
  std::wstring oldDir_;
};

// Lines each followed by CR LF.
std::string Lines(std::initializer_list<std::string> lines);

}  // namespace ondrill::test

namespace ondrill::test {

// Holds a job's worker at its pauses until released or asked to stop.
class TWorkerHold {
 public:
  std::function<void(const TStopToken&)> Pause();
  bool Reached() const { return reached_; }
  void Release() { released_ = true; }

 private:
  std::atomic<bool> reached_{false};
  std::atomic<bool> released_{false};
};

}  // namespace ondrill::test
