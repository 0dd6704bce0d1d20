#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace ondrill {

// The engine's 8-bit text (the system's ANSI code page) and the window's
// UTF-16 text.
std::wstring Wide(std::string_view text);
std::string Narrow(std::wstring_view text);

// A window's text as 8-bit text, and back.
std::string TextOf(HWND window);
void SetText(HWND window, const std::string& text);

}  // namespace ondrill
