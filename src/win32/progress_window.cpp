/*
 * Builds the progress dialog's controls over the owner and starts the run only when a message
 * posted to itself is handled, so the window is on screen first. While running_ is set, Stop and
 * Escape call run_.Stop. RunEnded clears running_, hides Stop and shows OK in the same place. OK
 * or Escape then close the window through Done, which calls run_.Closed. Drop closes it without
 * calling Closed.
 */
#include "win32/progress_window.h"

#include <commctrl.h>

#include "front/window_texts.h"
#include "win32/wide_text.h"

namespace ondrill {
namespace {

// Posted to itself once on screen: the run starts then.
constexpr UINT kStartRun = WM_APP + 20;

}  // namespace

void TProgressWindow::Open(HWND owner, TRun run) {
  // A second Open while one is up is ignored, keeping the first run's callbacks.
  if (IsOpen()) return;
  run_ = std::move(run);
  OpenOver(owner, "", 336, 101, WS_POPUP | WS_DLGFRAME);
  children_.Add(Handle(), L"STATIC", kProgressFolders, WS_VISIBLE, -1, {16, 6, 150, 16});
  children_.SetFace(8, true);
  children_.Add(Handle(), PROGRESS_CLASSW, "", WS_VISIBLE, kFolderBar, {176, 8, 145, 17});
  children_.Add(Handle(), L"STATIC", kProgressLists, WS_VISIBLE, -1, {16, 31, 150, 16});
  children_.SetFace(8, true);
  // The list bar waits for the first entry.
  children_.Add(Handle(), PROGRESS_CLASSW, "", 0, kListBar, {176, 32, 145, 17});
  children_.Add(Handle(), L"STATIC", "", WS_VISIBLE | SS_PATHELLIPSIS, kDisplay, {16, 58, 255, 32});
  // OK and Stop share one rectangle; OK is made without WS_VISIBLE, and only RunEnded shows it.
  const HWND ok = children_.Add(Handle(), L"BUTTON", kProgressOk, WS_TABSTOP | BS_DEFPUSHBUTTON,
                                IDOK, {281, 62, 41, 25});
  children_.Add(Handle(), L"BUTTON", kProgressStop, WS_VISIBLE | WS_TABSTOP, kStop,
                {281, 62, 41, 25});
  // A range of 0 to 1 at position 0: both bars start empty.
  SetFolderBar(1, 0);
  SetListBar(1, 0);
  // ShowNow focuses OK, which is hidden, so Stop takes the focus right after.
  ShowNow(ok);
  ::SetFocus(Control(kStop));
  ::PostMessageW(Handle(), kStartRun, 0, 0);
}

LRESULT TProgressWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kStartRun) {
    running_ = true;
    if (run_.Start) run_.Start();
    return 0;
  }
  return TOwnedDialog::OnMessage(message, wParam, lParam);
}

void TProgressWindow::RunEnded(const std::string& error,
                               const std::function<void(const std::string&)>& showError) {
  running_ = false;
  // running_ is cleared even when the window is already gone, so Running() reports the end either
  // way.
  if (!IsOpen()) return;
  Show(Control(kStop), false);
  if (!error.empty()) showError(error);
  // No title bar: OK closes it, after a failure too.
  Show(Control(IDOK), true);
  ::SetFocus(Control(IDOK));
}

void TProgressWindow::OnCommand(int id, int, HWND) {
  // Stop clicked after the run does nothing, and Escape during the run stops it rather than
  // closing; once the run has ended, Escape falls to the branch below and closes like OK.
  if (id == kStop || (id == IDCANCEL && running_)) {
    if (running_ && run_.Stop) run_.Stop();
  } else if (id == IDOK || id == IDCANCEL) {
    // An early OK is passed over: Escape and Stop are the ways to stop.
    if (!running_) Done();
  }
}

void TProgressWindow::Done() {
  SetText(Control(kDisplay), "");
  Close();
  if (run_.Closed) run_.Closed();
}

void TProgressWindow::Drop() {
  running_ = false;
  Close();
}

void TProgressWindow::SetFolderBar(int maximum, int position) {
  ::SendMessageW(Control(kFolderBar), PBM_SETRANGE32, 0, maximum);
  ::SendMessageW(Control(kFolderBar), PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

void TProgressWindow::SetListBar(int maximum, int position) {
  ::SendMessageW(Control(kListBar), PBM_SETRANGE32, 0, maximum);
  ::SendMessageW(Control(kListBar), PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

void TProgressWindow::SetListBarVisible(bool visible) {
  Show(Control(kListBar), visible);
}

void TProgressWindow::SetDisplayText(const std::string& text) {
  SetText(Control(kDisplay), text);
}

}  // namespace ondrill
