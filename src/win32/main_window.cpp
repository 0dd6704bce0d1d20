/*
 * Runs the program's main window: it builds the folder tree, the found-files list, the output-mode
 * controls and a status bar, fills them from the start-up settings, and turns clicks, keys and
 * menu commands into calls on the session. The session's reports arrive as calls such as
 * FilesFound, SearchEnded, RunProgress and JobEnded, which update the list, the status panels, the
 * buttons and the progress window; calls queued through Deliver run on the window's thread when
 * kDeliverMessage arrives. Values() holds the options that every handler reads and writes, and the
 * menu marks and visible controls are redrawn from it after each change. Closing waits for the
 * session, then saves the options, the tree's selection and the window place.
 */
#include "win32/main_window.h"

#include <commctrl.h>

#include <algorithm>
#include <exception>

#include "app/lifecycle.h"
#include "front/event_texts.h"
#include "front/report_texts.h"
#include "front/window_texts.h"
#include "playlist/playlist_names.h"
#include "tags/taglib_tags.h"
#include "win32/main_menu.h"
#include "win32/wide_text.h"

namespace ondrill {
namespace {

// The session's calls handed over from its worker; the start-up's error.
constexpr UINT kDeliverMessage = WM_APP + 1;
// Posted by ShowFirst, so that the error box opens from the message loop over a window that is
// already visible.
constexpr UINT kStartupError = WM_APP + 2;

// The designed client: at least this wide; the controls above the status bar
// take this height, the tree and the list whatever more there is.
constexpr int kMinWidth = 600;
// Layout and the size limits work in 96-DPI units; for example, a client 581 units tall above the
// status bar gives the tree and the list 100 units more than their base 215.
constexpr int kBaseHeight = 481;
// These are the widths of the first two status panels, in 96-DPI units, so their edges fall at 150
// and 350 before Layout scales them.
constexpr std::array<int, 2> kPanelWidths = {150, 200};  // the message panel takes the rest
// This is the index of the third panel, which shows the folder being searched, the outcomes and
// the refusals; panel 0 holds the file count.
constexpr int kMessagePanel = 2;

std::string HomeFolder() {
  wchar_t home[MAX_PATH] = {};
  const DWORD length = ::GetEnvironmentVariableW(L"USERPROFILE", home, MAX_PATH);
  // GetEnvironmentVariableW returns 0 when USERPROFILE is unset, and the size it needs (at least
  // MAX_PATH) when the value does not fit; both cases fall back to the drive root.
  return length > 0 && length < MAX_PATH ? Narrow(home) : std::string("C:\\");
}

}  // namespace

// The steps keep an order each one needs: posted_ needs the window handle, ShowStartFolder needs
// the tree, and startupError_ is set before ShowStartFolder so that a working-folder error wins
// over a missing start folder.
TMainWindow::TMainWindow(TWindowAsk ask, bool quitOnClose)
    : ask_(std::move(ask)), quitOnClose_(quitOnClose) {
  CreateTopLevel(L"OndrillMain", WS_EX_CONTROLPARENT, kProgramTitle,
                 WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                 {CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT}, nullptr,
                 MakeMainMenu(HaveTagLib()));
  posted_.emplace(Handle(), kDeliverMessage);
  keys_ = MakeMainKeys();
  dpi_ = DpiOf(Handle());
  CreateControls();

  TStartUp start = StartUp();
  // The loaded options replace the session's before any control shows them.
  session_.Values() = std::move(start.Values);
  settingsPath_ = start.SettingsPath;
  workingDir_ = start.WorkingDir;
  // Start-up goes on with the settings loaded; an error is shown once the window is up.
  startupError_ = start.WorkingDirError;
  ShowStartFolder(start.StartFolder);
  ShowOptionState();
  // RestorePlace reads the stored place here, and ShowFirst later reads its Maximized flag.
  storedPlace_ = start.Window;
  RestorePlace();
  ApplyDpi();
}

TMainWindow::~TMainWindow() {
  // Waits for any running job before the members it reports to are destroyed.
  session_.Wait();
  if (keys_ != nullptr) ::DestroyAcceleratorTable(keys_);
}

// Positions are given in 96-DPI units for children_ to rescale; controls created without
// WS_VISIBLE are shown later by ShowModeControls or ShowMenuMarks.
void TMainWindow::CreateControls() {
  const HWND w = Handle();
  auto& c = children_;
  c.Add(w, L"STATIC", kBrowseHeading, WS_VISIBLE | SS_NOPREFIX, idBrowseHeading, {5, 3, 290, 14});
  c.SetFace(8, true);
  c.Add(w, WC_TREEVIEWW, "",
        WS_VISIBLE | WS_TABSTOP | WS_GROUP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
            TVS_SHOWSELALWAYS,
        idTree, {2, 20, 290, 215}, false, WS_EX_CLIENTEDGE);
  c.Add(w, L"STATIC", kMusicHeading, WS_VISIBLE | SS_NOPREFIX, idMusicHeading, {300, 3, 200, 14});
  c.SetFace(8, true);
  c.Add(w, WC_LISTVIEWW, "",
        WS_VISIBLE | WS_TABSTOP | WS_GROUP | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL |
            LVS_OWNERDATA | LVS_SHOWSELALWAYS,
        idList, {300, 20, 290, 215}, false, WS_EX_CLIENTEDGE);
  // In focus order: the per-folder choice, the consolidated one, then the commands.
  c.Add(w, L"BUTTON", kSinglePlaylists, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON,
        idRadioSingle, {8, 246, 200, 17}, true);
  c.Add(w, L"BUTTON", kStoreInDirectory, WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, idCheckStore,
        {26, 263, 270, 17}, true);
  c.Add(w, L"EDIT", "", WS_TABSTOP | ES_AUTOHSCROLL, idEditDirectory, {29, 288, 236, 21}, true,
        WS_EX_CLIENTEDGE);
  c.Add(w, L"BUTTON", "...", WS_TABSTOP, idBrowseDirectory, {267, 288, 22, 21}, true);
  c.Add(w, L"BUTTON", kConsolidatedPlaylist,
        WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, idRadioConsolidated,
        {8, 316, 200, 17}, true);
  c.Add(w, L"EDIT", "", WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, idEditName, {29, 344, 236, 21},
        true, WS_EX_CLIENTEDGE);
  c.Add(w, L"BUTTON", "...", WS_TABSTOP, idBrowseName, {267, 344, 22, 21}, true);
  c.Add(w, L"BUTTON", kBeginSearching, WS_VISIBLE | WS_TABSTOP | WS_GROUP, idSearch,
        {29, 376, 185, 57}, true);
  // Both create buttons share one rectangle and ShowModeControls shows at most one of them; both
  // stay disabled until ShowBusy sees found files.
  c.Add(w, L"BUTTON", kCreateAll, WS_TABSTOP | WS_DISABLED, idCreateAll, {439, 280, 145, 33}, true);
  c.Add(w, L"BUTTON", kCreateSingle, WS_TABSTOP | WS_DISABLED, idCreateSingle, {439, 280, 145, 33},
        true);
  c.Add(w, L"STATIC", kRemovePathNote, SS_NOPREFIX, idRemoveNote, {300, 243, 260, 14}, true);
  ::CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0, w,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(idStatusBar)),
                    ::GetModuleHandleW(nullptr), nullptr);
  // The per-folder choice is checked by default, and ShowOptionState later sets the pair from the
  // loaded options.
  SetChecked(Control(idRadioSingle), true);
  tree_.Attach(Control(idTree));
  // The list reads its rows straight from the session's found files.
  list_.Attach(Control(idList), session_.Found());
  ::SendMessageW(Control(idEditDirectory), EM_SETCUEBANNER, FALSE,
                 reinterpret_cast<LPARAM>(Wide(kChooseDirectoryTip).c_str()));
}

