#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/engine_events.h"
#include "app/found_file.h"
#include "app/options.h"
#include "app/settings.h"
#include "app/stop_token.h"
#include "front/progress_bars.h"
#include "playlist/playlist_runs.h"
#include "session/session.h"

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace ondrill {

class TClickLabel;
class TFileNameEdit;
class TFolderEdit;
class TFolderTree;
class TFormAbout;
class TFormAudio;
class TFormEXTM3U;
class TFormInfo;
class TFoundFilesView;

// The main window: its widgets, bound to a session that holds the options,
// what the last search found and the jobs. The session's events come queued
// to the window's thread, where the window only shows them.
class TForm1 : public QMainWindow, public TSessionFront {
  Q_OBJECT
 public:
  // Runs FormCreate: the settings are loaded from the working directory.
  TForm1();
  ~TForm1() override;

  // The windows created after this one, which it shows.
  void SetDialogs(TFormAbout* about, TFormInfo* info, TFormAudio* audio, TFormEXTM3U* extm3u);

  // The options the dialogs edit and the next search or run takes.
  Options& Values() { return session_.Values(); }
  // What the window has been handed of the search's finds: all of them once it ended.
  const TFileList& FoundFiles() const { return session_.Found(); }
  // A search or a run is going on the worker thread.
  bool Busy() const { return session_.Busy(); }
  bool Searching() const { return session_.Job() == TJobKind::jkSearch; }
  // The last search was stopped before its end.
  bool SearchHalted() const { return session_.SearchHalted(); }
  // The folder of the last search that ended; empty before the first.
  const std::string& ScanRoot() const { return session_.ScanRoot(); }
  // Asks the search or run going on to stop, as the stop button does.
  void RequestStop();
  // Called on the worker thread at each pause of the search or run going on:
  // for tests, to hold it there.
  void SetWorkerPause(std::function<void(const TStopToken&)> pause) {
    session_.SetWorkerPause(std::move(pause));
  }
  // MusicList: the lines of the last consolidated playlist.
  const TLineList& MusicLines() const { return session_.LastRun().Lines; }
  // The last run's report (files written, tags that could not be read).
  const TRunReport& LastRun() const { return session_.LastRun(); }
  // The error FormCreate raised, shown once the window is on screen.
  const std::string& StartupError() const { return startupError_; }
  // The settings file read at start-up and written at close.
  const std::string& SettingsPath() const { return settingsPath_; }
  // Where the window is and how large; stored at close once moved or resized.
  TWindowPlace WindowPlace() const;

  // Size rule, run on every resize.
  void FormConstrainedResize();

  // TSessionFront, on the window's thread but Deliver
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

  // Controls, as the rules name them.
  TClickLabel* labelBatchStorePlaylists;
  QLabel* labelRemovePath;
  TClickLabel* labelSinglePlaylist;
  TClickLabel* labelConsolidatedPlaylist;
  QPushButton* btnCreateSingle;
  QPushButton* btnCreateAll;
  QPushButton* btnSearchForMusic;
  QFrame* panelBROWSE;
  QLabel* labelBROWSE;
  TFolderTree* ShellTreeView1;
  QFrame* panelMUSIC;
  QLabel* labelMUSIC;
  TFoundFilesView* MP3List;
  TFileNameEdit* editConsolidatedPlaylist;
  TFolderEdit* editSinglePlaylists;
  QRadioButton* radioConsolidatedPlaylist;
  QRadioButton* radioSinglePlaylists;
  QCheckBox* checkboxSinglePlaylists;
  std::array<QLabel*, 3> StatusPanels{};

  QAction* Exit1;
  QAction* DoProperCaseofFilenames1;
  QAction* Cutleft1;
  QAction* RemovePathCompletely1;
  QAction* RelativeToPlaylist1;
  QAction* ReplacePathWith1;
  QAction* ExtendedM3UPlaylists1;
  QAction* ExtendedPLSPLSv21;
  // Asks for the music folder entries are written relative to; a test answers it.
  std::function<QString(QWidget*, const QString&)> AskMusicFolder;
  QAction* XspfPlaylists1;
  QAction* RelativeToMusicFolder1;
  QAction* MergeDiscFolders1;
  QAction* Utf8Names1;
  QAction* OrderByTags1;
  QAction* ClearStalePlaylists1;
  QAction* SelectFormats1;
  QAction* SelectExtendedM3USettings1;
  QAction* AboutSuper1;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Shows what the session's worker thread handed over.
  void customEvent(QEvent* event) override;

 private:
  // Waits for the job going on to end, its events shown: at close.
  void WaitForJob();
  void ShowFolder(const std::string& text);
  // Disables what a job must not meet while it runs; enables it after.
  void ShowBusy(bool busy);
  void CreateControls();
  void CreateMenu();
  void ShowOptionState();
  void ShowStartFolder(const std::string& folder);
  void SetTabOrder();
  // The stored place, when it still lies on a screen.
  bool RestorePlace();
  void SetStatusText(size_t panel, const std::string& text);

  void btnSearchForMusicClick();
  void btnCreateSingleClick();
  void btnCreateAllClick();
  void radioSinglePlaylistsClick();
  void radioConsolidatedPlaylistClick();
  void checkboxSinglePlaylistsClick();
  void labelBatchStorePlaylistsClick();
  void Exit1Click();
  void DoProperCaseofFilenames1Click();
  // The menu's check marks, drawn from the options.
  void ShowMenuMarks();
  // A menu item that stands for one option: the option flips, and the marks follow.
  void ToggleOption(bool Options::*option);
  // A job refused by the session's checks: said in the status bar and a message box.
  void ShowRefusal(const std::string& refusal);
  // After a run: how it ended in the status bar: stopped, or a per-folder
  // run's counts (a consolidated run has said where it stored its playlist).
  void ShowRunCount(TJobKind kind);
  void Cutleft1Click();
  void RemovePathCompletely1Click();
  void RelativeToPlaylist1Click();
  void RelativeToMusicFolder1Click();
  void SwitchPathMode(TPathMode mode);
  void ExtendedM3UPlaylists1Click();
  void ExtendedPLSPLSv21Click();
  void SelectFormats1Click();
  void SelectExtendedM3USettings1Click();
  void AboutSuper1Click();
  void SwitchExtendedMode(TExtendedMode mode);
  // After a run: the files it wrote without their tag, and what it left out.
  void ShowRunNotice();

  std::string settingsPath_;
  std::string startupError_;
  bool properCaseSkipped_ = false;       // by the last search
  std::vector<std::string> unreadable_;  // the folders the last search could not read, and why
  TRunBars runBars_;                     // the progress window's bars, from the run's events
  bool shownOnce_ = false;
  std::optional<TWindowPlace> storedPlace_;  // from the settings file
  bool activatedOnce_ = false;  // the platform's own placing comes before the first activation
  bool placeChanged_ = false;   // moved or resized by the user
  QSize firstSize_;
  // The controls below the tree and the list, with their top at the first size.
  std::vector<std::pair<QWidget*, int>> lowerControls_;

  TFormAbout* formAbout_ = nullptr;
  TFormInfo* formInfo_ = nullptr;
  TFormAudio* formAudio_ = nullptr;
  TFormEXTM3U* formExtM3U_ = nullptr;
  // Last: its worker is stopped and joined while the window is still whole.
  TSession session_{*this};
};

}  // namespace ondrill
