#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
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
#include <atomic>
#include <chrono>

#include "app/lifecycle.h"
#include "front/event_texts.h"
#include "front/progress_bars.h"
#include "front/report_texts.h"
#include "front/window_texts.h"
#include "platform/error.h"
#include "playlist/playlist_names.h"
#include "tags/taglib_tags.h"
#include "ui/app_icon.h"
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
#include "ui/ui_style.h"

#if defined(__SANITIZE_THREAD__)
#define ONDRILL_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ONDRILL_TSAN 1
#endif
#endif
#ifdef ONDRILL_TSAN
#include <sanitizer/tsan_interface.h>
#endif

namespace ondrill {
namespace {

// What the session's worker thread hands the window to show, on the window's thread.
class TShowEvent : public QEvent {
 public:
  static inline const QEvent::Type kType = static_cast<QEvent::Type>(QEvent::registerEventType());
  explicit TShowEvent(std::function<void()> show) : QEvent(kType), show_(std::move(show)) {}
  void Show() const { show_(); }

 private:
  std::function<void()> show_;
};

// A queued event goes from the worker to the window under Qt's own lock,
// which ThreadSanitizer does not see (Debian's Qt is not instrumented): the
// hand-over is told to it here, so that what the worker wrote before is
// known to come before what the window then reads, and nothing else is.
void HandedOver([[maybe_unused]] const void* window) {
#ifdef ONDRILL_TSAN
  __tsan_release(const_cast<void*>(window));
#endif
}
void TakenOver([[maybe_unused]] const void* window) {
#ifdef ONDRILL_TSAN
  __tsan_acquire(const_cast<void*>(window));
#endif
}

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
  setWindowIcon(AppIcon());
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  setFont(DialogFont());
  AskMusicFolder = [](QWidget* owner, const QString& start) {
    return QDir::toNativeSeparators(
        QFileDialog::getExistingDirectory(owner, "Music Folder Entries Start From", start));
  };
  CreateMenu();
  CreateControls();
  resize(kMinWidth, kHeight);
  FormConstrainedResize();

  TStartUp start = StartUp();
  session_.Values() = std::move(start.Values);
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
  QMenu* manipulation = options->addMenu("&File Manipulation");
  manipulation->setObjectName("FileManipulation1");
  DoProperCaseofFilenames1 =
      action(manipulation, "DoProperCaseofFilenames1", "&Do Proper Case of Filenames on Search");
#ifdef _WIN32
  Cutleft1 = action(manipulation, "Cutleft1", "&Cut Drive Letter");
#else
  // A Linux path has no drive letter: the medium's own root takes its place.
  Cutleft1 = action(manipulation, "Cutleft1", "&Cut Mount Point");
#endif
  RemovePathCompletely1 = action(manipulation, "RemovePathCompletely1", "Re&move Path Completely");
  RelativeToPlaylist1 = action(manipulation, "RelativeToPlaylist1", "&Relative To Playlist");
  ReplacePathWith1 = action(manipulation, "ReplacePathWith1", "Replace Path With...");
  ReplacePathWith1->setVisible(false);
  RelativeToMusicFolder1 = action(manipulation, "RelativeToMusicFolder1", kMenuMusicFolder);
  // Without TagLib only MP3 and Ogg files give their titles and play times.
  const bool allTitles = HaveTagLib();
  ExtendedM3UPlaylists1 =
      action(options, "ExtendedM3UPlaylists1",
             allTitles ? "&Extended M3U Playlists" : "&Extended M3U Playlists (MP3+OGG Only)");
  // The PLS form works fully: offered here as on the command line.
  ExtendedPLSPLSv21 =
      action(options, "ExtendedPLSPLSv21",
             allTitles ? "Extended &PLS, ver 2" : "Extended &PLS, ver 2  (MP3+OGG Only)");
  XspfPlaylists1 = action(options, "XspfPlaylists1", kMenuXspf);
  Utf8Names1 = action(options, "Utf8Names1", "&UTF-8 Names (.m3u8)");
  OrderByTags1 = action(options, "OrderByTags1", "&Order Folders by Disc and Track");
  MergeDiscFolders1 = action(options, "MergeDiscFolders1", kMenuMergeDiscs);
  ClearStalePlaylists1 =
      action(options, "ClearStalePlaylists1", "&Clear Stale Playlists Ondrill Wrote");
  options->addSeparator()->setObjectName("N1");
  SelectFormats1 = action(options, "SelectFormats1", "&Select Audio Formats to Search");
  SelectFormats1->setShortcut(Qt::Key_F6);
  SelectExtendedM3USettings1 =
      action(options, "SelectExtendedM3USettings1", "Select Extended &M3U Fields");
  SelectExtendedM3USettings1->setShortcut(Qt::Key_F7);

