#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <array>
#include <string>

#include "app/found_file.h"
#include "app/option_state.h"
#include "app/window_port.h"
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

// The main window. It owns the option state and the lists, and is the port
// through which the search and the runs reach the windows.
class TForm1 : public QMainWindow, public TWindowPort {
  Q_OBJECT
 public:
  // Runs FormCreate: the settings are loaded from the working directory.
  TForm1();
  ~TForm1() override;

  // The windows created after this one, which it shows.
  void SetDialogs(TFormAbout* about, TFormInfo* info, TFormAudio* audio, TFormEXTM3U* extm3u);

  OptionState& State() { return state_; }
  const TFileList& FoundFiles() const { return mp3List_; }
  const TLineList& MusicLines() const { return musicList_; }
  // The last run's report (files written, tags that could not be read).
  const TRunReport& LastRun() const { return lastRun_; }
  // The error FormCreate raised, shown once the window is on screen.
  const std::string& StartupError() const { return startupError_; }

  // Size rule, run on every resize.
  void FormConstrainedResize();

  // TWindowPort
  void PumpEvents() override;
  void SetStatusText(int panel, const std::string& text) override;
  void SetButtonEnabled(TButton button, bool enabled) override;
  void SetButtonVisible(TButton button, bool visible) override;
  void SetSearchCaption(const std::string& caption) override;
  void SetFolderTreeEnabled(bool enabled) override;
  void SetBrowseLabel(const std::string& caption) override;
  void SetStartFolder(const std::string& folder) override;
  TProgressPort& Progress() override;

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
  QAction* ReplacePathWith1;
  QAction* ExtendedM3UPlaylists1;
  QAction* ExtendedPLSPLSv21;
  QAction* SelectFormats1;
  QAction* SelectExtendedM3USettings1;
  QAction* AboutSuper1;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateControls();
  void CreateMenu();
  void ShowOptionState();

  void btnSearchForMusicClick();
  void btnCreateSingleClick();
  void btnCreateAllClick();
  void radioSinglePlaylistsClick();
  void radioConsolidatedPlaylistClick();
  void checkboxSinglePlaylistsClick();
  void labelBatchStorePlaylistsClick();
  void Exit1Click();
  void DoProperCaseofFilenames1Click();
  void Cutleft1Click();
  void RemovePathCompletely1Click();
  void ExtendedM3UPlaylists1Click();
  void ExtendedPLSPLSv21Click();
  void SelectFormats1Click();
  void SelectExtendedM3USettings1Click();
  void AboutSuper1Click();
  void ShowPathNote();
  void ReadExtendedMode();
  // After a run: the files it wrote without their tag, and what it left out.
  void ShowRunNotice();

  OptionState state_;
  TFileList mp3List_;    // MP3List
  TLineList musicList_;  // MusicList
  TMusicSearch search_;
  TSilentProgress noProgress_;
  std::string startupError_;
  TConsolidatedRunner consolidatedRunner_;
  TPerFolderRunner perFolderRunner_;
  bool runActive_ = false;  // one playlist run at a time
  TRunReport lastRun_;
  bool shownOnce_ = false;
  QElapsedTimer sinceListSync_;

  TFormAbout* formAbout_ = nullptr;
  TFormInfo* formInfo_ = nullptr;
  TFormAudio* formAudio_ = nullptr;
  TFormEXTM3U* formExtM3U_ = nullptr;
};

}  // namespace ondrill