void TMainWindow::ApplyDpi() {
  // Fonts come first: the status bar takes the search button's font, and Layout measures the bar's
  // height.
  children_.ApplyFonts(dpi_);
  ::SendMessageW(Control(idStatusBar), WM_SETFONT,
                 ::SendMessageW(Control(idSearch), WM_GETFONT, 0, 0), TRUE);
  Layout();
}

void TMainWindow::Layout() {
  const HWND status = Control(idStatusBar);
  // A WM_SIZE can arrive before CreateControls has made the status bar; in that case there is
  // nothing to lay out yet.
  if (status == nullptr) return;
  ::SendMessageW(status, WM_SIZE, 0, 0);
  RECT client{}, bar{};
  ::GetClientRect(Handle(), &client);
  ::GetWindowRect(status, &bar);
  // Client pixels are turned back into 96-DPI units, with the width kept at kMinWidth or more; for
  // example, 1200 pixels at 144 DPI give a width of 800.
  const int width = std::max(::MulDiv(client.right, 96, static_cast<int>(dpi_)), kMinWidth);
  const int height = ::MulDiv(client.bottom - (bar.bottom - bar.top), 96, static_cast<int>(dpi_));
  const int extra = std::max(height - kBaseHeight, 0);
  // The tree takes the left part, up to 450 units. A width of 600 gives split 295 and a list 293
  // wide at 297; a width of 800 gives split 450 and a list 338 wide.
  const int split = std::min(width - 305, 450);
  children_.Move(Control(idBrowseHeading), {5, 3, split - 10, 14});
  children_.Move(Control(idTree), {2, 20, split - 4, 215 + extra});
  children_.Move(Control(idMusicHeading), {split + 5, 3, width - split - 15, 14});
  children_.Move(Control(idList), {split + 2, 20, width - split - 12, 215 + extra});
  // The create buttons sit 170 units from the right edge, for example at 430 for a width of 600,
  // and never further left than 295.
  const int buttonLeft = width >= 470 ? width - 170 : 295;
  children_.Move(Control(idCreateAll), {buttonLeft, 280, 145, 33});
  children_.Move(Control(idCreateSingle), {buttonLeft, 280, 145, 33});
  children_.Place(dpi_, extra);
  // Part edges are in pixels; -1 lets the last part run to the bar's right edge.
  std::array<int, 3> parts = {Scaled(kPanelWidths[0], dpi_),
                              Scaled(kPanelWidths[0] + kPanelWidths[1], dpi_), -1};
  ::SendMessageW(status, SB_SETPARTS, parts.size(), reinterpret_cast<LPARAM>(parts.data()));
}