  QMenu* help = menuBar()->addMenu("&Help");
  help->setObjectName("Help1");
  AboutSuper1 = action(help, "AboutSuper1", "&About Ondrill");

  for (QAction* item :
       {DoProperCaseofFilenames1, Cutleft1, RemovePathCompletely1, RelativeToPlaylist1,
        RelativeToMusicFolder1, ExtendedM3UPlaylists1, ExtendedPLSPLSv21, XspfPlaylists1,
        Utf8Names1, OrderByTags1, MergeDiscFolders1, ClearStalePlaylists1}) {
    item->setCheckable(true);
  }
  OnMenuClick(Exit1, this, [this] { Exit1Click(); });
  OnMenuClick(DoProperCaseofFilenames1, this, [this] { DoProperCaseofFilenames1Click(); });
  OnMenuClick(Cutleft1, this, [this] { Cutleft1Click(); });
  OnMenuClick(RemovePathCompletely1, this, [this] { RemovePathCompletely1Click(); });
  OnMenuClick(RelativeToPlaylist1, this, [this] { RelativeToPlaylist1Click(); });
  OnMenuClick(Utf8Names1, this, [this] { ToggleOption(&Options::Utf8Names); });
  OnMenuClick(OrderByTags1, this, [this] { ToggleOption(&Options::OrderByTags); });
  OnMenuClick(MergeDiscFolders1, this, [this] { ToggleOption(&Options::MergeDiscs); });
  OnMenuClick(RelativeToMusicFolder1, this, [this] { RelativeToMusicFolder1Click(); });
  OnMenuClick(XspfPlaylists1, this, [this] { SwitchExtendedMode(TExtendedMode::emXspf); });
  OnMenuClick(ClearStalePlaylists1, this, [this] { ToggleOption(&Options::Prune); });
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
      "labelBatchStorePlaylists", "S&tore all created playlists in specific directory", client);
  Place(labelBatchStorePlaylists, 45, 265, 209, 13);
  labelRemovePath = new QLabel("Note: Full Path Will Be Removed In Playlist", client);
  labelRemovePath->setObjectName("labelRemovePath");
  Place(labelRemovePath, 300, 243, 202, 13);
  labelRemovePath->hide();
  labelSinglePlaylist = MakeClickLabel("labelSinglePlaylist", "Sin&gle Playlists", client);
  Place(labelSinglePlaylist, 26, 247, 69, 13);
  labelConsolidatedPlaylist =
      MakeClickLabel("labelConsolidatedPlaylist", "Conso&lidated Playlist", client);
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
  MP3List = new TFoundFilesView(session_.Found(), panelMUSIC);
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
  // Each label's access key presses its control.
  labelSinglePlaylist->setBuddy(radioSinglePlaylists);
  labelConsolidatedPlaylist->setBuddy(radioConsolidatedPlaylist);
  checkboxSinglePlaylists = new QCheckBox(client);
  checkboxSinglePlaylists->setObjectName("checkboxSinglePlaylists");
  checkboxSinglePlaylists->setAccessibleName("Store all created playlists in specific directory");
  Place(checkboxSinglePlaylists, 26, 263, 16, 17);
  labelBatchStorePlaylists->setBuddy(checkboxSinglePlaylists);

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
          [this](const QString& text) { Values().PlaylistDirectory = ToText(text); });
  connect(editConsolidatedPlaylist, &TBrowseEdit::textChanged, this,
          [this](const QString& text) { Values().ConsolidatedFileName = ToText(text); });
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
void TForm1::ShowMenuMarks() {
  DoProperCaseofFilenames1->setChecked(Values().ProperCase);
  Cutleft1->setChecked(Values().PathMode == TPathMode::pmCut);
  RemovePathCompletely1->setChecked(Values().PathMode == TPathMode::pmRemove);
  RelativeToPlaylist1->setChecked(Values().PathMode == TPathMode::pmRelative);
  Utf8Names1->setChecked(Values().Utf8Names);
  OrderByTags1->setChecked(Values().OrderByTags);
  ClearStalePlaylists1->setChecked(Values().Prune);
  ExtendedM3UPlaylists1->setChecked(Values().ExtendedMode == TExtendedMode::emM3u);
  ExtendedPLSPLSv21->setChecked(Values().ExtendedMode == TExtendedMode::emPls);
  XspfPlaylists1->setChecked(Values().ExtendedMode == TExtendedMode::emXspf);
  MergeDiscFolders1->setChecked(Values().MergeDiscs);
  // The music folder, once set, is shown in the item itself.
  const std::string& root = Values().RelativeTo;
  RelativeToMusicFolder1->setChecked(!root.empty());
  RelativeToMusicFolder1->setText(root.empty() ? QString(kMenuMusicFolder)
                                               : kMenuMusicFolderSet + ToQString(root));
}

