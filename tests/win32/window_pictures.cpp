// window_pictures FOLDER: saves a picture of each of the window's windows
// (the main window after a search, the three dialogs, the progress window
// during a run) as a BMP file in FOLDER, drawn by the windows themselves.
// Before the other system headers, which take its types.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../playlist/tagged_files.h"
#include "support/temp_dir.h"
#include "win32/main_menu.h"
#include "win32/main_window.h"
#include "win32/wide_text.h"

namespace ondrill {
namespace {

void Pump(TMainWindow& window) {
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (window.TakeKeys(message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

bool PumpUntil(TMainWindow& window, const std::function<bool()>& done) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (std::chrono::steady_clock::now() < giveUp) {
    Pump(window);
    if (done()) return true;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
  return false;
}

// The window as the screen shows it, frame and all, into a 24-bit BMP file:
// taken on a real display (a virtual desktop of Wine's own on Xvfb), where
// the system draws every control as it does on Windows.
bool SavePicture(HWND window, const std::string& path) {
  RECT frame{};
  ::GetWindowRect(window, &frame);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // bottom-up, as BMP files hold rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HDC screen = ::GetDC(nullptr);
  const HDC memory = ::CreateCompatibleDC(screen);
  const HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ::ReleaseDC(nullptr, screen);
  if (bitmap == nullptr) return false;
  const HGDIOBJ old = ::SelectObject(memory, bitmap);
  const HDC shown = ::GetDC(nullptr);
  const bool drawn =
      ::BitBlt(memory, 0, 0, width, height, shown, frame.left, frame.top, SRCCOPY) != 0;
  ::ReleaseDC(nullptr, shown);
  ::GdiFlush();
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  const size_t size = stride * static_cast<size_t>(height);
  BITMAPFILEHEADER header{};
  header.bfType = 0x4D42;
  header.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  header.bfSize = static_cast<DWORD>(header.bfOffBits + size);
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(&header), sizeof(header));
  file.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof(info.bmiHeader));
  file.write(static_cast<const char*>(bits), static_cast<std::streamsize>(size));
  ::SelectObject(memory, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  return drawn && file.good();
}

int Pictures(const std::string& folder) {
  test::TempDir dir;
  const std::string music = dir / "Music";
  struct TSong {
    const char* Path;
    const char* Artist;
    const char* Title;
  };
  for (const TSong& song : {TSong{"\\Rock\\01 Thunder.mp3", "Band", "Thunder"},
                            {"\\Rock\\02 Rain.mp3", "Band", "Rain"},
                            {"\\Jazz\\Live\\01 Blue.mp3", "Trio", "Blue"},
                            {"\\Jazz\\Live\\02 Green.mp3", "Trio", "Green"},
                            {"\\Pop\\Hits.mp3", "Singer", "Hits"}}) {
    test::WriteFile(music + song.Path,
                    test::Id3v23({{"TPE1", song.Artist}, {"TIT2", song.Title}}) + test::Audio());
  }
  // The window's settings file is the working folder's; the folder is left
  // before it goes, or it could not be removed.
  struct TWorkingFolder {
    explicit TWorkingFolder(const std::string& folder) {
      old.resize(MAX_PATH);
      old.resize(::GetCurrentDirectoryW(MAX_PATH, old.data()));
      ::SetCurrentDirectoryW(Wide(folder).c_str());
    }
    ~TWorkingFolder() { ::SetCurrentDirectoryW(old.c_str()); }
    std::wstring old;
  } working(dir.Path());
  TWindowAsk ask;
  ask.ShowError = [](HWND, const std::string& text) {
    std::fprintf(stderr, "error: %s\n", text.c_str());
  };
  ask.ShowNotice = [](HWND, const std::string&) {};
  ask.ChooseFolder = [](HWND, const std::string&) { return std::optional<std::string>(); };
  ask.ChooseSaveName = ask.ChooseFolder;
  TMainWindow window(std::move(ask), false);
  window.ShowFirst(SW_SHOWNORMAL);
  std::vector<std::string> failed;
  auto save = [&](HWND shown, const char* name) {
    ::RedrawWindow(shown, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    // A moment for the display to show what the window drew.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    PumpUntil(window, [&] { return std::chrono::steady_clock::now() > until; });
    if (!SavePicture(shown, folder + "\\" + name + ".bmp")) failed.push_back(name);
  };
  window.Tree().SelectPath(music);
  ::SendMessageW(window.Control(TMainWindow::idSearch), BM_CLICK, 0, 0);
  if (!PumpUntil(window, [&] { return !window.Session().Busy(); })) return 1;
  save(window.Handle(), "main-window");

  ::SendMessageW(window.Handle(), WM_COMMAND, cmFormats, 0);
  save(window.Formats().Handle(), "audio-formats");
  window.Formats().Close();
  ::SendMessageW(window.Handle(), WM_COMMAND, cmFields, 0);
  ::SendMessageW(window.Fields().Control(TFieldsDialog::kOther), BM_CLICK, 0, 0);
  save(window.Fields().Handle(), "m3u-fields");
  window.Fields().Close();
  ::SendMessageW(window.Handle(), WM_COMMAND, cmAbout, 0);
  save(window.About().Handle(), "about");
  window.About().Close();

  // The progress window held in the middle of its run.
  std::atomic<int> pauses{0};
  std::atomic<bool> release{false};
  window.SetWorkerPause([&](const TStopToken& stop) {
    if (++pauses < 9) return;
    while (!release && !stop.Requested()) ::Sleep(1);
  });
  ::SendMessageW(window.Handle(), WM_COMMAND, cmExtendedM3u, 0);
  ::SendMessageW(window.Control(TMainWindow::idCreateAll), BM_CLICK, 0, 0);
  if (!PumpUntil(window, [&] { return pauses >= 9; })) return 1;
  save(window.Progress().Handle(), "progress");
  release = true;
  PumpUntil(window, [&] { return !window.Session().Busy(); });
  window.Progress().Drop();
  for (const std::string& name : failed) std::fprintf(stderr, "not drawn: %s\n", name.c_str());
  return failed.empty() ? 0 : 1;
}

}  // namespace
}  // namespace ondrill

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: window_pictures FOLDER\n");
    return 2;
  }
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES |
                                                      ICC_PROGRESS_CLASS | ICC_BAR_CLASSES};
  ::InitCommonControlsEx(&controls);
  const int status = ondrill::Pictures(argv[1]);
  ::CoUninitialize();
  return status;
}