void TMainWindow::RestorePlace() {
  // This is the smallest frame, the same one that WM_GETMINMAXINFO enforces.
  RECT frame{0, 0, Scaled(kMinWidth, dpi_), Scaled(kBaseHeight + 24, dpi_)};
  ::AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, TRUE, WS_EX_CONTROLPARENT);
  int w = frame.right - frame.left, h = frame.bottom - frame.top;
  if (storedPlace_) {
    const TWindowPlace& place = *storedPlace_;
    // A stored size smaller than the minimum frame is raised to it.
    const RECT wanted{place.Left, place.Top, place.Left + std::max(place.Width, w),
                      place.Top + std::max(place.Height, h)};
    // A screen unplugged since: the window starts as it did at first.
    if (::MonitorFromRect(&wanted, MONITOR_DEFAULTTONULL) != nullptr) {
      ::MoveWindow(Handle(), wanted.left, wanted.top, wanted.right - wanted.left,
                   wanted.bottom - wanted.top, FALSE);
      return;
    }
    // Dropping the stored place means ShowFirst ignores its maximized flag, and CloseWindow stores
    // a place only if the user moves or sizes the window.
    storedPlace_.reset();
  }
  // Centred on the screen it opens on.
  MONITORINFO screen{};
  screen.cbSize = sizeof(screen);
  ::GetMonitorInfoW(::MonitorFromWindow(Handle(), MONITOR_DEFAULTTOPRIMARY), &screen);
  const RECT& room = screen.rcWork;
  ::MoveWindow(Handle(), (room.left + room.right - w) / 2, (room.top + room.bottom - h) / 2, w, h,
               FALSE);
}

TWindowPlace TMainWindow::WindowPlace() const {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  ::GetWindowPlacement(Handle(), &placement);
  // A maximized window keeps the place it goes back to.
  const RECT& normal = placement.rcNormalPosition;
  // Maximized is true only when showCmd is SW_SHOWMAXIMIZED.
  return {normal.left, normal.top, normal.right - normal.left, normal.bottom - normal.top,
          placement.showCmd == SW_SHOWMAXIMIZED};
}

void TMainWindow::ShowFirst(int showCommand) {
  const bool maximized = storedPlace_ && storedPlace_->Maximized;
  ::ShowWindow(Handle(), maximized ? SW_SHOWMAXIMIZED : showCommand);
  ::SetFocus(Control(idSearch));
  // shown_ is set only after ShowWindow, so the sizes caused by the first show do not count as the
  // user's change.
  shown_ = true;
  if (!startupError_.empty()) ::PostMessageW(Handle(), kStartupError, 0, 0);
}

void TMainWindow::ShowStartFolder(const std::string& folder) {
  // SelectPath returns false when the folder cannot be selected, and the home folder is tried
  // instead.
  if (tree_.SelectPath(folder)) return;
  // Nothing stored, or gone: start at the user's own folder, not at the whole disk.
  tree_.SelectPath(HomeFolder());
  // A working-folder error that is already set is kept, because the box shows only one message.
  if (!folder.empty() && startupError_.empty()) {
    startupError_ = "The start folder " + folder + " cannot be shown: no such folder";
  }
}

bool TMainWindow::TakeKeys(MSG& message) {
  const HWND root = ::GetAncestor(message.hwnd, GA_ROOT);
  // A message with no window is left to normal dispatch.
  if (root == nullptr) return false;
  // Accelerators apply only to messages whose root is the main window itself.
  if (root == Handle() && ::TranslateAcceleratorW(Handle(), keys_, &message)) return true;
  // Tab, the arrows, access keys, Enter and Escape, in this window and its dialogs.
  return ::IsDialogMessageW(root, &message) != 0;
}

