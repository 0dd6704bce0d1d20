#pragma once

#include <QComboBox>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "ui/app_windows.h"

namespace ondrill {
class TForm1;
}

namespace ondrill::test {

// A fresh working directory for one test, left again when the object goes;
// XDG_CONFIG_HOME names its "config" folder meanwhile, so a window whose
// working directory holds no settings file writes none into the user's home.
class TempWorkingDir {
 public:
  TempWorkingDir();
  ~TempWorkingDir();
  TempWorkingDir(const TempWorkingDir&) = delete;
  TempWorkingDir& operator=(const TempWorkingDir&) = delete;

  const std::string& Path() const { return dir_.Path(); }
  std::string operator/(std::string_view relative) const { return dir_ / relative; }

 private:
  TempDir dir_;
  std::string previous_;
  std::optional<std::string> previousConfig_;
};

// Takes the messages of the error display, and the notices after runs, for
// as long as it lives.
class ErrorRecorder {
 public:
  ErrorRecorder();
  ~ErrorRecorder();
  std::vector<std::string> Messages;
  std::vector<std::string> Notices;
};

// Starts the program's windows in the current working directory and shows
// the main window as the active window.
std::unique_ptr<TAppWindows> StartWindows();

// Makes the window the active one. The offscreen platform moves activation
// about on its own (clicks, closing dialogs) where a desktop would not.
void Activate(QWidget* window);

// Runs `action` once `window` is on screen: for modal windows, which are
// opened by whatever the test does next and block until closed.
void WhenShown(QWidget* window, std::function<void()> action);
// Runs `action` from the event loop once `ready` holds (or after ten seconds,
// so that a failing test still gets to close what it opened).
void WhenReady(QObject* owner, std::function<bool()> ready, std::function<void()> action);

// A left click in the middle of a widget, as a user makes it.
void Click(QWidget* widget);
// A click on a button of the main window, then the wait until the search or
// run it started on the worker thread has ended and the window shows it.
void ClickAndWait(TForm1& form, QWidget* button);
// Waits until the window's search or run has ended and the window shows it.
void WaitIdle(TForm1& form);

// Holds the window's searches and runs on their worker thread at their
// `at`-th pause, until released or stopped (or ten seconds have passed), so
// that a test can press, close or stop while one is surely going on.
class WorkerHold {
 public:
  explicit WorkerHold(TForm1& form, int at = 1);
  ~WorkerHold();
  WorkerHold(const WorkerHold&) = delete;
  WorkerHold& operator=(const WorkerHold&) = delete;

  // Waits until a search or run is held.
  void WaitHeld();
  bool Held() const;
  void Release();

 private:
  struct State;
  TForm1& form_;
  std::shared_ptr<State> state_;
};
// Opens the combo box's list and clicks the item with this text.
void ChooseItem(QComboBox* box, const QString& text);
// Clicks a menu item through the menu bar and its submenus, as a user does.
void ClickMenu(QWidget* window, const QStringList& path);

// Renders the window to build/ui-shots/NAME.png for a look.
void SaveShot(QWidget* window, const QString& name);

}  // namespace ondrill::test
