/*
 * Helpers for the UI tests: a temporary working directory with its own XDG_CONFIG_HOME, recorders
 * for the error and notice sinks, starting and activating windows, and polling a condition on a
 * timer before acting. Clicks and waits drive the main form until it is no longer busy. WorkerHold
 * stalls the form's worker at a chosen pause so a test can act mid-run, while combo box, menu and
 * screenshot helpers round out the set.
 */
#include "ui_test_support.h"

#include <unistd.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "platform/directory.h"
#include "ui/error_display.h"
#include "ui/main_window.h"

namespace ondrill::test {

TempWorkingDir::TempWorkingDir() : previous_(GetCurrentDir()) {
  // The previous directory is taken in the initialiser, before the chdir, so the destructor can
  // return to it; XDG_CONFIG_HOME is redirected into the temporary directory and its earlier value
  // kept to restore.
  if (::chdir(dir_.Path().c_str()) != 0) throw std::runtime_error("chdir failed");
  if (const char* config = std::getenv("XDG_CONFIG_HOME")) previousConfig_ = config;
  ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
}

TempWorkingDir::~TempWorkingDir() {
  // The environment is restored before leaving the directory; an unset variable stays unset rather
  // than becoming empty.
  if (previousConfig_) {
    ::setenv("XDG_CONFIG_HOME", previousConfig_->c_str(), 1);
  } else {
    ::unsetenv("XDG_CONFIG_HOME");
  }
  if (::chdir(previous_.c_str()) != 0) {
    // Nothing sensible is left to do in a destructor.
  }
}

ErrorRecorder::ErrorRecorder() {
  // Both sinks capture this, so the destructor must replace them before the recorder goes away.
  SetErrorSink([this](const std::string& message) { Messages.push_back(message); });
  SetNoticeSink([this](const std::string& message) { Notices.push_back(message); });
}

ErrorRecorder::~ErrorRecorder() {
  SetNoticeSink({});
  SetErrorSink({});
}

std::unique_ptr<TAppWindows> StartWindows() {
  auto windows = std::make_unique<TAppWindows>();
  TForm1& form = windows->Form1();
  // Throws if the window never becomes active, then processes pending events so the form has
  // settled before the test drives it.
  form.show();
  form.activateWindow();
  if (!QTest::qWaitForWindowActive(&form)) throw std::runtime_error("main window not active");
  QCoreApplication::processEvents();
  return windows;
}

void Activate(QWidget* window) {
  window->activateWindow();
  // Both calls are made so the window becomes active even if the platform ignores activateWindow
  // alone.
  QApplication::setActiveWindow(window);
  if (!QTest::qWaitForWindowActive(window)) throw std::runtime_error("window not active");
}

void WhenShown(QWidget* window, std::function<void()> action) {
  WhenReady(
      window, [window] { return window->isVisible(); }, std::move(action));
}

void WhenReady(QObject* owner, std::function<bool()> ready, std::function<void()> action) {
  // The timer is parented to owner, so it dies with it if the action never runs.
  auto* timer = new QTimer(owner);  // owned by `owner`
  timer->setInterval(5);
  auto ticks = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, owner, [timer, ticks, ready, action] {
    // The action runs once ready() holds or after 2000 failed ticks, about 10 s at 5 ms each, so a
    // stuck condition still lets the test go on; ticks only grow while not ready.
    if (!ready() && ++*ticks < 2000) return;
    timer->stop();
    // deleteLater, not delete, because this runs inside the timer's own timeout.
    timer->deleteLater();
    action();
  });
  timer->start();
}

void Click(QWidget* widget) {
  QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

void ClickAndWait(TForm1& form, QWidget* button) {
  Click(button);
  WaitIdle(form);
}

void WaitIdle(TForm1& form) {
  // Up to 60 s for the search or run to end.
  if (!QTest::qWaitFor([&form] { return !form.Busy(); }, 60000)) {
    throw std::runtime_error("the search or run did not end");
  }
}

// Atomics because the worker thread writes these while the GUI thread reads them; shared ownership
// lets the pause callback keep them alive.
struct WorkerHold::State {
  std::atomic<int> pauses{0};
  std::atomic<bool> held{false};
  std::atomic<bool> released{false};
};

WorkerHold::WorkerHold(TForm1& form, int at) : form_(form), state_(std::make_shared<State>()) {
  // Only the at-th pause call blocks, e.g. 40 + 20 holds the sixtieth; it waits in 1 ms steps
  // until released, stopped, or 10 s pass, and every other call returns at once.
  form.SetWorkerPause([state = state_, at](const TStopToken& stop) {
    if (++state->pauses != at) return;
    state->held = true;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!state->released && !stop.Requested() && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
}

WorkerHold::~WorkerHold() {
  // Release comes first, or WaitIdle would sit through the hold; the pause is cleared only after
  // the worker is idle.
  Release();
  WaitIdle(form_);
  form_.SetWorkerPause({});
}

void WorkerHold::WaitHeld() {
  if (!QTest::qWaitFor([this] { return state_->held.load(); }, 10000)) {
    throw std::runtime_error("no search or run was held");
  }
}

bool WorkerHold::Held() const {
  return state_->held;
}

void WorkerHold::Release() {
  state_->released = true;
}

void ChooseItem(QComboBox* box, const QString& text) {
  const int row = box->findText(text, Qt::MatchExactly);
  if (row < 0) throw std::runtime_error("no such item");
  box->showPopup();
  QAbstractItemView* view = box->view();
  if (!QTest::qWaitForWindowExposed(view->window())) throw std::runtime_error("no list shown");
  const QRect rect = view->visualRect(view->model()->index(row, 0));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
}

void ClickMenu(QWidget* window, const QStringList& path) {
  auto* mainWindow = qobject_cast<QMainWindow*>(window);
  if (mainWindow == nullptr || path.isEmpty()) throw std::runtime_error("no menu bar");
  QMenuBar* bar = mainWindow->menuBar();
  QAction* step = nullptr;
  for (QAction* item : bar->actions()) {
    // The last action with a matching text wins.
    if (item->text() == path.front()) step = item;
  }
  if (step == nullptr) throw std::runtime_error("no such menu");
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(step).center());
  QMenu* menu = step->menu();
  for (qsizetype i = 1; i < path.size(); ++i) {
    if (!QTest::qWaitForWindowExposed(menu)) throw std::runtime_error("menu not shown");
    QAction* item = nullptr;
    for (QAction* candidate : menu->actions()) {
      if (candidate->text() == path[i]) item = candidate;
    }
    if (item == nullptr) throw std::runtime_error("no such menu item");
    const QPoint at = menu->actionGeometry(item).center();
    // A submenu is opened by hovering, making it active and pressing Right, then the walk goes on
    // inside it.
    if (item->menu() != nullptr) {
      // A submenu opens when the pointer rests on its item.
      QTest::mouseMove(menu, at);
      menu->setActiveAction(item);
      QTest::keyClick(menu, Qt::Key_Right);
      menu = item->menu();
    } else {
      QTest::mouseClick(menu, Qt::LeftButton, {}, at);
    }
  }
  QCoreApplication::processEvents();
}

void SaveShot(QWidget* window, const QString& name) {
  const QString folder = QString(ONDRILL_SHOT_DIR);
  // The shot folder is created if missing; the image is named after the given name.
  QDir().mkpath(folder);
  window->grab().save(folder + "/" + name + ".png");
}

}  // namespace ondrill::test
