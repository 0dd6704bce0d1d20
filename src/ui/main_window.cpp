#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>

#include "app/lifecycle.h"
#include "platform/directory.h"
#include "platform/error.h"
#include "ui/browse_edits.h"
#include "ui/error_display.h"
#include "ui/event_adapters.h"
#include "ui/folder_tree.h"
#include "ui/form_about.h"
#include "ui/form_audio.h"
#include "ui/form_extm3u.h"
#include "ui/form_info.h"
#include "ui/found_files_view.h"
#include "ui/qt_text.h"
#include "ui/run_notice.h"
#include "ui/ui_style.h"

namespace ondrill {
namespace {

constexpr int kMinWidth = 600;
constexpr int kHeight = 525;
constexpr std::array<int, 3> kPanelWidths = {150, 200, 200};  // the last one at least
constexpr size_t kMessagePanel = 2;

TClickLabel* MakeClickLabel(const char* name, const char* text, QWidget* parent) {
  auto* label = new TClickLabel(text, parent);
  label->setObjectName(name);
  return label;
}

QPushButton* MakeButton(const char* name, const char* caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

QFrame* MakePanel(const char* name, QWidget* parent) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(name);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  return panel;
}

QLabel* MakeHeading(const char* name, const char* text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  QFont font("Arial", 8);
  font.setBold(true);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, Qt::black);
  label->setPalette(palette);
  return label;
}

}  // namespace

TForm1::TForm1() : search_(state_, mp3List_, musicList_, *this) {
  setObjectName("Form1");
  setWindowTitle("Ondrill");
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFont(DialogFont());
  CreateMenu();
  CreateControls();
  resize(kMinWidth, kHeight);
  FormConstrainedResize();

  const QString workingDir = ToQString(GetCurrentDir());
  try {
    FormCreate(state_, *this);
  } catch (const std::exception& error) {
    // Start-up goes on with the settings loaded; the error is shown once the window is up.
    startupError_ = error.what();
  }
  editSinglePlaylists->SetInitialFolder(workingDir);
  ShowOptionState();
}

TForm1::~TForm1() = default;

void TForm1::SetDialogs(TFormAbout* about, TFormInfo* info, TFormAudio* audio,
                        TFormEXTM3U* extm3u) {
  formAbout_ = about;
  formInfo_ = info;
  formAudio_ = audio;
  formExtM3U_ = extm3u;
}

void TForm1::CreateMenu() {
  auto action = [this](QMenu* menu, const char* name, const char* caption) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    return item;
  };
  QMenu* file = menuBar()->addMenu("&File");
  file->setObjectName("File1");
  Exit1 = action(file, "Exit1", "E&xit");

  QMenu* options = menuBar()->addMenu("&Options");
  options->setObjectName("Options1");
  QMenu* manipulation = options->addMenu("File Manipulation");
  manipulation->setObjectName("FileManipulation1");
  DoProperCaseofFilenames1 =
      action(manipulation, "DoProperCaseofFilenames1", "&Do Proper Case of Filenames on Search");
  Cutleft1 = action(manipulation, "Cutleft1", "&Cut Drive Letter");
  RemovePathCompletely1 = action(manipulation, "RemovePathCompletely1", "Remove Path Completely");
  ReplacePathWith1 = action(manipulation, "ReplacePathWith1", "Replace Path With...");
  ReplacePathWith1->setVisible(false);
  ExtendedM3UPlaylists1 =
      action(options, "ExtendedM3UPlaylists1", "Extended M3U Playlists (MP3+OGG Only)");
  ExtendedPLSPLSv21 = action(options, "ExtendedPLSPLSv21", "Extended PLS, ver 2  (MP3+OGG Only)");
  ExtendedPLSPLSv21->setVisible(false);
  options->addSeparator()->setObjectName("N1");
  SelectFormats1 = action(options, "SelectFormats1", "&Select Audio Formats to Search");
  SelectFormats1->setShortcut(Qt::Key_F6);
  SelectExtendedM3USettings1 =
      action(options, "SelectExtendedM3USettings1", "Select Extended M3U Fields");
  SelectExtendedM3USettings1->setShortcut(Qt::Key_F7);

  QMenu* help = menuBar()->addMenu("&Help");
  help->setObjectName("Help1");
  AboutSuper1 = action(help, "AboutSuper1", "&About Ondrill");

  for (QAction* item : {DoProperCaseofFilenames1, Cutleft1, RemovePathCompletely1,
                        ExtendedM3UPlaylists1, ExtendedPLSPLSv21}) {
    item->setCheckable(true);
  }
  OnMenuClick(Exit1, this, [this] { Exit1Click(); });
  OnMenuClick(DoProperCaseofFilenames1, this, [this] { DoProperCaseofFilenames1Click(); });
  OnMenuClick(Cutleft1, this, [this] { Cutleft1Click(); });
  OnMenuClick(RemovePathCompletely1, this, [this] { RemovePathCompletely1Click(); });
  OnMenuClick(ExtendedM3UPlaylists1, this, [this] { ExtendedM3UPlaylists1Click(); });
  OnMenuClick(ExtendedPLSPLSv21, this, [this] { ExtendedPLSPLSv21Click(); });
  OnMenuClick(SelectFormats1, this, [this] { SelectFormats1Click(); });
  OnMenuClick(SelectExtendedM3USettings1, this, [this] { SelectExtendedM3USettings1Click(); });
  OnMenuClick(AboutSuper1, this, [this] { AboutSuper1Click(); });
}

