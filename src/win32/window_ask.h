#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace ondrill {

// Every modal question the window asks: the system's own boxes in the
// program, answered by a test in its place.
struct TWindowAsk {
  // The folder picker, starting at `start`; nothing when cancelled.
  std::function<std::optional<std::string>(HWND owner, const std::string& start)> ChooseFolder;
  // The save dialog with the playlist filters, starting at `start` (a file
  // or a folder); nothing when cancelled.
  std::function<std::optional<std::string>(HWND owner, const std::string& start)> ChooseSaveName;
  // An error, and a notice of what a job left out.
  std::function<void(HWND owner, const std::string& text)> ShowError;
  std::function<void(HWND owner, const std::string& text)> ShowNotice;
};

// The system's boxes: the common folder picker and save dialog, message boxes.
TWindowAsk SystemAsk();

}  // namespace ondrill
