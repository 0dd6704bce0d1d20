#pragma once

#include <windows.h>

#include <string>

namespace ondrill {

// A top-level window whose messages go to a C++ object. The object owns the
// window: it is destroyed with it, if still there.
class TWindowBase {
 public:
  TWindowBase() = default;
  virtual ~TWindowBase();
  TWindowBase(const TWindowBase&) = delete;
  TWindowBase& operator=(const TWindowBase&) = delete;

  HWND Handle() const { return window_; }

 protected:
  // Registers the class on first use and makes the window, its size in pixels.
  void CreateTopLevel(const wchar_t* className, DWORD exStyle, const std::string& title,
                      DWORD style, RECT place, HWND owner, HMENU menu = nullptr);
  virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // Default handling of a message.
  LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcW(window_, message, wParam, lParam);
  }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HWND window_ = nullptr;
};

}  // namespace ondrill
