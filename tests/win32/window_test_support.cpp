/*
 * Drives a real TMainWindow on the test thread. SetUp moves the working folder to the test's
 * temporary folder and opens the window with ask callbacks that record each error, notice and
 * chooser start into answers and return the answers set up beforehand. Each input helper sends or
 * posts its message and then pumps the queue, so a test sees the window's state as soon as the
 * call returns. PumpUntil and TWorkerHold let a test hold a background run at a known point and
 * wait for it to end, within a one-minute limit.
 */
#include <gtest/gtest.h>

#include "window_test_support.h"

#include <commctrl.h>

#include <chrono>

#include "win32/wide_text.h"

namespace ondrill::test {

void WindowTest::SetUp() {
  oldDir_.resize(MAX_PATH);
  // GetCurrentDirectoryW returns the length without the terminating null, so the second resize
  // trims the buffer to exactly the path.
  oldDir_.resize(::GetCurrentDirectoryW(MAX_PATH, oldDir_.data()));
  // The window's settings file is the working folder's.
  ASSERT_TRUE(::SetCurrentDirectoryW(Wide(dir.Path()).c_str()));
  OpenWindow();
}

void WindowTest::TearDown() {
  // The window goes before the old folder is restored, so whatever it does as it is destroyed
  // still happens in the test folder.
  window.reset();
  ::SetCurrentDirectoryW(oldDir_.c_str());
}

void WindowTest::OpenWindow() {
  // Reopening closes the current window first, which lets a test check that settings written on
  // close are read back at start.
  if (window) CloseWindow();
  TWindowAsk ask;
  ask.ShowError = [this](HWND, const std::string& text) { answers.Errors.push_back(text); };
  ask.ShowNotice = [this](HWND, const std::string& text) { answers.Notices.push_back(text); };
  ask.ChooseFolder = [this](HWND, const std::string& start) {
    answers.FolderStarts.push_back(start);
    return answers.Folder;
  };
  ask.ChooseSaveName = [this](HWND, const std::string& start) {
    answers.SaveStarts.push_back(start);
    return answers.SaveName;
  };
  // ChooseFolder and ChooseSaveName return whatever answers holds at the time of the call, so an
  // empty optional acts as a cancelled chooser.
  window = std::make_unique<TMainWindow>(std::move(ask), /*quitOnClose=*/false);
  window->ShowFirst(SW_SHOWNORMAL);
  // The active window, as one just started is, whatever other test runs beside.
  ::SetForegroundWindow(window->Handle());
  ::SetActiveWindow(window->Handle());
  Pump();
}

void WindowTest::CloseWindow() {
  ::SendMessageW(window->Handle(), WM_CLOSE, 0, 0);
  // If the window stays open, ASSERT returns before the reset, and TearDown drops the window
  // instead.
  ASSERT_EQ(window->Handle(), nullptr) << "the window did not close";
  window.reset();
}

void WindowTest::Pump() {
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    // A message the window takes through TakeKeys is neither translated nor dispatched, as in the
    // program's own loop; the Handle check keeps a closed window out of this.
    if (window && window->Handle() != nullptr && window->TakeKeys(message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

bool WindowTest::PumpUntil(const std::function<bool()>& done) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  for (;;) {
    Pump();
    if (done()) return true;
    // done is checked after each pump and before the deadline, so a condition met on the last pass
    // still counts.
    if (std::chrono::steady_clock::now() > giveUp) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
}

void WindowTest::Click(HWND button) {
  ASSERT_NE(button, nullptr);
  ::SendMessageW(button, BM_CLICK, 0, 0);
  Pump();
}

void WindowTest::Command(int id) {
  ::SendMessageW(window->Handle(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
  Pump();
}

void WindowTest::Key(HWND target, WPARAM key, bool alt) {
  // The key state the translation reads, with Alt held or not.
  BYTE state[256] = {};
  ::GetKeyboardState(state);
  state[VK_MENU] = alt ? 0x80 : 0;
  ::SetKeyboardState(state);
  const UINT down = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
  const UINT up = alt ? WM_SYSKEYUP : WM_KEYUP;
  // Bit 29 is the context code that marks Alt as held; bit 0 is a repeat count of one, and bits 30
  // and 31 on the key-up mark the key as previously down and now released.
  const LPARAM context = alt ? (1 << 29) : 0;
  ::PostMessageW(target, down, key, context | 1);
  ::PostMessageW(target, up, key, context | 1 | (3u << 30));
  // The keys are posted rather than sent, so they pass through Pump and TakeKeys the way typed
  // keys would; Alt is released only after they are handled.
  Pump();
  state[VK_MENU] = 0;
  ::SetKeyboardState(state);
  Pump();
}

void WindowTest::Search(const std::string& folder) {
  ASSERT_TRUE(window->Tree().SelectPath(folder)) << folder;
  Click(TMainWindow::idSearch);
  WaitIdle();
}

std::string WindowTest::ListText(int row) {
  std::wstring text(1024, L'\0');
  LVITEMW item{};
  item.iSubItem = 0;
  item.pszText = text.data();
  item.cchTextMax = static_cast<int>(text.size());
  ::SendMessageW(Control(TMainWindow::idList), LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&item));
  // c_str() stops at the first null, so the unused part of the 1024-character buffer is dropped.
  return Narrow(text.c_str());
}

int WindowTest::ListCount() const {
  return static_cast<int>(::SendMessageW(Control(TMainWindow::idList), LVM_GETITEMCOUNT, 0, 0));
}

// Every line ends in CRLF, the last one too: {"a", "b"} gives "a\r\nb\r\n".
std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace ondrill::test

namespace ondrill::test {

std::function<void(const TStopToken&)> TWorkerHold::Pause() {
  // reached_ is set on every call; the worker then polls every millisecond until it is released or
  // its stop is requested, so a test can also end the hold by stopping the run.
  return [this](const TStopToken& stop) {
    reached_ = true;
    while (!released_ && !stop.Requested()) ::Sleep(1);
  };
}

}  // namespace ondrill::test