// --- Options shown

void TMainWindow::ShowMenuMarks() {
  const HMENU menu = ::GetMenu(Handle());
  const Options& o = Values();
  // The music folder, once set, is shown in the item itself (its mark is set below).
  const std::string music =
      o.RelativeTo.empty() ? std::string(kMenuMusicFolder) : kMenuMusicFolderSet + o.RelativeTo;
  ::ModifyMenuW(menu, cmMusicFolder, MF_BYCOMMAND | MF_STRING, cmMusicFolder, Wide(music).c_str());
  // Each pair sets one item's check. PathMode and ExtendedMode each hold a single value, so at
  // most one path item and one extended item are marked.
  const std::array<std::pair<int, bool>, 12> marks = {{
      {cmProperCase, o.ProperCase},
      {cmCut, o.PathMode == TPathMode::pmCut},
      {cmRemovePath, o.PathMode == TPathMode::pmRemove},
      {cmRelative, o.PathMode == TPathMode::pmRelative},
      {cmUtf8Names, o.Utf8Names},
      {cmOrderByTags, o.OrderByTags},
      {cmPrune, o.Prune},
      {cmExtendedM3u, o.ExtendedMode == TExtendedMode::emM3u},
      {cmExtendedPls, o.ExtendedMode == TExtendedMode::emPls},
      {cmXspf, o.ExtendedMode == TExtendedMode::emXspf},
      {cmMergeDiscs, o.MergeDiscs},
      {cmMusicFolder, !o.RelativeTo.empty()},
  }};
  for (const auto& [id, on] : marks) {
    ::CheckMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
  }
  // The note under the list appears only in remove-path mode.
  Show(Control(idRemoveNote), o.PathMode == TPathMode::pmRemove);
}

void TMainWindow::ShowOptionState() {
  const Options loaded = Values();  // the controls' handlers write back as they change
  ShowMenuMarks();
  SetText(Control(idEditDirectory), loaded.PlaylistDirectory);
  SetText(Control(idEditName), loaded.ConsolidatedFileName);
  SetChecked(Control(idCheckStore), loaded.StoreInDirectory);
  // Put back after the SetText calls above, whose EN_CHANGE handlers in OnCommand write the
  // fields' text into the options.
  Values() = loaded;
  SetChecked(Control(idRadioSingle), !loaded.Consolidated);
  SetChecked(Control(idRadioConsolidated), loaded.Consolidated);
  // The list shows paths in the loaded mode from its first rows onward.
  list_.SetPathMode(loaded.PathMode);
  ShowModeControls();
}

// The controls of the chosen output mode, and its create button once files were found.
void TMainWindow::ShowModeControls() {
  const bool consolidated = Values().Consolidated;
  Show(Control(idCheckStore), !consolidated);
  // The folder field and its browse button appear only for per-folder playlists that are stored in
  // one directory.
  Show(Control(idEditDirectory), !consolidated && Values().StoreInDirectory);
  Show(Control(idBrowseDirectory), !consolidated && Values().StoreInDirectory);
  Show(Control(idEditName), consolidated);
  Show(Control(idBrowseName), consolidated);
  Show(Control(idCreateSingle), consolidated && createShown_);
  Show(Control(idCreateAll), !consolidated && createShown_);
}

// --- Status

void TMainWindow::SetStatusText(int panel, const std::string& text) {
  ::SendMessageW(Control(idStatusBar), SB_SETTEXTW, static_cast<WPARAM>(panel),
                 reinterpret_cast<LPARAM>(Wide(text).c_str()));
}

std::string TMainWindow::StatusText(int panel) const {
  const HWND status = Control(idStatusBar);
  // The length comes in the low word; the buffer holds one more character for the terminator and
  // is then cut back to the length.
  const auto length =
      LOWORD(::SendMessageW(status, SB_GETTEXTLENGTHW, static_cast<WPARAM>(panel), 0));
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  ::SendMessageW(status, SB_GETTEXTW, static_cast<WPARAM>(panel),
                 reinterpret_cast<LPARAM>(text.data()));
  text.resize(length);
  return Narrow(text);
}

void TMainWindow::ShowBusy(bool busy) {
  const bool searching = session_.Job() == TJobKind::jkSearch;
  // While busy, the search button becomes the stop button, worded for either a search or a
  // playlist run.
  SetText(Control(idSearch), busy ? (searching ? kStopSearching : kStopWriting) : kBeginSearching);
  // The create buttons need an idle session and a non-empty list, and the tree is disabled while a
  // job runs.
  const bool found = !session_.Found().empty();
  ::EnableWindow(Control(idCreateSingle), !busy && found);
  ::EnableWindow(Control(idCreateAll), !busy && found);
  ::EnableWindow(Control(idTree), !busy);
}

