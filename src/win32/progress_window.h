#pragma once

#include <functional>
#include <string>

#include "win32/owned_dialog.h"

namespace ondrill {

// The per-folder run's progress window: without a title bar, centred over the
// main window, which takes no input while it is up. Its run starts once it is
// on screen; Escape or "&Stop" stop the run between two playlists; once the
// run is over "&OK", Enter or Escape close it.
class TProgressWindow : public TOwnedDialog {
 public:
  struct TRun {
    std::function<void()> Start;   // starts the run
    std::function<void()> Stop;    // asks it to stop
    std::function<void()> Closed;  // after "&OK"
  };
  void Open(HWND owner, TRun run);
  // The run has ended, with this error when it failed: "&OK" closes the window.
  void RunEnded(const std::string& error, const std::function<void(const std::string&)>& showError);
  bool Running() const { return running_; }
  // Closes it without a word: the main window is closing.
  void Drop();

  void SetFolderBar(int maximum, int position);
  void SetListBar(int maximum, int position);
  void SetListBarVisible(bool visible);
  void SetDisplayText(const std::string& text);

  enum : int { kFolderBar = 1200, kListBar, kDisplay, kStop };
  HWND Control(int id) const { return ::GetDlgItem(Handle(), id); }

 protected:
  void OnCommand(int id, int code, HWND control) override;
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Done();

  TRun run_;
  bool running_ = false;
};

}  // namespace ondrill
