/*
 * Routes each window's messages to its C++ object: CreateTopLevel passes the object as the
 * creation parameter, Procedure stores it in GWLP_USERDATA at WM_NCCREATE and forwards every later
 * message to the virtual OnMessage. The link is cut at WM_NCDESTROY and in the destructor, so a
 * window destroyed by the system clears Handle(), and an object being destroyed gets no more
 * messages.
 */
#include "win32/window_base.h"

#include "win32/wide_text.h"

namespace ondrill {

TWindowBase::~TWindowBase() {
  if (window_ != nullptr) {
    // Userdata is cleared before DestroyWindow so the destruction's messages go to DefWindowProcW,
    // not to an object whose derived parts are already gone.
    const HWND window = window_;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    window_ = nullptr;
    ::DestroyWindow(window);
  }
}

void TWindowBase::CreateTopLevel(const wchar_t* className, DWORD exStyle, const std::string& title,
                                 DWORD style, RECT place, HWND owner, HMENU menu) {
  const HINSTANCE instance = ::GetModuleHandleW(nullptr);
  WNDCLASSEXW known{};
  known.cbSize = sizeof(known);
  // A class is registered once per name; later windows of that name reuse it.
  if (!::GetClassInfoExW(instance, className, &known)) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &TWindowBase::Procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.lpszClassName = className;
    ::RegisterClassExW(&windowClass);
  }
  ::CreateWindowExW(exStyle, className, Wide(title).c_str(), style, place.left, place.top,
                    place.right - place.left, place.bottom - place.top, owner, menu, instance,
                    this);
}

LRESULT TWindowBase::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return Default(message, wParam, lParam);
}

LRESULT CALLBACK TWindowBase::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Any message before WM_NCCREATE finds no object yet and gets default handling below.
  if (message == WM_NCCREATE) {
    auto* self =
        static_cast<TWindowBase*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<TWindowBase*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    // Handle() turns null, so a dialog's IsOpen reports it closed.
    self->window_ = nullptr;
    return ::DefWindowProcW(window, message, wParam, lParam);
  }
  return self->OnMessage(message, wParam, lParam);
}

}  // namespace ondrill