// --- The session's deliveries

void TMainWindow::Deliver(std::function<void()> show) {
  // Queues the call; posted_ was bound in the constructor to kDeliverMessage, whose handler runs
  // the queue on the window's thread.
  posted_->Post(std::move(show));
}

void TMainWindow::DeliverPending() {
  // Runs the queued calls at once, without waiting for kDeliverMessage.
  posted_->RunAll();
}

void TMainWindow::FilesListed(const TFileList&, int32_t count) {
  // Sync adds only the rows found since its last call, and the count panel then shows the total.
  list_.Sync();
  SetStatusText(0, CounterText(count));
}

void TMainWindow::JobEnded(TJobKind kind) {
  // Called for every job kind; the buttons return to their idle state first.
  ShowBusy(false);
  if (kind == TJobKind::jkSearch) {
    // The files of the folders it could not read are missing from the list: said.
    if (!unreadable_.empty()) ask_.ShowNotice(Handle(), UnreadableNoticeText(unreadable_));
    return;
  }
  const TRunReport& run = session_.LastRun();
  if (!run.Error.empty()) RunFailed(run.Error);
  // A per-folder run reports to its progress window while that window is open, and its errors are
  // shown over that window.
  if (kind == TJobKind::jkPerFolder && progress_.IsOpen()) {
    // A stopped run's bar stays where it stopped.
    if (run.Error.empty() && !run.Halted) {
      // Only a run that finished without an error or a stop gets its list bar filled.
      const TBar bar = runBars_.Full();
      progress_.SetListBar(bar.Maximum, bar.Position);
    }
    progress_.RunEnded(
        run.Error, [this](const std::string& text) { ask_.ShowError(progress_.Handle(), text); });
    return;  // the count and the notice once the progress window is closed
  }
  // Reached by a consolidated run, or by a per-folder run whose progress window is closed.
  if (!run.Error.empty()) ask_.ShowError(Handle(), run.Error);
  ShowRunCount(kind);
  ShowRunNotice();
}

void TMainWindow::SearchStarted() {
  // Clears the last search's notes before the new search reports any.
  properCaseSkipped_ = false;
  unreadable_.clear();
}

void TMainWindow::FolderUnreadable(const std::string& folder, const std::string& reason) {
  unreadable_.push_back(CannotReadFolderText(folder, reason));
}

void TMainWindow::FolderEntered(const std::string& folder) {
  SetStatusText(kMessagePanel, SearchingText(folder));
}

void TMainWindow::FilesFound(int32_t count) {
  SetStatusText(0, CounterText(count));
}

void TMainWindow::ProperCaseSkipped() {
  properCaseSkipped_ = true;
}

void TMainWindow::SearchEnded(int32_t found, bool halted) {
  // A stopped search keeps what it found: the count, the list and the runs all show those.
  SetStatusText(0, CounterText(found));
  list_.Sync();
  // A halted search replaces the found text, then notes for unreadable folders and skipped proper
  // case are appended; for example, a halted search with two unreadable folders shows HaltedText
  // followed by the two-folder note.
  std::string message = SearchEndedText(found);
  if (found != 0) {
    // Once any file is found, the create button for the current mode is shown.
    createShown_ = true;
    ShowModeControls();
    SetText(Control(idBrowseHeading), kBrowseHeadingFound);
  }
  if (halted) message = HaltedText();
  if (!unreadable_.empty()) message += UnreadableFoldersText(unreadable_.size());
  if (properCaseSkipped_) message += " - " + ProperCaseSkippedText();
  SetStatusText(kMessagePanel, message);
}

void TMainWindow::SearchFailed(int32_t found, const std::string& message) {
  // Ends as a search that was not halted, so the found files stay listed; the failure then
  // replaces the status message and opens an error box.
  SearchEnded(found, /*halted=*/false);
  SetStatusText(kMessagePanel, MessageText(message));
  ask_.ShowError(Handle(), message);
}

void TMainWindow::RunProgress(TRunPhase phase, int done, int total, const std::string& folder) {
  // Progress is shown only for a per-folder run whose progress window is open.
  if (session_.Job() != TJobKind::jkPerFolder || !progress_.IsOpen()) return;
  if (phase == TRunPhase::rpFolders) {
    // rpFolders moves the folder bar; any other phase moves the bar of the playlist being written.
    const TBar bar = runBars_.Folders(done, total);
    progress_.SetFolderBar(bar.Maximum, bar.Position);
    return;
  }
  const TBar bar = runBars_.Entries(done);
  progress_.SetListBar(bar.Maximum, bar.Position);
  // A count of 0 starts a playlist and its bar appears; later counts name the folder being
  // written.
  if (done == 0) {
    progress_.SetListBarVisible(true);
  } else {
    progress_.SetDisplayText(CreatingText(folder));
  }
}

