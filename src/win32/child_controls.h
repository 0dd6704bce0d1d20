#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace ondrill {

// A GDI font, deleted with its owner.
using TFont = std::unique_ptr<std::remove_pointer_t<HFONT>, decltype(&::DeleteObject)>;
// The dialog face at `points` for `dpi`.
TFont MakeFont(UINT dpi, int points, bool bold = false);

// Pixels of a length designed for 96 dots per inch.
inline int Scaled(int length, UINT dpi) {
  return ::MulDiv(length, static_cast<int>(dpi), 96);
}
UINT DpiOf(HWND window);

// A child control at its designed place: left, top, width and height at
// 96 dpi. `Lower` ones move down as the window grows.
struct TPlaced {
  HWND Control;
  RECT Designed;
  bool Lower = false;
  int Points = 8;  // the size of its face
  bool Bold = false;
};

// The children of one window, placed and given their faces for the window's dpi.
class TChildren {
 public:
  // Makes a child control; `designed` is left, top, width, height at 96 dpi.
  HWND Add(HWND parent, const wchar_t* className, const std::string& text, DWORD style, int id,
           RECT designed, bool lower = false, DWORD exStyle = 0);
  // Gives the last one added a face of its own.
  void SetFace(int points, bool bold);
  // Places every child, the lower ones `extra` lower (at 96 dpi).
  void Place(UINT dpi, int extra) const;
  // Fonts for `dpi` handed to every child.
  void ApplyFonts(UINT dpi);
  // A child's designed place.
  void Move(HWND control, RECT designed);

 private:
  std::vector<TPlaced> placed_;
  std::vector<TFont> fonts_;
};

bool Checked(HWND button);
void SetChecked(HWND button, bool checked);
void Show(HWND control, bool shown);

}  // namespace ondrill