void TForm1::CreateControls() {
  auto* client = new QWidget(this);
  client->setObjectName("client");
  setCentralWidget(client);

  labelBatchStorePlaylists = MakeClickLabel(
      "labelBatchStorePlaylists", "Store all created playlists in specific directory", client);
  Place(labelBatchStorePlaylists, 45, 265, 209, 13);
  labelRemovePath = new QLabel("Note: Full Path Will Be Removed In Playlist", client);
  labelRemovePath->setObjectName("labelRemovePath");
  Place(labelRemovePath, 300, 243, 202, 13);
  labelRemovePath->hide();
  labelSinglePlaylist = MakeClickLabel("labelSinglePlaylist", "Single Playlists", client);
  Place(labelSinglePlaylist, 26, 247, 69, 13);
  labelConsolidatedPlaylist =
      MakeClickLabel("labelConsolidatedPlaylist", "Consolidated Playlist", client);
  Place(labelConsolidatedPlaylist, 26, 316, 96, 13);

  btnCreateSingle = MakeButton("btnCreateSingle", "Create Single Playlist", client);
  Place(btnCreateSingle, 439, 280, 145, 33);
  btnCreateSingle->hide();
  btnCreateSingle->setEnabled(false);
  btnCreateAll = MakeButton("btnCreateAll", "Create All Playlists", client);
  Place(btnCreateAll, 439, 280, 145, 33);
  btnCreateAll->hide();
  btnCreateAll->setEnabled(false);
  btnSearchForMusic = MakeButton("btnSearchForMusic", "&Begin Searching", client);
  Place(btnSearchForMusic, 29, 376, 185, 57);

  panelBROWSE = MakePanel("panelBROWSE", client);
  labelBROWSE =
      MakeHeading("labelBROWSE", "Select Directory To Begin Scan For Audio Files", panelBROWSE);
  Place(labelBROWSE, 6, 3, 252, 14);
  ShellTreeView1 = new TFolderTree(panelBROWSE);
  ShellTreeView1->setObjectName("ShellTreeView1");

  panelMUSIC = MakePanel("panelMUSIC", client);
  labelMUSIC = MakeHeading("labelMUSIC", "Music Found", panelMUSIC);
  Place(labelMUSIC, 5, 4, 70, 14);
  MP3List = new TFoundFilesView(mp3List_, panelMUSIC);
  MP3List->setObjectName("MP3List");

  editConsolidatedPlaylist = new TFileNameEdit(client);
  editConsolidatedPlaylist->setObjectName("editConsolidatedPlaylist");
  Place(editConsolidatedPlaylist, 29, 344, 260, 21);
  editConsolidatedPlaylist->hide();
  editSinglePlaylists = new TFolderEdit(client);
  editSinglePlaylists->setObjectName("editSinglePlaylists");
  Place(editSinglePlaylists, 29, 288, 260, 21);
  editSinglePlaylists->hide();

  radioConsolidatedPlaylist = new QRadioButton(client);
  radioConsolidatedPlaylist->setObjectName("radioConsolidatedPlaylist");
  radioConsolidatedPlaylist->setAccessibleName("Consolidated Playlist");
  Place(radioConsolidatedPlaylist, 8, 317, 17, 13);

  for (size_t i = 0; i < StatusPanels.size(); ++i) {
    auto* panel = new QLabel(statusBar());
    panel->setObjectName(QString("StatusPanel%1").arg(i));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    if (i == kMessagePanel) {
      // Messages hold whole paths: this panel takes what the others leave.
      panel->setMinimumWidth(kPanelWidths[i]);
      panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
      statusBar()->addWidget(panel, 1);
    } else {
      panel->setFixedWidth(kPanelWidths[i]);
      statusBar()->addWidget(panel);
    }
    StatusPanels[i] = panel;
  }

  radioSinglePlaylists = new QRadioButton(client);
  radioSinglePlaylists->setObjectName("radioSinglePlaylists");
  radioSinglePlaylists->setAccessibleName("Single Playlists");
  Place(radioSinglePlaylists, 8, 246, 17, 17);
  radioSinglePlaylists->setChecked(true);
  checkboxSinglePlaylists = new QCheckBox(client);
  checkboxSinglePlaylists->setObjectName("checkboxSinglePlaylists");
  checkboxSinglePlaylists->setAccessibleName("Store all created playlists in specific directory");
  Place(checkboxSinglePlaylists, 26, 263, 16, 17);

  OnButtonClick(btnSearchForMusic, [this] { btnSearchForMusicClick(); });
  OnButtonClick(btnCreateSingle, [this] { btnCreateSingleClick(); });
  OnButtonClick(btnCreateAll, [this] { btnCreateAllClick(); });
  OnRadioClick(radioSinglePlaylists, [this] { radioSinglePlaylistsClick(); });
  OnRadioClick(radioConsolidatedPlaylist, [this] { radioConsolidatedPlaylistClick(); });
  OnLabelClick(labelSinglePlaylist, [this] { radioSinglePlaylists->setChecked(true); });
  OnLabelClick(labelConsolidatedPlaylist, [this] { radioConsolidatedPlaylist->setChecked(true); });
  OnCheckBoxClick(checkboxSinglePlaylists, [this] { checkboxSinglePlaylistsClick(); });
  OnLabelClick(labelBatchStorePlaylists, [this] { labelBatchStorePlaylistsClick(); });
  connect(editSinglePlaylists, &TBrowseEdit::textChanged, this,
          [this](const QString& text) { state_.PlaylistDirectory = ToText(text); });
  connect(editConsolidatedPlaylist, &TBrowseEdit::textChanged, this,
          [this](const QString& text) { state_.ConsolidatedFileName = ToText(text); });
}

