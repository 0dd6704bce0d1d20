#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/engine_events.h"
#include "app/found_file.h"
#include "app/options.h"
#include "app/settings.h"
#include "playlist/playlist_runs.h"
#include "search/folder_scan.h"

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

// The main window. It owns the options and the search, and shows what the
// search and the runs report.
class TForm1 : public QMainWindow, public TEngineEvents {
  Q_OBJECT
 public:
  // Runs FormCreate: the settings are loaded from the working directory.
  TForm1();
  ~TForm1() override;

  // The windows created after this one, which it shows.
  void SetDialogs(TFormAbout* about, TFormInfo* info, TFormAudio* audio, TFormEXTM3U* extm3u);

  // The options the dialogs edit and the next search or run takes.
  Options& Values() { return options_; }
  const TMusicSearch& Search() const { return search_; }
  const TFileList& FoundFiles() const { return search_.Found(); }
  // MusicList: the lines of the last consolidated playlist.
  const TLineList& MusicLines() const { return lastRun_.Lines; }
  // The last run's report (files written, tags that could not be read).
  const TRunReport& LastRun() const { return lastRun_; }
  // The error FormCreate raised, shown once the window is on screen.
  const std::string& StartupError() const { return startupError_; }
  // The settings file read at start-up and written at close.
  const std::string& SettingsPath() const { return settingsPath_; }
  // Where the window is and how large; stored at close once moved or resized.
  TWindowPlace WindowPlace() const;

  // Size rule, run on every resize.
  void FormConstrainedResize();

  // TEngineEvents
  void Idle() override;
  void SearchStarted() override;
  void FolderEntered(const std::string& folder) override;
  void FilesFound(int32_t count) override;
  void ProperCaseSkipped() override;
  void SearchEnded(int32_t found, bool halted) override;
  void SearchFailed(int32_t found, const std::string& message) override;
  void RunProgress(TRunPhase phase, int done, int total, const std::string& folder) override;
  void PlaylistWritten(const std::string& name) override;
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

 private:
  void CreateControls();
  void CreateMenu();
  void ShowOptionState();
  void ShowStartFolder(const std::string& folder);
  void SetTabOrder();
  // The stored place, when it still lies on a screen.
  bool RestorePlace();
  void SetStatusText(size_t panel, const std::string& text);
  void ShowCount();

  void btnSearchForMusicClick();
  void btnCreateSingleClick();
  void btnCreateAllClick();
  void radioSinglePlaylistsClick();
  void radioConsolidatedPlaylistClick();
  void checkboxSinglePlaylistsClick();
  void labelBatchStorePlaylistsClick();
  void Exit1Click();
  void DoProperCaseofFilenames1Click();
  // A menu item that stands for one option: its check mark and the option flip together.
  void ToggleOption(QAction* item, bool Options::*option);
  // How the runs started now go about their work: the track cache, and no
  // clearing after a halted search, which missed folders rather than lost them.
  TRunSettings RunSettingsNow(Options& options) const;
  // After a run: the count of playlists left as they were, when there are any.
  void ShowRunCount();
  void Cutleft1Click();
  void RemovePathCompletely1Click();
  void RelativeToPlaylist1Click();
  // Of the path items at most one is checked: checking one unchecks the others.
  void CheckOnlyPathItem(QAction* item);
  void ExtendedM3UPlaylists1Click();
  void ExtendedPLSPLSv21Click();
  void SelectFormats1Click();
  void SelectExtendedM3USettings1Click();
  void AboutSuper1Click();
  void ShowPathNote();
  void ReadExtendedMode();
  // After a run: the files it wrote without their tag, and what it left out.
  void ShowRunNotice();

  Options options_;
  std::string settingsPath_;
  TMusicSearch search_;  // MP3List is its list of found files
  std::string startupError_;
  bool properCaseSkipped_ = false;          // by the last search
  std::optional<int32_t> shownCount_;       // a count not yet on the status bar
  std::optional<std::string> shownFolder_;  // a searched folder not yet on it
  enum class TRun { rnNone, rnConsolidated, rnPerFolder };
  TRun run_ = TRun::rnNone;  // one playlist run at a time
  int folderBarMax_ = 1;     // the folder bar keeps its maximum when a run has no entries
  TRunReport lastRun_;
  bool shownOnce_ = false;
  std::optional<TWindowPlace> storedPlace_;  // from the settings file
  bool activatedOnce_ = false;  // the platform's own placing comes before the first activation
  bool placeChanged_ = false;   // moved or resized by the user
  QSize firstSize_;
  // The controls below the tree and the list, with their top at the first size.
  std::vector<std::pair<QWidget*, int>> lowerControls_;
  QElapsedTimer sinceListSync_;
  QElapsedTimer sincePause_;  // since the window last handled its events

  TFormAbout* formAbout_ = nullptr;
  TFormInfo* formInfo_ = nullptr;
  TFormAudio* formAudio_ = nullptr;
  TFormEXTM3U* formExtM3U_ = nullptr;
};

}  // namespace ondrill
