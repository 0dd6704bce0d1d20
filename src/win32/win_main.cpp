// ondrill.exe: the window on the session, and the thread's message loop.
// Before the other system headers, which take its types.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include "win32/main_window.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
  // The folder picker wants a single-threaded apartment.
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES |
                                                      ICC_PROGRESS_CLASS | ICC_BAR_CLASSES};
  ::InitCommonControlsEx(&controls);
  int status = 0;
  {
    ondrill::TMainWindow window(ondrill::SystemAsk(), /*quitOnClose=*/true);
    window.ShowFirst(showCommand);
    MSG message;
    BOOL got;
    while ((got = ::GetMessageW(&message, nullptr, 0, 0)) != 0 && got != -1) {
      if (window.TakeKeys(message)) continue;
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
    status = got == -1 ? 1 : static_cast<int>(message.wParam);
  }
  ::CoUninitialize();
  return status;
}
