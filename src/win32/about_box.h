#pragma once

#include "win32/owned_dialog.h"

namespace ondrill {

// "About Ondrill": what the program does, its version; "&Ok", Enter or Escape close it.
class TAboutBox : public TOwnedDialog {
 public:
  void Open(HWND owner);

 protected:
  void OnCommand(int id, int code, HWND control) override;
};

}  // namespace ondrill
