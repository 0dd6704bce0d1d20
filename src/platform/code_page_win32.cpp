#include <windows.h>

#include <climits>

#include "platform/code_page.h"

namespace ondrill {

// The ANSI code page of the system. No best-fit mapping: a character the code
// page lacks becomes its default character rather than a look-alike.
std::string Utf16ToSystem(std::u16string_view text) {
  if (text.empty() || text.size() > INT_MAX / 4) return std::string();
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int count = static_cast<int>(text.size());
  const int needed = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, count, nullptr, 0,
                                           nullptr, nullptr);
  if (needed <= 0) return std::string();
  std::string out(static_cast<size_t>(needed), '\0');
  ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, count, out.data(), needed, nullptr,
                        nullptr);
  return out;
}

std::u16string SystemToUtf16(std::string_view text) {
  if (text.empty() || text.size() > INT_MAX / 2) return std::u16string();
  const int count = static_cast<int>(text.size());
  const int needed = ::MultiByteToWideChar(CP_ACP, 0, text.data(), count, nullptr, 0);
  if (needed <= 0) return std::u16string();
  std::u16string out(static_cast<size_t>(needed), u'\0');
  ::MultiByteToWideChar(CP_ACP, 0, text.data(), count, reinterpret_cast<wchar_t*>(out.data()),
                        needed);
  return out;
}

}  // namespace ondrill
