/*
 * Converts between the system code page and UTF-16 through the platform's char16_t converters,
 * copying each unit across, since wchar_t and char16_t are distinct types.
 */
#include "win32/wide_text.h"

#include "platform/code_page.h"

namespace ondrill {

std::wstring Wide(std::string_view text) {
  const std::u16string wide = SystemToUtf16(text);
  return {wide.begin(), wide.end()};
}

std::string Narrow(std::wstring_view text) {
  return Utf16ToSystem(std::u16string(text.begin(), text.end()));
}

std::string TextOf(HWND window) {
  // One more than the length leaves room for the NUL that GetWindowTextW writes; the string is
  // then cut to the count it copied.
  std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return Narrow(text);
}

void SetText(HWND window, const std::string& text) {
  ::SetWindowTextW(window, Wide(text).c_str());
}

}  // namespace ondrill