void TMainWindow::PlaylistWritten(const std::string& name) {
  // Only the consolidated run names its stored playlist here; per-folder outcomes are counted when
  // the job ends.
  if (session_.Job() == TJobKind::jkConsolidated) {
    SetStatusText(kMessagePanel, PlaylistStoredText(name));
  }
}

void TMainWindow::PlaylistUnchanged(const std::string& name) {
  // An unchanged playlist is reported as stored, the same as a written one.
  PlaylistWritten(name);
}

void TMainWindow::RunFailed(const std::string& message) {
  // Not where the last run stored its playlist: this one wrote nothing more.
  SetStatusText(kMessagePanel, MessageText(message));
}

// --- Commands

void TMainWindow::SearchClick() {
  if (session_.Busy()) {
    // A press while a search or run goes on: it stops at the next folder or
    // file, a run between two playlists.
    if (session_.Job() == TJobKind::jkSearch) {
      // For a search only, ForgetLines is called and the count panel is blanked.
      session_.ForgetLines();
      SetStatusText(0, CounterText(std::nullopt));
    }
    session_.RequestStop();
    return;
  }
  const std::string folder = tree_.SelectedPath();
  // An empty refusal means the search may start from the tree's current selection.
  const std::string refusal = session_.SearchRefusal(folder);
  if (!refusal.empty()) {
    // Refused, and nothing else changes.
    SetStatusText(kMessagePanel, MessageText(refusal));
    return;
  }
  SetStatusText(0, CounterText(std::nullopt));
  list_.Clear();  // the search empties the list before it fills it again
  // New rows use the path mode in force now.
  list_.SetPathMode(Values().PathMode);
  session_.StartSearch(folder);
  ShowBusy(true);
}

void TMainWindow::ShowRefusal(const std::string& refusal) {
  SetStatusText(kMessagePanel, MessageText(refusal));
  ask_.ShowError(Handle(), refusal);
}

void TMainWindow::CreateSingleClick() {
  // A click while busy does nothing; stopping goes through the search button.
  if (session_.Busy()) return;
  // StartRun both checks and starts; a non-empty result is the refusal, and then nothing has
  // started.
  const std::string refusal = session_.StartRun(TJobKind::jkConsolidated);
  if (!refusal.empty()) return ShowRefusal(refusal);
  // The last job's outcome goes: this one's is being made.
  SetStatusText(kMessagePanel, MessageText(WritingText(ConsolidatedPlaylistName(Values()))));
  ShowBusy(true);
}

void TMainWindow::CreateAllClick() {
  if (session_.Busy()) return;
  // RunRefusal only checks, so the progress window opens only for a run that can start.
  const std::string refusal = session_.RunRefusal(TJobKind::jkPerFolder);
  if (!refusal.empty()) return ShowRefusal(refusal);
  // The progress window gets three callbacks: start the run, request a stop, and on closing show
  // the count and the notice.
  progress_.Open(Handle(), {[this] {
                              // The run is checked again when it starts; if it is refused then,
                              // the progress window is told that the run ended without an error.
                              if (!session_.StartRun(TJobKind::jkPerFolder).empty()) {
                                progress_.RunEnded({}, {});
                                return;
                              }
                              SetStatusText(kMessagePanel, {});  // the last job's outcome goes
                              ShowBusy(true);
                            },
                            [this] { session_.RequestStop(); },
                            [this] {
                              ShowRunCount(TJobKind::jkPerFolder);
                              ShowRunNotice();
                            }});
}

void TMainWindow::ShowRunCount(TJobKind kind) {
  const TRunReport& run = session_.LastRun();
  // A failed run's status panel already holds its error, set by RunFailed.
  if (!run.Error.empty()) return;
  // Written also counts the unchanged playlists, so they are subtracted; for example, 10 written
  // with 3 unchanged gives 7.
  const size_t written = run.Written.size() - run.Unchanged.size();
  if (run.Halted) {
    SetStatusText(kMessagePanel, StoppedText(written, run.Unchanged.size()));
  } else if (kind == TJobKind::jkPerFolder) {
    SetStatusText(kMessagePanel, RunOutcomeText(written, run.Unchanged.size(), run.Failed.size()));
  }
  // A consolidated run's outcome is where it stored its playlist, said as it did.
}

void TMainWindow::ShowRunNotice() {
  const std::string text = RunNoticeText(session_.LastRun());
  if (!text.empty()) ask_.ShowNotice(Handle(), text);
}

