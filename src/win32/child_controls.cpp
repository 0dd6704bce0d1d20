/*
 * Creates a window's child controls at zero size and records each one's designed 96-dpi place and
 * face. Place and ApplyFonts later size, position and give fonts to all of them for the window's
 * real dpi. SetFace changes the last child added, so it must follow its Add. ApplyFonts keeps the
 * fonts alive while the children use them.
 */
#include "win32/child_controls.h"

#include "win32/wide_text.h"

namespace ondrill {

TFont MakeFont(UINT dpi, int points, bool bold) {
  // A negative height asks for the character height: 9 points at 144 dpi gives MulDiv(9, 144, 72)
  // = 18 pixels.
  return TFont(::CreateFontW(-::MulDiv(points, static_cast<int>(dpi), 72), 0, 0, 0,
                             bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, L"MS Shell Dlg 2"),
               &::DeleteObject);
}

UINT DpiOf(HWND window) {
  // Per-monitor awareness where the system has it (Windows 10 on).
  using TGetDpi = UINT(WINAPI*)(HWND);
  // Looked up once at run time, since older systems lack GetDpiForWindow; there the lookup gives
  // null.
  static const auto getDpi = reinterpret_cast<TGetDpi>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (getDpi != nullptr && window != nullptr) {
    const UINT dpi = getDpi(window);
    if (dpi != 0) return dpi;
  }
  // Fallback: the screen's dpi, and 96 if even that reads zero or less.
  const HDC screen = ::GetDC(nullptr);
  const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

HWND TChildren::Add(HWND parent, const wchar_t* className, const std::string& text, DWORD style,
                    int id, RECT designed, bool lower, DWORD exStyle) {
  const HWND control = ::CreateWindowExW(
      exStyle, className, Wide(text).c_str(), WS_CHILD | style, 0, 0, 0, 0, parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
  // Created at zero size: Place gives it its size once the dpi is known.
  placed_.push_back({control, designed, lower});
  return control;
}

void TChildren::SetFace(int points, bool bold) {
  // Call only after Add; it changes the last child added.
  placed_.back().Points = points;
  placed_.back().Bold = bold;
}

void TChildren::Move(HWND control, RECT designed) {
  for (TPlaced& child : placed_) {
    if (child.Control == control) child.Designed = designed;
  }
}

// Width and height scale like the position. At 144 dpi, a Lower child designed at top 100 with
// extra 20 goes to Scaled(120, 144) = 180.
void TChildren::Place(UINT dpi, int extra) const {
  for (const TPlaced& child : placed_) {
    const RECT& r = child.Designed;
    ::MoveWindow(child.Control, Scaled(r.left, dpi), Scaled(r.top + (child.Lower ? extra : 0), dpi),
                 Scaled(r.right, dpi), Scaled(r.bottom, dpi), TRUE);
  }
}

void TChildren::ApplyFonts(UINT dpi) {
  // New fonts are made and handed out before the old set is dropped, because a control keeps
  // drawing with the font it was sent.
  std::vector<TFont> fonts;
  for (const TPlaced& child : placed_) {
    // One font per child, even where two children share a face.
    fonts.push_back(MakeFont(dpi, child.Points, child.Bold));
    ::SendMessageW(child.Control, WM_SETFONT, reinterpret_cast<WPARAM>(fonts.back().get()), TRUE);
  }
  fonts_ = std::move(fonts);  // the old ones once no child uses them
}

bool Checked(HWND button) {
  return ::SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SetChecked(HWND button, bool checked) {
  ::SendMessageW(button, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void Show(HWND control, bool shown) {
  ::ShowWindow(control, shown ? SW_SHOWNA : SW_HIDE);
}

}  // namespace ondrill