void TForm1::ShowOptionState() {
  const Options loaded = Values();  // the controls' handlers write back as they change
  ShowMenuMarks();
  editSinglePlaylists->SetText(ToQString(loaded.PlaylistDirectory));
  editConsolidatedPlaylist->SetText(ToQString(loaded.ConsolidatedFileName));
  checkboxSinglePlaylists->setChecked(loaded.StoreInDirectory);
  if (loaded.Consolidated) radioConsolidatedPlaylist->setChecked(true);
  MP3List->SetPathMode(loaded.PathMode);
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
  // Scrolls sideways only as far as its longest row needs.
  MP3List->SetScrollExtent(0);
  for (const auto& [control, top] : lowerControls_) control->move(control->x(), top + extra);
  const int buttonLeft = w >= 470 ? w - 170 : 295;
  btnCreateSingle->move(buttonLeft, btnCreateSingle->y());
  btnCreateAll->move(buttonLeft, btnCreateAll->y());
}

void TForm1::customEvent(QEvent* event) {
  // Taken over before anything of the event is read, its type too: the
  // worker wrote all of it.
  TakenOver(this);
  if (event->type() != TShowEvent::kType) return QMainWindow::customEvent(event);
  static_cast<const TShowEvent*>(event)->Show();
}

void TForm1::closeEvent(QCloseEvent* event) {
  // A search or run must not go on behind a closed window: stopped, and waited for.
  WaitForJob();
  if (formInfo_ != nullptr && formInfo_->isVisible()) formInfo_->reject();
  const std::string selected = ShellTreeView1->SelectedPath();
  // A place once stored is kept up to date; a window never moved or resized stores none.
  std::optional<TWindowPlace> place;
  if (placeChanged_ || storedPlace_) place = WindowPlace();
  RunHandler(this,
             [this, &selected, &place] { ShutDown(Values(), selected, settingsPath_, place); });
  event->accept();
}

// --- The session's deliveries

void TForm1::Deliver(std::function<void()> show) {
  // Queued to the window's thread; dropped if the window is gone by then.
  // The event is made whole before it is handed over.
  auto* event = new TShowEvent(std::move(show));
  HandedOver(this);
  QCoreApplication::postEvent(this, event);
}

void TForm1::DeliverPending() {
  QCoreApplication::sendPostedEvents(this, TShowEvent::kType);
}

void TForm1::RequestStop() {
  session_.RequestStop();
}

