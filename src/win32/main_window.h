#pragma once

#include <windows.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/settings.h"
#include "front/progress_bars.h"
#include "session/session.h"
#include "win32/about_box.h"
#include "win32/child_controls.h"
#include "win32/fields_dialog.h"
#include "win32/folder_tree.h"
#include "win32/formats_dialog.h"
#include "win32/found_list.h"
#include "win32/posted_calls.h"
#include "win32/progress_window.h"
#include "win32/window_ask.h"
#include "win32/window_base.h"

namespace ondrill {

// The main window: its controls, bound to a session that holds the options,
// what the last search found and the jobs. The session's events come posted
// to the window's thread, where the window only shows them; its dialogs take
// the input while they are open, and nothing waits for them.
class TMainWindow : public TWindowBase, public TSessionFront {
 public:
  // The controls, by id.
  enum TControl : int {
    idTree = 100,
    idList,
    idSearch,
    idCreateSingle,
    idCreateAll,
    idRadioSingle,
    idCheckStore,
    idEditDirectory,
    idBrowseDirectory,
    idRadioConsolidated,
    idEditName,
    idBrowseName,
    idBrowseHeading,
    idMusicHeading,
    idRemoveNote,
    idStatusBar,
  };

  // Loads the settings of the working directory and makes the window,
  // hidden; `ask` answers its modal questions. `quitOnClose`: its closing
  // ends the thread's message loop.
  TMainWindow(TWindowAsk ask, bool quitOnClose);
  ~TMainWindow() override;

  // Shows the window; an error of the start-up is shown once it is up.
  void ShowFirst(int showCommand);
  // The keys of the window and its dialogs: true when `message` was taken
  // (the message loop passes it on otherwise).
  bool TakeKeys(MSG& message);

  HWND Control(int id) const { return ::GetDlgItem(Handle(), id); }
  Options& Values() { return session_.Values(); }
  const TSession& Session() const { return session_; }
  TFolderTree& Tree() { return tree_; }
  TFoundList& List() { return list_; }
  TFormatsDialog& Formats() { return formats_; }
  TFieldsDialog& Fields() { return fields_; }
  TAboutBox& About() { return about_; }
  TProgressWindow& Progress() { return progress_; }
  // The status bar's panels: 0 the count, 2 the message.
  std::string StatusText(int panel) const;
  const std::string& SettingsPath() const { return settingsPath_; }
  // Called on the worker thread at each pause of a job: for tests, to hold it there.
  void SetWorkerPause(std::function<void(const TStopToken&)> pause) {
    session_.SetWorkerPause(std::move(pause));
  }

  // TSessionFront, on the window's thread but Deliver.
  void Deliver(std::function<void()> show) override;
  void DeliverPending() override;
  void FilesListed(const TFileList& batch, int32_t count) override;
  void JobEnded(TJobKind kind) override;
  void SearchStarted() override;
  void FolderUnreadable(const std::string& folder, const std::string& reason) override;
  void FolderEntered(const std::string& folder) override;
  void FilesFound(int32_t count) override;
  void ProperCaseSkipped() override;
  void SearchEnded(int32_t found, bool halted) override;
  void SearchFailed(int32_t found, const std::string& message) override;
  void RunProgress(TRunPhase phase, int done, int total, const std::string& folder) override;
  void PlaylistWritten(const std::string& name) override;
  void PlaylistUnchanged(const std::string& name) override;
  void RunFailed(const std::string& message) override;

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void CreateControls();
  void Layout();
  void ApplyDpi();
  void ShowOptionState();
  void ShowMenuMarks();
  void ShowModeControls();
  void ShowStartFolder(const std::string& folder);
  void ShowBusy(bool busy);
  void SetStatusText(int panel, const std::string& text);
  void ShowRefusal(const std::string& refusal);
  void ShowRunCount(TJobKind kind);
  void ShowRunNotice();
  void RestorePlace();
  TWindowPlace WindowPlace() const;
  void CloseWindow();

  void OnCommand(int id, int code);
  void SearchClick();
  void CreateSingleClick();
  void CreateAllClick();
  void BrowseDirectory();
  void BrowseName();
  void ChooseMusicFolder();
  void ToggleOption(bool Options::*option);
  void SwitchPathMode(TPathMode mode);
  void SwitchExtendedMode(TExtendedMode mode);

  TWindowAsk ask_;
  bool quitOnClose_;
  std::string settingsPath_;
  std::string startupError_;
  std::string workingDir_;
  std::optional<TWindowPlace> storedPlace_;
  bool shown_ = false;
  bool placeChanged_ = false;  // moved or resized by the user
  bool createShown_ = false;   // a create button, once a search found files or a mode was chosen
  bool properCaseSkipped_ = false;
  std::vector<std::string> unreadable_;
  TRunBars runBars_;
  UINT dpi_ = 96;
  TChildren children_;
  HACCEL keys_ = nullptr;
  TFolderTree tree_;
  TFoundList list_;
  TFormatsDialog formats_;
  TFieldsDialog fields_;
  TAboutBox about_;
  TProgressWindow progress_;
  std::optional<TPostedCalls> posted_;
  // Last: its worker is stopped and joined while the window is still whole.
  TSession session_{*this};
};

}  // namespace ondrill
