/*
 * Opens a window centred over its owner, sized from 96-dpi units at the owner's dpi, and disables
 * the owner until Close enables it again. A subclass adds its children between OpenOver and
 * ShowNow, which scales their fonts and places before showing the window. WM_CLOSE reaches the
 * subclass as an IDCANCEL click.
 */
#include "win32/owned_dialog.h"

namespace ondrill {

void TOwnedDialog::OpenOver(HWND owner, const std::string& title, int width, int height,
                            DWORD style) {
  owner_ = owner;
  // Cleared, since the children of an earlier opening went with its window.
  children_ = {};
  dpi_ = DpiOf(owner);
  RECT frame{0, 0, Scaled(width, dpi_), Scaled(height, dpi_)};
  const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  ::AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  RECT over{};
  ::GetWindowRect(owner, &over);
  const int w = frame.right - frame.left, h = frame.bottom - frame.top;
  // Centred on the owner's frame: an owner spanning 100 to 900 with a dialog 400 wide gives left =
  // (100 + 900 - 400) / 2 = 300.
  const int left = (over.left + over.right - w) / 2, top = (over.top + over.bottom - h) / 2;
  // Its background is never drawn over its controls.
  CreateTopLevel(L"OndrillDialog", exStyle, title, style | WS_CLIPCHILDREN,
                 {left, top, left + w, top + h}, owner);
}

void TOwnedDialog::ShowNow(HWND focus) {
  children_.ApplyFonts(dpi_);
  children_.Place(dpi_, 0);
  ::EnableWindow(owner_, FALSE);
  ::ShowWindow(Handle(), SW_SHOW);
  ::SetFocus(focus);
}

void TOwnedDialog::Close() {
  // Safe to call twice, or before any opening: with no handle nothing is touched.
  if (!IsOpen()) return;
  // The owner first, so that it is the one activated as this one goes.
  ::EnableWindow(owner_, TRUE);
  ::DestroyWindow(Handle());
  ::SetActiveWindow(owner_);
}

LRESULT TOwnedDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_CLOSE:
      OnCommand(IDCANCEL, BN_CLICKED, nullptr);
      return 0;
    default:
      return Default(message, wParam, lParam);
  }
}

}  // namespace ondrill