void TForm1::JobEnded(TJobKind kind) {
  ShowBusy(false);
  if (kind == TJobKind::jkSearch) {
    // The files of the folders it could not read are missing from the list: said.
    if (!unreadable_.empty()) ShowNotice(this, UnreadableNoticeText(unreadable_));
    return;
  }
  const TRunReport& run = session_.LastRun();
  if (!run.Error.empty()) RunFailed(run.Error);
  if (kind == TJobKind::jkPerFolder && formInfo_ != nullptr) {
    // A stopped run's bar stays where it stopped.
    if (run.Error.empty() && !run.Halted) {
      const TBar bar = runBars_.Full();
      formInfo_->SetListBar(bar.Maximum, bar.Position);
    }
    formInfo_->RunEnded(run.Error);
    return;  // the count and the notice once the progress window is closed
  }
  if (!run.Error.empty()) ShowError(this, run.Error);
  ShowRunCount(kind);
  ShowRunNotice();
}

void TForm1::WaitForJob() {
  session_.Wait();
}

void TForm1::ShowBusy(bool busy) {
  if (busy) {
    // The button stops what goes on, and says which.
    btnSearchForMusic->setText(Searching() ? "&Stop Searching" : "&Stop Writing");
    btnCreateSingle->setEnabled(false);
    btnCreateAll->setEnabled(false);
    ShellTreeView1->setEnabled(false);
    return;
  }
  btnSearchForMusic->setText("&Begin Searching");
  ShellTreeView1->setEnabled(true);
  btnCreateSingle->setEnabled(!session_.Found().empty());
  btnCreateAll->setEnabled(!session_.Found().empty());
}

// --- What the engine reports

void TForm1::SetStatusText(size_t panel, const std::string& text) {
  QLabel* label = StatusPanels.at(panel);
  label->setText(ToQString(text));
  // A narrow window still shows the whole message on hovering.
  if (panel == kMessagePanel) label->setToolTip(label->text());
}

void TForm1::SearchStarted() {
  properCaseSkipped_ = false;
  unreadable_.clear();
}

void TForm1::FolderUnreadable(const std::string& folder, const std::string& reason) {
  unreadable_.push_back(CannotReadFolderText(folder, reason));
}

void TForm1::ShowFolder(const std::string& text) {
  SetStatusText(kMessagePanel, text);
}

void TForm1::FilesListed(const TFileList&, int32_t count) {
  MP3List->Sync();
  SetStatusText(0, CounterText(count));
}

void TForm1::FilesFound(int32_t count) {
  SetStatusText(0, CounterText(count));
}

void TForm1::FolderEntered(const std::string& folder) {
  ShowFolder(SearchingText(folder));
}

void TForm1::ProperCaseSkipped() {
  properCaseSkipped_ = true;
}

void TForm1::SearchEnded(int32_t found, bool halted) {
  // A stopped search keeps what it found: the count, the list and the runs all show those.
  SetStatusText(0, CounterText(found));
  MP3List->Sync();
  std::string message = SearchEndedText(found);
  if (found != 0) {
    btnCreateAll->setVisible(!Values().Consolidated);
    btnCreateSingle->setVisible(Values().Consolidated);
    labelBROWSE->setText("File Listing");
  }
  if (halted) message = HaltedText();
  if (!unreadable_.empty()) message += UnreadableFoldersText(unreadable_.size());
  if (properCaseSkipped_) message += " - " + ProperCaseSkippedText();
  SetStatusText(kMessagePanel, message);
}

void TForm1::SearchFailed(int32_t found, const std::string& message) {
  SearchEnded(found, /*halted=*/false);
  SetStatusText(kMessagePanel, MessageText(message));
  QTimer::singleShot(0, this, [this, message] { ShowError(this, message); });
}

void TForm1::RunProgress(TRunPhase phase, int done, int total, const std::string& folder) {
  if (session_.Job() != TJobKind::jkPerFolder || formInfo_ == nullptr) return;
  if (phase == TRunPhase::rpFolders) {
    const TBar bar = runBars_.Folders(done, total);
    formInfo_->SetFolderBar(bar.Maximum, bar.Position);
    return;
  }
  const TBar bar = runBars_.Entries(done);
  formInfo_->SetListBar(bar.Maximum, bar.Position);
  if (done == 0) {
    formInfo_->SetListBarVisible(true);
  } else {
    formInfo_->SetDisplayText(CreatingText(folder));
  }
}

