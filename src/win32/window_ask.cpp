/*
 * Supplies the system's own modal dialogs behind TWindowAsk: a shell folder picker, the common
 * save dialog, and message boxes titled with the program's name. Each picker returns nothing when
 * the user cancels or when any COM or dialog step fails, and turns the chosen path into 8-bit
 * text. COM objects are held in unique_ptrs whose deleter calls Release.
 */
#include "win32/window_ask.h"

#include <commdlg.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <memory>

#include "front/window_texts.h"
#include "win32/wide_text.h"

namespace ondrill {
namespace {

// A COM interface released with its owner.
template <typename T>
struct TReleased {
  void operator()(T* object) const { object->Release(); }
};
template <typename T>
using TComPtr = std::unique_ptr<T, TReleased<T>>;

// The system's folder picker (the file dialog choosing folders), opened at `start`.
std::optional<std::string> PickFolder(HWND owner, const std::string& start) {
  IFileOpenDialog* made = nullptr;
  if (FAILED(::CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IFileOpenDialog, reinterpret_cast<void**>(&made)))) {
    return std::nullopt;
  }
  const TComPtr<IFileOpenDialog> dialog(made);
  FILEOPENDIALOGOPTIONS options = 0;
  dialog->GetOptions(&options);
  // Keeps the dialog's own options and adds folder picking, limited to file-system folders that
  // exist.
  dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
  IShellItem* folder = nullptr;
  // An empty start, or one the shell cannot parse, leaves the dialog at its own default folder.
  if (!start.empty() &&
      SUCCEEDED(::SHCreateItemFromParsingName(Wide(start).c_str(), nullptr, IID_IShellItem,
                                              reinterpret_cast<void**>(&folder)))) {
    // held releases the item at the end of this block, after SetFolder has used it.
    const TComPtr<IShellItem> held(folder);
    dialog->SetFolder(folder);
  }
  if (FAILED(dialog->Show(owner))) return std::nullopt;  // cancelled
  IShellItem* chosen = nullptr;
  if (FAILED(dialog->GetResult(&chosen))) return std::nullopt;
  const TComPtr<IShellItem> result(chosen);
  // GetDisplayName allocates the path with the COM allocator, hence CoTaskMemFree once it is
  // copied.
  PWSTR path = nullptr;
  if (FAILED(chosen->GetDisplayName(SIGDN_FILESYSPATH, &path))) return std::nullopt;
  std::string text = Narrow(path);
  ::CoTaskMemFree(path);
  return text;
}

std::optional<std::string> PickSaveName(HWND owner, const std::string& start) {
  // "description|patterns|..." with NUL in place of each bar, and two at the end.
  std::wstring filter = Wide(kPlaylistFilter);
  for (wchar_t& c : filter) {
    if (c == L'|') c = L'\0';
  }
  // Only one NUL is pushed: the string's own terminator from c_str supplies the second.
  filter.push_back(L'\0');
  std::wstring name(32768, L'\0');
  std::wstring folder;
  const DWORD attributes = ::GetFileAttributesW(Wide(start).c_str());
  // A start that is an existing folder becomes the initial directory; anything else, an empty
  // start included, goes into the name box as the proposed file name.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    folder = Wide(start);
  } else {
    const std::wstring file = Wide(start);
    // At most one short of the buffer, whose remaining NULs keep the name terminated.
    file.copy(name.data(), std::min(file.size(), name.size() - 1));
  }
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter.c_str();
  dialog.lpstrFile = name.data();
  dialog.nMaxFile = static_cast<DWORD>(name.size());
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  // A name typed without an extension gets .m3u.
  dialog.lpstrDefExt = L"m3u";
  dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
  if (!::GetSaveFileNameW(&dialog)) return std::nullopt;
  // c_str() stops at the first NUL, cutting the path from the unused rest of the buffer.
  return Narrow(name.c_str());
}

void Box(HWND owner, const std::string& text, UINT icon) {
  ::MessageBoxW(owner, Wide(text).c_str(), Wide(kProgramTitle).c_str(), MB_OK | icon);
}

}  // namespace

TWindowAsk SystemAsk() {
  // In the order of TWindowAsk's fields: ChooseFolder, ChooseSaveName, ShowError, ShowNotice.
  return {&PickFolder, &PickSaveName,
          [](HWND owner, const std::string& text) { Box(owner, text, MB_ICONERROR); },
          [](HWND owner, const std::string& text) { Box(owner, text, MB_ICONINFORMATION); }};
}

}  // namespace ondrill