// Settings loaded into the state reach the controls as if the user had set them.
void TForm1::ShowOptionState() {
  DoProperCaseofFilenames1->setChecked(state_.ProperCase);
  Cutleft1->setChecked(state_.PathMode == TPathMode::pmCut);
  RemovePathCompletely1->setChecked(state_.PathMode == TPathMode::pmRemove);
  ExtendedM3UPlaylists1->setChecked(state_.ExtendedMode == TExtendedMode::emM3u);
  ExtendedPLSPLSv21->setChecked(state_.ExtendedMode == TExtendedMode::emPls);
  const std::string playlistDirectory = state_.PlaylistDirectory;
  editSinglePlaylists->SetText(ToQString(playlistDirectory));
  editConsolidatedPlaylist->SetText(ToQString(state_.ConsolidatedFileName));
  checkboxSinglePlaylists->setChecked(state_.StoreInDirectory);
  if (state_.Consolidated) radioConsolidatedPlaylist->setChecked(true);
}

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  if (const QScreen* screen = this->screen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
  if (!startupError_.empty()) {
    QTimer::singleShot(0, this, [this] { ShowError(this, startupError_); });
  }
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormConstrainedResize();
}

void TForm1::FormConstrainedResize() {
  setMinimumSize(kMinWidth, kHeight);
  setMaximumSize(QWIDGETSIZE_MAX, kHeight);
  const int w = width();
  const int split = std::min(w - 305, 450);
  panelBROWSE->setGeometry(-1, 0, split, 235);
  panelMUSIC->setGeometry(split, -1, w - split - 10, 236);
  // The tree and the list are docked to the bottom of their panels.
  ShellTreeView1->setGeometry(2, panelBROWSE->height() - 2 - 217, panelBROWSE->width() - 4, 217);
  MP3List->setGeometry(2, panelMUSIC->height() - 2 - 217, panelMUSIC->width() - 4, 217);
  MP3List->SetScrollExtent(panelMUSIC->width() + 300);
  const int buttonLeft = w >= 470 ? w - 170 : 295;
  btnCreateSingle->move(buttonLeft, btnCreateSingle->y());
  btnCreateAll->move(buttonLeft, btnCreateAll->y());
}

