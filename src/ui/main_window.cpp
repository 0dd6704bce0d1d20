#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "app/lifecycle.h"
#include "cache/track_cache.h"
#include "platform/directory.h"
#include "platform/error.h"
#include "tags/taglib_tags.h"
#include "ui/browse_edits.h"
#include "ui/elided_label.h"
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
constexpr int kHeight = 525;  // also the least height; the tree and the list take the rest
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
  button->setFocusPolicy(Qt::StrongFocus);
  button->setAutoDefault(false);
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

TForm1::TForm1() {
  setObjectName("Form1");
  setWindowTitle("Ondrill");
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  setFont(DialogFont());
  CreateMenu();
  CreateControls();
  resize(kMinWidth, kHeight);
  FormConstrainedResize();

  TStartUp start = StartUp();
  options_ = std::move(start.Values);
  settingsPath_ = start.SettingsPath;
  // Start-up goes on with the settings loaded; an error is shown once the window is up.
  startupError_ = start.WorkingDirError;
  ShowStartFolder(start.StartFolder);
  editSinglePlaylists->SetInitialFolder(ToQString(start.WorkingDir));
  ShowOptionState();
  storedPlace_ = start.Window;
  if (storedPlace_ && !RestorePlace()) storedPlace_.reset();
  firstSize_ = size();
}

bool TForm1::RestorePlace() {
  const TWindowPlace& place = *storedPlace_;
  // A screen unplugged since, or a smaller one: the window starts as it did at first.
  const QRect wanted(place.Left, place.Top, std::max(place.Width, kMinWidth),
                     std::max(place.Height, kHeight));
  const QScreen* screen =
      QGuiApplication::screenAt(wanted.topLeft() + QPoint(wanted.width() / 2, 8));
  if (screen == nullptr) return false;
  const QRect room = screen->availableGeometry();
  resize(std::min(wanted.width(), std::max(room.width(), kMinWidth)),
         std::min(wanted.height(), std::max(room.height(), kHeight)));
  move(wanted.topLeft());
  if (place.Maximized) setWindowState(windowState() | Qt::WindowMaximized);
  return true;
}

TWindowPlace TForm1::WindowPlace() const {
  // A maximized window keeps the place it goes back to.
  const QRect normal = isMaximized() ? normalGeometry() : QRect(pos(), size());
  return {normal.x(), normal.y(), normal.width(), normal.height(), isMaximized()};
}

