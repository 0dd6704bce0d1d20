#include "win32/window_ask.h"

#include <commdlg.h>
#include <shlobj.h>

#include "front/window_texts.h"
#include "win32/wide_text.h"

namespace ondrill {
namespace {

int CALLBACK StartAt(HWND dialog, UINT message, LPARAM, LPARAM start) {
  if (message == BFFM_INITIALIZED) ::SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, start);
  return 0;
}

std::optional<std::string> PickFolder(HWND owner, const std::string& start) {
  const std::wstring startText = Wide(start);
  BROWSEINFOW info{};
  info.hwndOwner = owner;
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_EDITBOX;
  info.lpfn = &StartAt;
  info.lParam = reinterpret_cast<LPARAM>(startText.c_str());
  PIDLIST_ABSOLUTE chosen = ::SHBrowseForFolderW(&info);
  if (chosen == nullptr) return std::nullopt;
  wchar_t path[MAX_PATH] = {};
  const bool named = ::SHGetPathFromIDListW(chosen, path);
  ::CoTaskMemFree(chosen);
  if (!named) return std::nullopt;
  return Narrow(path);
}

std::optional<std::string> PickSaveName(HWND owner, const std::string& start) {
  // "description|patterns|..." with NUL in place of each bar, and two at the end.
  std::wstring filter = Wide(kPlaylistFilter);
  for (wchar_t& c : filter) {
    if (c == L'|') c = L'\0';
  }
  filter.push_back(L'\0');
  std::wstring name(32768, L'\0');
  std::wstring folder;
  const DWORD attributes = ::GetFileAttributesW(Wide(start).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    folder = Wide(start);
  } else {
    const std::wstring file = Wide(start);
    file.copy(name.data(), std::min(file.size(), name.size() - 1));
  }
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter.c_str();
  dialog.lpstrFile = name.data();
  dialog.nMaxFile = static_cast<DWORD>(name.size());
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.lpstrDefExt = L"m3u";
  dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
  if (!::GetSaveFileNameW(&dialog)) return std::nullopt;
  return Narrow(name.c_str());
}

void Box(HWND owner, const std::string& text, UINT icon) {
  ::MessageBoxW(owner, Wide(text).c_str(), Wide(kProgramTitle).c_str(), MB_OK | icon);
}

}  // namespace

TWindowAsk SystemAsk() {
  return {&PickFolder, &PickSaveName,
          [](HWND owner, const std::string& text) { Box(owner, text, MB_ICONERROR); },
          [](HWND owner, const std::string& text) { Box(owner, text, MB_ICONINFORMATION); }};
}

}  // namespace ondrill
