#pragma once

#include <windows.h>

#include <string>

#include "win32/child_controls.h"
#include "win32/window_base.h"

namespace ondrill {

// A dialog over the main window that takes its input while it is open, as a
// modal one does, without a loop of its own: the main window's loop (or a
// test's) runs it, and nothing waits for it to close. Enter presses IDOK,
// Escape and the title bar's close IDCANCEL.
class TOwnedDialog : public TWindowBase {
 public:
  bool IsOpen() const { return Handle() != nullptr; }
  // Closes it, the owner enabled again.
  void Close();

 protected:
  // Makes the window centred over `owner`, its client `width` x `height` at
  // 96 dpi, disabling the owner; `style` of the frame.
  void OpenOver(HWND owner, const std::string& title, int width, int height, DWORD style);
  // Children made, the window is shown.
  void ShowNow(HWND focus);
  UINT Dpi() const { return dpi_; }
  virtual void OnCommand(int id, int code, HWND control) = 0;
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  TChildren children_;

 private:
  HWND owner_ = nullptr;
  UINT dpi_ = 96;
};

}  // namespace ondrill