void TForm1::ShowStartFolder(const std::string& folder) {
  if (ShellTreeView1->SelectPath(folder)) return;
  // Nothing stored, or gone: start at the user's own folder, not at the whole disk.
  ShellTreeView1->SelectPath(QDir::homePath().toStdString());
  if (!folder.empty() && startupError_.empty()) {
    startupError_ = "The start folder " + folder + " cannot be shown: no such folder";
  }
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
#ifdef _WIN32
  Cutleft1 = action(manipulation, "Cutleft1", "&Cut Drive Letter");
#else
  // A Linux path has no drive letter: the medium's own root takes its place.
  Cutleft1 = action(manipulation, "Cutleft1", "&Cut Mount Point");
#endif
  RemovePathCompletely1 = action(manipulation, "RemovePathCompletely1", "Remove Path Completely");
  RelativeToPlaylist1 = action(manipulation, "RelativeToPlaylist1", "&Relative To Playlist");
  ReplacePathWith1 = action(manipulation, "ReplacePathWith1", "Replace Path With...");
  ReplacePathWith1->setVisible(false);
  // Without TagLib only MP3 and Ogg files give their titles and play times.
  const bool allTitles = HaveTagLib();
  ExtendedM3UPlaylists1 =
      action(options, "ExtendedM3UPlaylists1",
             allTitles ? "Extended M3U Playlists" : "Extended M3U Playlists (MP3+OGG Only)");
  // The PLS form works fully: offered here as on the command line.
  ExtendedPLSPLSv21 =
      action(options, "ExtendedPLSPLSv21",
             allTitles ? "Extended PLS, ver 2" : "Extended PLS, ver 2  (MP3+OGG Only)");
  Utf8Names1 = action(options, "Utf8Names1", "&UTF-8 Names (.m3u8)");
  OrderByTags1 = action(options, "OrderByTags1", "&Order Folders by Disc and Track");
  ClearStalePlaylists1 =
      action(options, "ClearStalePlaylists1", "&Clear Stale Playlists Ondrill Wrote");
  options->addSeparator()->setObjectName("N1");
  SelectFormats1 = action(options, "SelectFormats1", "&Select Audio Formats to Search");
  SelectFormats1->setShortcut(Qt::Key_F6);
  SelectExtendedM3USettings1 =
      action(options, "SelectExtendedM3USettings1", "Select Extended M3U Fields");
  SelectExtendedM3USettings1->setShortcut(Qt::Key_F7);

  QMenu* help = menuBar()->addMenu("&Help");
  help->setObjectName("Help1");
  AboutSuper1 = action(help, "AboutSuper1", "&About Ondrill");

  for (QAction* item :
       {DoProperCaseofFilenames1, Cutleft1, RemovePathCompletely1, RelativeToPlaylist1,
        ExtendedM3UPlaylists1, ExtendedPLSPLSv21, Utf8Names1, OrderByTags1, ClearStalePlaylists1}) {
    item->setCheckable(true);
  }
  OnMenuClick(Exit1, this, [this] { Exit1Click(); });
  OnMenuClick(DoProperCaseofFilenames1, this, [this] { DoProperCaseofFilenames1Click(); });
  OnMenuClick(Cutleft1, this, [this] { Cutleft1Click(); });
  OnMenuClick(RemovePathCompletely1, this, [this] { RemovePathCompletely1Click(); });
  OnMenuClick(RelativeToPlaylist1, this, [this] { RelativeToPlaylist1Click(); });
  OnMenuClick(Utf8Names1, this, [this] { ToggleOption(Utf8Names1, &Options::Utf8Names); });
  OnMenuClick(OrderByTags1, this, [this] { ToggleOption(OrderByTags1, &Options::OrderByTags); });
  OnMenuClick(ClearStalePlaylists1, this,
              [this] { ToggleOption(ClearStalePlaylists1, &Options::Prune); });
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

  btnCreateSingle = MakeButton("btnCreateSingle", "&Create Single Playlist", client);
  Place(btnCreateSingle, 439, 280, 145, 33);
  btnCreateSingle->hide();
  btnCreateSingle->setEnabled(false);
  btnCreateAll = MakeButton("btnCreateAll", "Create &All Playlists", client);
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
  MP3List = new TFoundFilesView(search_.Found(), panelMUSIC);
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
    QLabel* panel = i == kMessagePanel ? new TElidedLabel(statusBar()) : new QLabel(statusBar());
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
          [this](const QString& text) { options_.PlaylistDirectory = ToText(text); });
  connect(editConsolidatedPlaylist, &TBrowseEdit::textChanged, this,
          [this](const QString& text) { options_.ConsolidatedFileName = ToText(text); });
  editConsolidatedPlaylist->SetMusicFolder(
      [this] { return ToQString(ShellTreeView1->SelectedPath()); });
  connect(ShellTreeView1, &TFolderTree::RenameRefused, this,
          [this](const QString& message) { ShowError(this, ToText(message)); });

  // The browse buttons' keys, beside the buttons' own: Alt+B/S search, Alt+A and
  // Alt+C create, Alt+F, Alt+O and Alt+H the menus.
  struct Browse {
    TBrowseEdit* edit;
    const char* name;
    const char* tip;
    QKeySequence key;
  };
  for (const Browse& browse : {
           Browse{editSinglePlaylists, "Choose the directory",
                  "Choose the directory for the playlists (Alt+D)", QKeySequence("Alt+D")},
           Browse{editConsolidatedPlaylist, "Choose the playlist file",
                  "Choose where to save the playlist (Alt+N)", QKeySequence("Alt+N")},
       }) {
    browse.edit->BrowseButton()->setShortcut(browse.key);
    browse.edit->BrowseButton()->setAccessibleName(browse.name);
    browse.edit->BrowseButton()->setToolTip(browse.tip);
  }

  // Everything below the tree and the list moves down as the window grows.
  for (QObject* child : client->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget != nullptr && widget != panelBROWSE && widget != panelMUSIC) {
      lowerControls_.emplace_back(widget, widget->y());
    }
  }
  SetTabOrder();
}