void TMainWindow::BrowseDirectory() {
  // Alt+D reaches this method even while the field is hidden, so it acts only in per-folder mode
  // with storing on.
  if (!Values().StoreInDirectory || Values().Consolidated) return;
  // The field's folder, or where the program started.
  std::string start = TextOf(Control(idEditDirectory));
  if (start.empty()) start = workingDir_;
  if (const auto chosen = ask_.ChooseFolder(Handle(), start)) {
    // Setting the field fires EN_CHANGE, which stores the folder in the options.
    SetText(Control(idEditDirectory), *chosen);
  }
}

// Set, it is cleared; else it asks for the music folder entries start from.
void TMainWindow::ChooseMusicFolder() {
  if (!Values().RelativeTo.empty()) {
    Values().RelativeTo.clear();
  } else if (const auto chosen = ask_.ChooseFolder(Handle(), tree_.SelectedPath())) {
    Values().RelativeTo = *chosen;
  }
  // The menu item's text and its mark change with the option.
  ShowMenuMarks();
}

void TMainWindow::BrowseName() {
  // Alt+N reaches this method even while the name field is hidden, so it acts only in consolidated
  // mode.
  if (!Values().Consolidated) return;
  // The name typed so far, else the folder about to be searched.
  std::string start = TextOf(Control(idEditName));
  if (start.empty()) start = tree_.SelectedPath();
  if (const auto chosen = ask_.ChooseSaveName(Handle(), start)) {
    SetText(Control(idEditName), *chosen);
  }
}

void TMainWindow::ToggleOption(bool Options::*option) {
  // option points at a bool member of Options, so one method serves every on/off item.
  Values().*option = !(Values().*option);
  ShowMenuMarks();
}

// A path item switches its mode on, or off when it is on; at most one is on.
void TMainWindow::SwitchPathMode(TPathMode mode) {
  // For example, choosing pmCut while pmCut is on gives pmNone, and choosing it while pmRemove is
  // on gives pmCut.
  Values().PathMode = Values().PathMode == mode ? TPathMode::pmNone : mode;
  ShowMenuMarks();
  // The list shows the paths as the next run lists them.
  list_.SetPathMode(Values().PathMode);
}

// An extended item switches its form on, or off when it is on; the default
// consolidated names follow the form.
void TMainWindow::SwitchExtendedMode(TExtendedMode mode) {
  // SetExtendedMode may also change ConsolidatedFileName.
  SetExtendedMode(Values(), Values().ExtendedMode == mode ? TExtendedMode::emNone : mode);
  ShowMenuMarks();
  // The field is set only when its text differs, because each set fires EN_CHANGE and writes the
  // text back.
  if (TextOf(Control(idEditName)) != Values().ConsolidatedFileName) {
    SetText(Control(idEditName), Values().ConsolidatedFileName);
  }
}

void TMainWindow::OnCommand(int id, int code) {
  // Control ids and menu or key command ids share one switch; for controls, only the notification
  // code named is acted on.
  switch (id) {
    case idSearch:
      if (code == BN_CLICKED) SearchClick();
      return;
    case idCreateSingle:
      if (code == BN_CLICKED) CreateSingleClick();
      return;
    case idCreateAll:
      if (code == BN_CLICKED) CreateAllClick();
      return;
    case idRadioSingle:
    case idRadioConsolidated:
      if (code != BN_CLICKED) return;
      // The two stand in groups of their own (each with its fields): set as a pair.
      Values().Consolidated = id == idRadioConsolidated;
      SetChecked(Control(idRadioSingle), !Values().Consolidated);
      SetChecked(Control(idRadioConsolidated), Values().Consolidated);
      createShown_ = true;
      ShowModeControls();
      return;
    case idCheckStore:
      if (code != BN_CLICKED) return;
      Values().StoreInDirectory = Checked(Control(idCheckStore));
      ShowModeControls();
      return;
    case idEditDirectory:
      if (code == EN_CHANGE) Values().PlaylistDirectory = TextOf(Control(idEditDirectory));
      return;
    case idEditName:
      if (code == EN_CHANGE) Values().ConsolidatedFileName = TextOf(Control(idEditName));
      return;
    case idBrowseDirectory:
    case cmBrowseDirectory:
      return BrowseDirectory();
    case idBrowseName:
    case cmBrowseName:
      return BrowseName();
    case cmExit:
      // A stop is requested first; WM_CLOSE is then posted so that CloseWindow runs from the
      // message loop and waits for the job.
      session_.RequestStop();
      ::PostMessageW(Handle(), WM_CLOSE, 0, 0);
      return;
    case cmProperCase:
      return ToggleOption(&Options::ProperCase);
    case cmCut:
      return SwitchPathMode(TPathMode::pmCut);
    case cmRemovePath:
      return SwitchPathMode(TPathMode::pmRemove);
    case cmRelative:
      return SwitchPathMode(TPathMode::pmRelative);
    case cmExtendedM3u:
      return SwitchExtendedMode(TExtendedMode::emM3u);
    case cmExtendedPls:
      return SwitchExtendedMode(TExtendedMode::emPls);
    case cmXspf:
      return SwitchExtendedMode(TExtendedMode::emXspf);
    case cmMergeDiscs:
      return ToggleOption(&Options::MergeDiscs);
    case cmMusicFolder:
      return ChooseMusicFolder();
    case cmUtf8Names:
      return ToggleOption(&Options::Utf8Names);
    case cmOrderByTags:
      return ToggleOption(&Options::OrderByTags);
    case cmPrune:
      return ToggleOption(&Options::Prune);
    case cmFormats:
      // Each dialog writes its choice back into the options through its callback.
      return formats_.Open(Handle(), Values().FormatFlags,
                           [this](const TFormatFlags& flags) { Values().FormatFlags = flags; });
    case cmFields:
      return fields_.Open(Handle(), Values().FieldOrder,
                          [this](const TFieldOrder& order) { Values().FieldOrder = order; });
    case cmAbout:
      return about_.Open(Handle());
    default:
      return;
  }
}