void TForm1::closeEvent(QCloseEvent* event) {
  // A search must not go on walking the disk behind a closed window.
  if (state_.SearchActive) state_.StopRequested = true;
  state_.SelectedFolder = ShellTreeView1->SelectedPath();
  RunHandler(this, [this] { FormClose(state_); });
  event->accept();
}

// --- TWindowPort

void TForm1::PumpEvents() {
  // Each batch of new rows costs the list a layout of all rows: a long
  // search hands them over a few times a second, not at every pump.
  constexpr qint64 kListSyncMs = 100;
  if (!sinceListSync_.isValid() || sinceListSync_.elapsed() >= kListSyncMs) {
    MP3List->Sync();
    sinceListSync_.start();
  }
  QCoreApplication::processEvents();
}

void TForm1::SetStatusText(int panel, const std::string& text) {
  if (panel < 0 || panel >= static_cast<int>(StatusPanels.size())) return;
  QLabel* label = StatusPanels[static_cast<size_t>(panel)];
  label->setText(ToQString(text));
  // A narrow window still shows the whole message on hovering.
  if (static_cast<size_t>(panel) == kMessagePanel) label->setToolTip(label->text());
}

void TForm1::SetButtonEnabled(TButton button, bool enabled) {
  switch (button) {
    case TButton::btnCreateSingle:
      btnCreateSingle->setEnabled(enabled);
      break;
    case TButton::btnCreateAll:
      btnCreateAll->setEnabled(enabled);
      break;
    case TButton::btnSearch:
      btnSearchForMusic->setEnabled(enabled);
      break;
  }
}

void TForm1::SetButtonVisible(TButton button, bool visible) {
  switch (button) {
    case TButton::btnCreateSingle:
      btnCreateSingle->setVisible(visible);
      break;
    case TButton::btnCreateAll:
      btnCreateAll->setVisible(visible);
      break;
    case TButton::btnSearch:
      btnSearchForMusic->setVisible(visible);
      break;
  }
}

void TForm1::SetSearchCaption(const std::string& caption) {
  btnSearchForMusic->setText(ToQString(caption));
}

void TForm1::SetFolderTreeEnabled(bool enabled) {
  ShellTreeView1->setEnabled(enabled);
}

void TForm1::SetBrowseLabel(const std::string& caption) {
  labelBROWSE->setText(ToQString(caption));
}

void TForm1::SetStartFolder(const std::string& folder) {
  if (ShellTreeView1->SelectPath(folder)) return;
  // Nothing stored, or gone: start at the user's own folder, not at the whole disk.
  ShellTreeView1->SelectPath(QDir::homePath().toStdString());
  if (!folder.empty()) {
    throw OndrillError("The start folder " + folder + " cannot be shown: no such folder");
  }
}

TProgressPort& TForm1::Progress() {
  if (formInfo_ != nullptr) return *formInfo_;
  return noProgress_;
}

// --- Handlers

void TForm1::btnSearchForMusicClick() {
  if (!state_.SearchActive) {
    const std::string folder = ShellTreeView1->SelectedPath();
    if (folder.empty()) {
      // The walk would start at the root of the disk.
      SetStatusText(2, "Message: Select a folder to search");
      return;
    }
    state_.SelectedFolder = folder;
    MP3List->Clear();  // the search empties MP3List before it fills it again
    sinceListSync_.invalidate();
  }
  search_.btnSearchForMusicClick();
  MP3List->Sync();
}

namespace {

// Marks a run as active for as long as it lasts, however it ends.
class TRunGuard {
 public:
  explicit TRunGuard(bool& active) : active_(active) { active_ = true; }
  ~TRunGuard() { active_ = false; }
  TRunGuard(const TRunGuard&) = delete;
  TRunGuard& operator=(const TRunGuard&) = delete;

 private:
  bool& active_;
};

}  // namespace

void TForm1::btnCreateSingleClick() {
  // The run pumps events and blocks nothing, so a second press can arrive meanwhile.
  if (runActive_) return;
  TRunGuard guard(runActive_);
  // The run works on the options and the list as they were at the press: a
  // search started meanwhile changes ScanRoot and refills MP3List.
  OptionState options = state_;
  lastRun_ = {};
  lastRun_ = consolidatedRunner_.btnCreateSingleClick(options, mp3List_, musicList_, *this);
  ShowRunNotice();
}