void TForm1::PlaylistWritten(const std::string& name) {
  if (session_.Job() == TJobKind::jkConsolidated) {
    SetStatusText(kMessagePanel, PlaylistStoredText(name));
  }
}

void TForm1::PlaylistUnchanged(const std::string& name) {
  PlaylistWritten(name);
}

void TForm1::RunFailed(const std::string& message) {
  // Not the last run's "Playlist stored in": this one wrote nothing more.
  SetStatusText(kMessagePanel, MessageText(message));
}

// --- Handlers

void TForm1::btnSearchForMusicClick() {
  if (Busy()) {
    // A press while a search or run goes on: it stops at the next folder or
    // file, a run between two playlists.
    if (Searching()) {
      session_.ForgetLines();
      SetStatusText(0, CounterText(std::nullopt));
    }
    RequestStop();
    return;
  }
  const std::string folder = ShellTreeView1->SelectedPath();
  const std::string refusal = session_.SearchRefusal(folder);
  if (!refusal.empty()) {
    // Refused, and nothing else changes.
    SetStatusText(kMessagePanel, MessageText(refusal));
    return;
  }
  SetStatusText(0, CounterText(std::nullopt));
  MP3List->Clear();  // the search empties the list before it fills it again
  MP3List->SetPathMode(Values().PathMode);
  session_.StartSearch(folder);
  ShowBusy(true);
}

void TForm1::ShowRefusal(const std::string& refusal) {
  SetStatusText(kMessagePanel, MessageText(refusal));
  ShowError(this, refusal);
}

void TForm1::btnCreateSingleClick() {
  if (Busy()) return;
  const std::string refusal = session_.StartRun(TJobKind::jkConsolidated);
  if (!refusal.empty()) return ShowRefusal(refusal);
  // The last job's outcome goes: this one's is being made.
  SetStatusText(kMessagePanel, MessageText(WritingText(ConsolidatedPlaylistName(Values()))));
  ShowBusy(true);
}

void TForm1::btnCreateAllClick() {
  if (Busy() || formInfo_ == nullptr) return;
  const std::string refusal = session_.RunRefusal(TJobKind::jkPerFolder);
  if (!refusal.empty()) return ShowRefusal(refusal);
  // The window takes no command while the progress window is up, as if it
  // were blocked; but its close still reaches it and stops the run.
  centralWidget()->setEnabled(false);
  menuBar()->setEnabled(false);
  formInfo_->ShowModalRun(
      [this] {
        if (!session_.StartRun(TJobKind::jkPerFolder).empty()) return;
        SetStatusText(kMessagePanel, {});  // the last job's outcome goes
        ShowBusy(true);
      },
      [this] { RequestStop(); },
      [this] {
        // FormClose: the list bar and OK wait for the next run's end.
        formInfo_->SetListBarVisible(false);
        formInfo_->SetOkVisible(false);
      });
  centralWidget()->setEnabled(true);
  menuBar()->setEnabled(true);
  if (!isVisible()) return;  // closed during the run: nothing more to tell
  ShowRunCount(TJobKind::jkPerFolder);
  ShowRunNotice();
}

void TForm1::ShowRunCount(TJobKind kind) {
  const TRunReport& run = session_.LastRun();
  if (!run.Error.empty()) return;
  const size_t written = run.Written.size() - run.Unchanged.size();
  if (run.Halted) {
    SetStatusText(kMessagePanel, StoppedText(written, run.Unchanged.size()));
  } else if (kind == TJobKind::jkPerFolder) {
    SetStatusText(kMessagePanel, RunOutcomeText(written, run.Unchanged.size(), run.Failed.size()));
  }
  // A consolidated run's outcome is where it stored its playlist, said as it did.
}

void TForm1::ShowRunNotice() {
  const std::string text = RunNoticeText(session_.LastRun());
  if (!text.empty()) ShowNotice(this, text);
}