void TForm1::SetTabOrder() {
  // The tree and the list, the per-folder choice, the consolidated one, then the
  // commands; hidden controls are passed over. Of the two radios Tab stops at
  // the checked one (the arrows move between them): a radio checked through
  // its label would otherwise leave the stop on the one focused last.
  for (QRadioButton* radio : {radioSinglePlaylists, radioConsolidatedPlaylist}) {
    radio->setFocusPolicy(radio->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
  }
  const std::vector<QWidget*> order = {ShellTreeView1,
                                       MP3List,
                                       radioSinglePlaylists,
                                       checkboxSinglePlaylists,
                                       editSinglePlaylists->Edit(),
                                       editSinglePlaylists->BrowseButton(),
                                       radioConsolidatedPlaylist,
                                       editConsolidatedPlaylist->Edit(),
                                       editConsolidatedPlaylist->BrowseButton(),
                                       btnSearchForMusic,
                                       btnCreateAll,
                                       btnCreateSingle};
  for (size_t i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
}

// Settings loaded into the options reach the controls as if the user had set them.
void TForm1::ShowOptionState() {
  const Options loaded = options_;  // the controls' handlers write back as they change
  DoProperCaseofFilenames1->setChecked(loaded.ProperCase);
  Cutleft1->setChecked(loaded.PathMode == TPathMode::pmCut);
  RemovePathCompletely1->setChecked(loaded.PathMode == TPathMode::pmRemove);
  RelativeToPlaylist1->setChecked(loaded.PathMode == TPathMode::pmRelative);
  Utf8Names1->setChecked(loaded.Utf8Names);
  OrderByTags1->setChecked(loaded.OrderByTags);
  ClearStalePlaylists1->setChecked(loaded.Prune);
  ExtendedM3UPlaylists1->setChecked(loaded.ExtendedMode == TExtendedMode::emM3u);
  ExtendedPLSPLSv21->setChecked(loaded.ExtendedMode == TExtendedMode::emPls);
  editSinglePlaylists->SetText(ToQString(loaded.PlaylistDirectory));
  editConsolidatedPlaylist->SetText(ToQString(loaded.ConsolidatedFileName));
  checkboxSinglePlaylists->setChecked(loaded.StoreInDirectory);
  if (loaded.Consolidated) radioConsolidatedPlaylist->setChecked(true);
}

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  const QScreen* screen = this->screen();
  if (!storedPlace_ && screen != nullptr) {
    move(screen->availableGeometry().center() - rect().center());
  }
  if (!startupError_.empty()) {
    QTimer::singleShot(0, this, [this] { ShowError(this, startupError_); });
  }
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormConstrainedResize();
  if (activatedOnce_ && size() != firstSize_) placeChanged_ = true;
}

void TForm1::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  // Before the first activation the moves are the platform's placing, not the user's.
  if (activatedOnce_) placeChanged_ = true;
}

void TForm1::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) activatedOnce_ = true;
  if (event->type() == QEvent::WindowStateChange && activatedOnce_) placeChanged_ = true;
}

void TForm1::FormConstrainedResize() {
  setMinimumSize(kMinWidth, kHeight);
  const int w = width();
  const int extra = std::max(height() - kHeight, 0);
  const int split = std::min(w - 305, 450);
  panelBROWSE->setGeometry(-1, 0, split, 235 + extra);
  panelMUSIC->setGeometry(split, -1, w - split - 10, 236 + extra);
  // The tree and the list are docked to the bottom of their panels.
  const int listHeight = 217 + extra;
  ShellTreeView1->setGeometry(2, panelBROWSE->height() - 2 - listHeight, panelBROWSE->width() - 4,
                              listHeight);
  MP3List->setGeometry(2, panelMUSIC->height() - 2 - listHeight, panelMUSIC->width() - 4,
                       listHeight);
  MP3List->SetScrollExtent(panelMUSIC->width() + 300);
  for (const auto& [control, top] : lowerControls_) control->move(control->x(), top + extra);
  const int buttonLeft = w >= 470 ? w - 170 : 295;
  btnCreateSingle->move(buttonLeft, btnCreateSingle->y());
  btnCreateAll->move(buttonLeft, btnCreateAll->y());
}