void TMainWindow::CloseWindow() {
  // A search or run must not go on behind a closed window: stopped, and waited for.
  session_.Wait();
  // The dialogs are closed before the window they belong to.
  progress_.Drop();
  formats_.Close();
  fields_.Close();
  about_.Close();
  // The selection and the place are read while the tree and the window still exist.
  const std::string selected = tree_.SelectedPath();
  // A place once stored is kept up to date; a window never moved or resized stores none.
  std::optional<TWindowPlace> place;
  if (placeChanged_ || storedPlace_) place = WindowPlace();
  try {
    // A save error is shown, but the window is still destroyed.
    ShutDown(Values(), selected, settingsPath_, place);
  } catch (const std::exception& error) {
    ask_.ShowError(Handle(), error.what());
  }
  ::DestroyWindow(Handle());
}

LRESULT TMainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // No exception crosses the system's frames: what a command raises is said.
  try {
    switch (message) {
      case kDeliverMessage:
        // Runs the queued session calls on this thread.
        posted_->RunAll();
        return 0;
      case kStartupError:
        ask_.ShowError(Handle(), startupError_);
        return 0;
      case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
      case WM_NOTIFY: {
        LRESULT result = 0;
        auto& header = *reinterpret_cast<NMHDR*>(lParam);
        // The tree is asked first; a notification that neither handles goes to Default.
        if (tree_.OnNotify(header, result) || list_.OnNotify(header, result)) return result;
        break;
      }
      case WM_SIZE:
        Layout();
        // A size counts as the user's change only after the first show, and never for minimizing.
        if (shown_ && (wParam == SIZE_MAXIMIZED || wParam == SIZE_RESTORED)) placeChanged_ = true;
        return 0;
      case WM_EXITSIZEMOVE:
        // Ending a drag or a resize also marks the place as changed.
        placeChanged_ = true;
        return 0;
      case WM_GETMINMAXINFO: {
        // This is the same minimum frame as in RestorePlace, so the client never drops below the
        // designed size.
        RECT frame{0, 0, Scaled(kMinWidth, dpi_), Scaled(kBaseHeight + 24, dpi_)};
        ::AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, TRUE, WS_EX_CONTROLPARENT);
        auto& limits = *reinterpret_cast<MINMAXINFO*>(lParam);
        limits.ptMinTrackSize = {frame.right - frame.left, frame.bottom - frame.top};
        return 0;
      }
      case WM_DPICHANGED: {
        // The high word holds the new vertical DPI.
        dpi_ = HIWORD(wParam);
        const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
        // Fonts and layout follow the new DPI before the window takes the suggested rectangle,
        // whose WM_SIZE lays it out again.
        ApplyDpi();
        ::SetWindowPos(Handle(), nullptr, suggested.left, suggested.top,
                       suggested.right - suggested.left, suggested.bottom - suggested.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
      }
      case WM_CLOSE:
        CloseWindow();
        return 0;
      case WM_DESTROY:
        // Closing ends the message loop only when quitOnClose_ was set.
        if (quitOnClose_) ::PostQuitMessage(0);
        return 0;
      default:
        break;
    }
  } catch (const std::exception& error) {
    // An exception from any handler above becomes an error box, and the message counts as handled.
    ask_.ShowError(Handle(), error.what());
    return 0;
  }
  return Default(message, wParam, lParam);
}

}  // namespace ondrill