void TForm1::btnCreateAllClick() {
  if (runActive_ || formInfo_ == nullptr) return;
  if (!TPerFolderRunner::btnCreateAllClick(state_)) return;
  TRunGuard guard(runActive_);
  lastRun_ = {};
  formInfo_->ShowModalRun(
      [this] { lastRun_ = perFolderRunner_.FormActivate(state_, mp3List_, *this); },
      [this] { perFolderRunner_.FormClose(*this); });
  ShowRunNotice();
}

void TForm1::ShowRunNotice() {
  const std::string text = RunNoticeText(lastRun_);
  if (!text.empty()) ShowNotice(this, text);
}

void TForm1::radioSinglePlaylistsClick() {
  state_.Consolidated = false;
  btnCreateSingle->hide();
  btnCreateAll->show();
  labelBatchStorePlaylists->show();
  if (checkboxSinglePlaylists->isChecked()) editSinglePlaylists->show();
  checkboxSinglePlaylists->show();
  editConsolidatedPlaylist->hide();
}

void TForm1::radioConsolidatedPlaylistClick() {
  state_.Consolidated = true;
  editConsolidatedPlaylist->show();
  editSinglePlaylists->hide();
  checkboxSinglePlaylists->hide();
  labelBatchStorePlaylists->hide();
  btnCreateSingle->show();
  btnCreateAll->hide();
}

void TForm1::checkboxSinglePlaylistsClick() {
  state_.StoreInDirectory = checkboxSinglePlaylists->isChecked();
  editSinglePlaylists->setVisible(checkboxSinglePlaylists->isChecked());
}

void TForm1::labelBatchStorePlaylistsClick() {
  checkboxSinglePlaylists->setChecked(!checkboxSinglePlaylists->isChecked());
  editSinglePlaylists->setVisible(checkboxSinglePlaylists->isChecked());
}

void TForm1::Exit1Click() {
  state_.StopRequested = true;
  close();
}

void TForm1::DoProperCaseofFilenames1Click() {
  DoProperCaseofFilenames1->setChecked(!DoProperCaseofFilenames1->isChecked());
  state_.ProperCase = DoProperCaseofFilenames1->isChecked();
}

void TForm1::ShowPathNote() {
  labelRemovePath->setVisible(RemovePathCompletely1->isChecked());
  state_.PathMode = Cutleft1->isChecked()                ? TPathMode::pmCut
                    : RemovePathCompletely1->isChecked() ? TPathMode::pmRemove
                                                         : TPathMode::pmNone;
}

void TForm1::Cutleft1Click() {
  Cutleft1->setChecked(!Cutleft1->isChecked());
  if (Cutleft1->isChecked() && RemovePathCompletely1->isChecked()) {
    RemovePathCompletely1->setChecked(false);
  }
  ShowPathNote();
}

void TForm1::RemovePathCompletely1Click() {
  RemovePathCompletely1->setChecked(!RemovePathCompletely1->isChecked());
  if (RemovePathCompletely1->isChecked() && Cutleft1->isChecked()) Cutleft1->setChecked(false);
  ShowPathNote();
}

// The mode follows the two marks; the default consolidated names follow the mode.
void TForm1::ReadExtendedMode() {
  const TExtendedMode mode = ExtendedM3UPlaylists1->isChecked() ? TExtendedMode::emM3u
                             : ExtendedPLSPLSv21->isChecked()   ? TExtendedMode::emPls
                                                                : TExtendedMode::emNone;
  SetExtendedMode(state_, mode);
  const QString name = ToQString(state_.ConsolidatedFileName);
  if (editConsolidatedPlaylist->Text() != name) editConsolidatedPlaylist->SetText(name);
}

void TForm1::ExtendedM3UPlaylists1Click() {
  ExtendedM3UPlaylists1->setChecked(!ExtendedM3UPlaylists1->isChecked());
  ExtendedPLSPLSv21->setChecked(false);
  ReadExtendedMode();
}

void TForm1::ExtendedPLSPLSv21Click() {
  ExtendedPLSPLSv21->setChecked(!ExtendedPLSPLSv21->isChecked());
  ExtendedM3UPlaylists1->setChecked(false);
  ReadExtendedMode();
}

void TForm1::SelectFormats1Click() {
  if (formAudio_ != nullptr) formAudio_->exec();
}

void TForm1::SelectExtendedM3USettings1Click() {
  if (formExtM3U_ != nullptr) formExtM3U_->exec();
}

void TForm1::AboutSuper1Click() {
  if (formAbout_ != nullptr) formAbout_->exec();
}

}  // namespace ondrill