void TForm1::closeEvent(QCloseEvent* event) {
  // A search must not go on walking the disk behind a closed window.
  if (search_.Active()) search_.RequestStop();
  const std::string selected = ShellTreeView1->SelectedPath();
  // A place once stored is kept up to date; a window never moved or resized stores none.
  std::optional<TWindowPlace> place;
  if (placeChanged_ || storedPlace_) place = WindowPlace();
  RunHandler(this,
             [this, &selected, &place] { ShutDown(options_, selected, settingsPath_, place); });
  event->accept();
}

// --- What the engine reports

void TForm1::SetStatusText(size_t panel, const std::string& text) {
  QLabel* label = StatusPanels.at(panel);
  label->setText(ToQString(text));
  // A narrow window still shows the whole message on hovering.
  if (panel == kMessagePanel) label->setToolTip(label->text());
}

void TForm1::Idle() {
  // The window handles its events, and paints what changed, every few
  // milliseconds rather than at each of thousands of pauses a second:
  // painting the status bar at every folder cost more than the walk.
  constexpr qint64 kPauseMs = 10;
  if (sincePause_.isValid() && sincePause_.elapsed() < kPauseMs) return;
  ShowCount();
  if (shownFolder_) {
    SetStatusText(2, *shownFolder_);
    shownFolder_.reset();
  }
  // Each batch of new rows costs the list a layout of all rows: a long
  // search hands them over a few times a second, not at every pause.
  constexpr qint64 kListSyncMs = 100;
  if (!sinceListSync_.isValid() || sinceListSync_.elapsed() >= kListSyncMs) {
    MP3List->Sync();
    sinceListSync_.start();
  }
  QCoreApplication::processEvents();
  sincePause_.start();
}

void TForm1::SearchStarted() {
  btnSearchForMusic->setText("&Stop Searching");
  btnCreateSingle->setEnabled(false);
  btnCreateAll->setEnabled(false);
  ShellTreeView1->setEnabled(false);
  properCaseSkipped_ = false;
}

void TForm1::FolderEntered(const std::string& folder) {
  shownFolder_ = "Message: Searching " + folder + "...";
}

void TForm1::FilesFound(int32_t count) {
  // Shown at the next pause, when the window can paint it: a label's text set
  // for each of 100,000 files costs more than the walk itself.
  shownCount_ = count;
}

void TForm1::ShowCount() {
  if (!shownCount_) return;
  SetStatusText(0, "Total  Found: " + std::to_string(*shownCount_));
  shownCount_.reset();
}

void TForm1::ProperCaseSkipped() {
  properCaseSkipped_ = true;
}

void TForm1::SearchEnded(int32_t found, bool halted) {
  // A stopped search keeps what it found: the count, the list and the runs all show those.
  shownCount_ = found;
  ShowCount();
  MP3List->Sync();
  shownFolder_.reset();  // the message below replaces it
  ShellTreeView1->setEnabled(true);
  btnSearchForMusic->setText("&Begin Searching");
  btnCreateSingle->setEnabled(found != 0);
  btnCreateAll->setEnabled(found != 0);
  std::string message = "Message: No Files Found";
  if (found != 0) {
    btnCreateAll->setVisible(!options_.Consolidated);
    btnCreateSingle->setVisible(options_.Consolidated);
    labelBROWSE->setText("File Listing");
    message = "Message: Finished Search";
  }
  if (halted) message = "Halted By User";
  if (properCaseSkipped_) message += " - Proper Case skipped where names are case-sensitive";
  SetStatusText(2, message);
}

void TForm1::SearchFailed(int32_t found, const std::string& message) {
  SearchEnded(found, /*halted=*/false);
  SetStatusText(2, "Message: " + message);
  ShowError(this, message);
}

void TForm1::RunProgress(TRunPhase phase, int done, int total, const std::string& folder) {
  if (run_ != TRun::rnPerFolder || formInfo_ == nullptr) return;
  if (phase == TRunPhase::rpFolders) {
    folderBarMax_ = total + 19;
    formInfo_->SetFolderBar(folderBarMax_, done + 20);
    return;
  }
  formInfo_->SetListBar(folderBarMax_, done);
  if (done == 0) {
    formInfo_->SetListBarVisible(true);
  } else {
    formInfo_->SetDisplayText("Creating " + folder);
  }
}