void TForm1::radioSinglePlaylistsClick() {
  Values().Consolidated = false;
  SetTabOrder();
  btnCreateSingle->hide();
  btnCreateAll->show();
  labelBatchStorePlaylists->show();
  if (checkboxSinglePlaylists->isChecked()) editSinglePlaylists->show();
  checkboxSinglePlaylists->show();
  editConsolidatedPlaylist->hide();
}

void TForm1::radioConsolidatedPlaylistClick() {
  Values().Consolidated = true;
  SetTabOrder();
  editConsolidatedPlaylist->show();
  editSinglePlaylists->hide();
  checkboxSinglePlaylists->hide();
  labelBatchStorePlaylists->hide();
  btnCreateSingle->show();
  btnCreateAll->hide();
}

void TForm1::checkboxSinglePlaylistsClick() {
  Values().StoreInDirectory = checkboxSinglePlaylists->isChecked();
  editSinglePlaylists->setVisible(checkboxSinglePlaylists->isChecked());
}

void TForm1::labelBatchStorePlaylistsClick() {
  checkboxSinglePlaylists->setChecked(!checkboxSinglePlaylists->isChecked());
  editSinglePlaylists->setVisible(checkboxSinglePlaylists->isChecked());
}

void TForm1::Exit1Click() {
  RequestStop();
  close();
}

void TForm1::DoProperCaseofFilenames1Click() {
  ToggleOption(&Options::ProperCase);
}

void TForm1::ToggleOption(bool Options::*option) {
  Values().*option = !(Values().*option);
  ShowMenuMarks();
}

// A path item switches its mode on, or off when it is on; at most one is on.
void TForm1::SwitchPathMode(TPathMode mode) {
  Values().PathMode = Values().PathMode == mode ? TPathMode::pmNone : mode;
  ShowMenuMarks();
  // The list shows the paths as the next run lists them.
  MP3List->SetPathMode(Values().PathMode);
  labelRemovePath->setVisible(Values().PathMode == TPathMode::pmRemove);
}

void TForm1::Cutleft1Click() {
  SwitchPathMode(TPathMode::pmCut);
}

void TForm1::RemovePathCompletely1Click() {
  SwitchPathMode(TPathMode::pmRemove);
}

void TForm1::RelativeToPlaylist1Click() {
  SwitchPathMode(TPathMode::pmRelative);
}

// Set, it is cleared; else it asks for the music folder entries start from.
void TForm1::RelativeToMusicFolder1Click() {
  if (Values().RelativeTo.empty()) {
    const QString chosen = AskMusicFolder(this, ToQString(ShellTreeView1->SelectedPath()));
    if (!chosen.isEmpty()) Values().RelativeTo = ToText(chosen);
  } else {
    Values().RelativeTo.clear();
  }
  ShowMenuMarks();
}

// An extended item switches its form on, or off when it is on; the default
// consolidated names follow the form.
void TForm1::SwitchExtendedMode(TExtendedMode mode) {
  SetExtendedMode(Values(), Values().ExtendedMode == mode ? TExtendedMode::emNone : mode);
  ShowMenuMarks();
  const QString name = ToQString(Values().ConsolidatedFileName);
  if (editConsolidatedPlaylist->Text() != name) editConsolidatedPlaylist->SetText(name);
}

void TForm1::ExtendedM3UPlaylists1Click() {
  SwitchExtendedMode(TExtendedMode::emM3u);
}

void TForm1::ExtendedPLSPLSv21Click() {
  SwitchExtendedMode(TExtendedMode::emPls);
}

void TForm1::SelectFormats1Click() {
  if (formAudio_ == nullptr) return;
  formAudio_->Open(Values().FormatFlags,
                   [this](const TFormatFlags& flags) { Values().FormatFlags = flags; });
}

void TForm1::SelectExtendedM3USettings1Click() {
  if (formExtM3U_ == nullptr) return;
  formExtM3U_->Open(Values().FieldOrder,
                    [this](const TFieldOrder& order) { Values().FieldOrder = order; });
}

void TForm1::AboutSuper1Click() {
  if (formAbout_ != nullptr) formAbout_->exec();
}

}  // namespace ondrill