void TForm1::PlaylistWritten(const std::string& name) {
  if (run_ == TRun::rnConsolidated) SetStatusText(2, "Playlist stored in " + name);
}

void TForm1::RunFailed(const std::string& message) {
  // Not the last run's "Playlist stored in": this one wrote nothing more.
  SetStatusText(kMessagePanel, "Message: " + message);
  QWidget* over = run_ == TRun::rnPerFolder && formInfo_ != nullptr
                      ? static_cast<QWidget*>(formInfo_)
                      : static_cast<QWidget*>(this);
  ShowError(over, message);
}

// --- Handlers

void TForm1::btnSearchForMusicClick() {
  const std::string folder = search_.Active() ? std::string() : ShellTreeView1->SelectedPath();
  if (!search_.Active() && folder.empty()) {
    // The walk would start at the root of the disk: refused, and nothing else changes.
    SetStatusText(2, "Message: Select a folder to search");
    return;
  }
  lastRun_.Lines.clear();
  SetStatusText(0, "Total  Found:");
  shownCount_.reset();
  if (search_.Active()) {
    // A press while the search runs: it stops at the next folder or file.
    search_.RequestStop();
    return;
  }
  MP3List->Clear();  // the search empties the list before it fills it again
  sinceListSync_.invalidate();
  sincePause_.invalidate();
  shownFolder_.reset();
  search_.Run(options_, folder, *this);
  MP3List->Sync();
}

namespace {

// Marks a run as the one running for as long as it lasts, however it ends.
template <typename Run>
class TRunGuard {
 public:
  TRunGuard(Run& running, Run run) : running_(running) { running_ = run; }
  ~TRunGuard() { running_ = Run{}; }
  TRunGuard(const TRunGuard&) = delete;
  TRunGuard& operator=(const TRunGuard&) = delete;

 private:
  Run& running_;
};

}  // namespace

void TForm1::btnCreateSingleClick() {
  // The run pauses for the window and blocks nothing, so a second press can arrive meanwhile.
  if (run_ != TRun::rnNone) return;
  if (!NamesPlaylistFile(editConsolidatedPlaylist->Text())) {
    // An empty name would write a hidden ".m3u" in the searched folder.
    const std::string message = "Type a name for the consolidated playlist";
    SetStatusText(kMessagePanel, "Message: " + message);
    ShowError(this, message);
    return;
  }
  TRunGuard guard(run_, TRun::rnConsolidated);
  sincePause_.invalidate();  // the run's first pause handles the window's events
  // The run takes the options and the list as they are at the press: a search
  // started meanwhile refills the list.
  lastRun_ = {};
  Options options = options_;
  const TRunSettings settings = RunSettingsNow(options);
  const std::string scanRoot = search_.ScanRoot();
  const TStopToken stop;  // the window offers no stop during a run yet
  lastRun_ = RunConsolidated(options, search_.Found(), scanRoot, *this, stop, settings);
  ShowRunCount();
  ShowRunNotice();
}

void TForm1::btnCreateAllClick() {
  if (run_ != TRun::rnNone || formInfo_ == nullptr) return;
  if (!PerFolderRunAllowed(options_, search_.ScanRoot())) {
    const std::string message =
        "Type the directory to store the playlists in, or clear \"Store all created playlists "
        "in specific directory\"";
    SetStatusText(kMessagePanel, "Message: " + message);
    ShowError(this, message);
    return;
  }
  TRunGuard guard(run_, TRun::rnPerFolder);
  sincePause_.invalidate();
  lastRun_ = {};
  Options options = options_;
  const TRunSettings settings = RunSettingsNow(options);
  const std::string scanRoot = search_.ScanRoot();
  const TStopToken stop;  // the window offers no stop during a run yet
  formInfo_->ShowModalRun(
      [this, options, settings, scanRoot, &stop] {
        lastRun_ = RunPerFolder(options, search_.Found(), scanRoot, *this, stop, settings);
        if (lastRun_.Error.empty()) formInfo_->SetListBar(folderBarMax_, folderBarMax_);
        formInfo_->SetOkVisible(true);
      },
      [this] {
        // FormClose: the list bar and OK wait for the next run's end.
        formInfo_->SetListBarVisible(false);
        formInfo_->SetOkVisible(false);
      });
  ShowRunCount();
  ShowRunNotice();
}

TRunSettings TForm1::RunSettingsNow(Options& options) const {
  if (search_.Halted()) options.Prune = false;
  TRunSettings settings;
  if (options.TrackCache) settings.TrackCache = DefaultTrackCachePath();
  return settings;
}

void TForm1::ShowRunCount() {
  const TRunReport& run = lastRun_;
  if (run.Unchanged.empty()) return;
  const size_t written = run.Written.size() - run.Unchanged.size();
  SetStatusText(2, std::to_string(written) + (written == 1 ? " playlist" : " playlists") +
                       " written, " + std::to_string(run.Unchanged.size()) + " unchanged");
}

void TForm1::ShowRunNotice() {
  const std::string text = RunNoticeText(lastRun_);
  if (!text.empty()) ShowNotice(this, text);
}

void TForm1::radioSinglePlaylistsClick() {
  options_.Consolidated = false;
  SetTabOrder();
  btnCreateSingle->hide();
  btnCreateAll->show();
  labelBatchStorePlaylists->show();
  if (checkboxSinglePlaylists->isChecked()) editSinglePlaylists->show();
  checkboxSinglePlaylists->show();
  editConsolidatedPlaylist->hide();
}

void TForm1::radioConsolidatedPlaylistClick() {
  options_.Consolidated = true;
  SetTabOrder();
  editConsolidatedPlaylist->show();
  editSinglePlaylists->hide();
  checkboxSinglePlaylists->hide();
  labelBatchStorePlaylists->hide();
  btnCreateSingle->show();
  btnCreateAll->hide();
}

void TForm1::checkboxSinglePlaylistsClick() {
  options_.StoreInDirectory = checkboxSinglePlaylists->isChecked();
  editSinglePlaylists->setVisible(checkboxSinglePlaylists->isChecked());
}

void TForm1::labelBatchStorePlaylistsClick() {
  checkboxSinglePlaylists->setChecked(!checkboxSinglePlaylists->isChecked());
  editSinglePlaylists->setVisible(checkboxSinglePlaylists->isChecked());
}

void TForm1::Exit1Click() {
  search_.RequestStop();
  close();
}

void TForm1::DoProperCaseofFilenames1Click() {
  ToggleOption(DoProperCaseofFilenames1, &Options::ProperCase);
}

void TForm1::ToggleOption(QAction* item, bool Options::*option) {
  item->setChecked(!item->isChecked());
  options_.*option = item->isChecked();
}

void TForm1::ShowPathNote() {
  labelRemovePath->setVisible(RemovePathCompletely1->isChecked());
  options_.PathMode = Cutleft1->isChecked()                ? TPathMode::pmCut
                      : RemovePathCompletely1->isChecked() ? TPathMode::pmRemove
                      : RelativeToPlaylist1->isChecked()   ? TPathMode::pmRelative
                                                           : TPathMode::pmNone;
}

void TForm1::CheckOnlyPathItem(QAction* item) {
  item->setChecked(!item->isChecked());
  if (item->isChecked()) {
    for (QAction* other : {Cutleft1, RemovePathCompletely1, RelativeToPlaylist1}) {
      if (other != item) other->setChecked(false);
    }
  }
  ShowPathNote();
}

void TForm1::Cutleft1Click() {
  CheckOnlyPathItem(Cutleft1);
}

void TForm1::RemovePathCompletely1Click() {
  CheckOnlyPathItem(RemovePathCompletely1);
}

void TForm1::RelativeToPlaylist1Click() {
  CheckOnlyPathItem(RelativeToPlaylist1);
}

// The mode follows the two marks; the default consolidated names follow the mode.
void TForm1::ReadExtendedMode() {
  const TExtendedMode mode = ExtendedM3UPlaylists1->isChecked() ? TExtendedMode::emM3u
                             : ExtendedPLSPLSv21->isChecked()   ? TExtendedMode::emPls
                                                                : TExtendedMode::emNone;
  SetExtendedMode(options_, mode);
  const QString name = ToQString(options_.ConsolidatedFileName);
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
