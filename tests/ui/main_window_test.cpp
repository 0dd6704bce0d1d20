// The main window driven as a user drives it: clicks and key presses.
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/profile_file.h"
#include "ui/browse_edits.h"
#include "ui/event_adapters.h"
#include "ui/folder_tree.h"
#include "ui/form_about.h"
#include "ui/form_audio.h"
#include "ui/form_extm3u.h"
#include "ui/found_files_view.h"
#include "ui/main_window.h"
#include "ui_test_support.h"

using namespace ondrill;
using namespace ondrill::test;

namespace {

// Menu path to the submenu that holds the path-handling items. MenuPath appends one item name to
// it, so each test names only the last step.
const QStringList kPathMenu = {"&Options", "&File Manipulation"};

#ifdef _WIN32
// On Windows the item cuts a drive letter and elsewhere a mount point. The tests click it through
// this constant, so one menu path serves either build.
const char* const kCutItem = "&Cut Drive Letter";
#else
const char* const kCutItem = "&Cut Mount Point";
#endif

// Appends to a copy, so kPathMenu itself stays two entries long. For example, MenuPath("&Relative
// To Playlist") yields {"&Options", "&File Manipulation", "&Relative To Playlist"}.
QStringList MenuPath(const QString& item) {
  return QStringList(kPathMenu) << item;
}

// The settings file is named relative to the current working directory. Tests read it back as cwd
// / "folderplaylist.ini", so each test's directory gets its own copy.
void WriteSettings(const std::string& text) {
  WriteFile("folderplaylist.ini", text);
}

// Enough folders that a search is still running when the next event arrives,
// with the start folder stored.
template <typename WorkingDir>
void WriteFortyFolders(const WorkingDir& cwd) {
  // Makes folders F100 to F139, each holding one empty x.mp3, so a full search finds exactly 40
  // files. Three-digit numbers make the names sort as text in the same order as by number, which
  // the sorted-message check relies on.
  for (int folder = 0; folder < 40; ++folder) {
    WriteFile(cwd / ("Music/F" + std::to_string(100 + folder) + "/x.mp3"), "");
  }
  // The stored start folder is selected in the tree at start-up, so pressing the search button
  // searches Music without a click in the tree.
  WriteSettings("[extended]\nstart=" + (cwd / "Music") + "\n");
}

}  // namespace

// Each private slot is one Qt Test case. Most cases start fresh windows in their own working
// directory and build the folders and settings they need first.
class TestMainWindow : public QObject {
  Q_OBJECT

 private slots:
  // Folders the search could not read are counted in its message and listed
  // once it has ended; the next search starts afresh.
  void foldersTheSearchCouldNotReadAreCountedAndListed() {
    TempWorkingDir cwd;
    // Records what the window reports instead of showing it. Notices and Messages are kept apart,
    // and the two are checked separately below.
    ErrorRecorder errors;
    WriteFile(cwd / "Music/a.mp3", "");
    WriteFile("folderplaylist.ini", "[extended]\nstart=" + (cwd / "Music") + "\n");
    auto windows = StartWindows();
    TForm1& form = windows->Form1();
    // As the session hands them over from a search that met two such folders.
    form.SearchStarted();
    form.FolderUnreadable("/m/Locked", "Permission denied");
    form.FolderUnreadable("/m/Gone", "No such file or directory");
    // The status message is set here, before JobEnded, with the count of unreadable folders
    // appended in parentheses.
    form.SearchEnded(1, false);
    QCOMPARE(form.StatusPanels[2]->text(),
             QString("Message: Finished Search (2 folders could not be read)"));
    // Only the end of the job raises the notice. It has one heading line, then one line per
    // folder, in the order the folders were reported.
    form.JobEnded(TJobKind::jkSearch);
    QCOMPARE(errors.Notices,
             std::vector<std::string>{"Not searched, these folders could not be read:\n"
                                      "Cannot read folder /m/Locked: Permission denied\n"
                                      "Cannot read folder /m/Gone: No such file or directory"});
    // A real search of Music meets only readable folders. Its message drops the parenthesised
    // count, and the notice count stays at one, so the earlier folders are not reported again.
    ClickAndWait(form, form.btnSearchForMusic);
    QCOMPARE(form.StatusPanels[2]->text(), QString("Message: Finished Search"));
    QCOMPARE(errors.Notices.size(), size_t{1});
  }

  // Qt Test runs initTestCase before every other slot, wherever it is declared. Keeping the
  // application alive when the last window closes lets tests close a main window and then start
  // new windows.
  void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

  void startsWithTheDesignedControlsAndWritesSettingsAtClose() {
    TempWorkingDir cwd;
    // Only an empty Music folder exists and there is no settings file, so every value checked
    // below is a default.
    MakeDirs(cwd / "Music");
    auto windows = StartWindows();
    TForm1& form = windows->Form1();

    QCOMPARE(form.windowTitle(), QString("Ondrill"));
    QCOMPARE(form.size(), QSize(600, 525));
    QVERIFY(form.radioSinglePlaylists->isChecked());
    QVERIFY(!form.radioConsolidatedPlaylist->isChecked());
    QVERIFY(!form.checkboxSinglePlaylists->isChecked());
    QVERIFY(form.labelBatchStorePlaylists->isVisible());
    QVERIFY(!form.labelRemovePath->isVisible());
    // Both create buttons stay hidden and disabled until a search has found files and the output
    // mode picks one of them.
    for (QPushButton* button : {form.btnCreateSingle, form.btnCreateAll}) {
      QVERIFY(!button->isVisible());
      QVERIFY(!button->isEnabled());
    }
    QCOMPARE(form.btnSearchForMusic->text(), QString("&Begin Searching"));
    QVERIFY(!form.editSinglePlaylists->isVisible());
    QVERIFY(!form.editConsolidatedPlaylist->isVisible());
    // The per-folder playlist field starts at the working directory, the same value later written
    // as plspath.
    QCOMPARE(form.editSinglePlaylists->Text(), QString::fromStdString(cwd.Path()));
    QCOMPARE(form.labelBROWSE->text(), QString("Select Directory To Begin Scan For Audio Files"));
    // The first two panels have fixed widths. The third is only bounded below because it takes
    // what is left of the window's width.
    QCOMPARE(form.StatusPanels[0]->width(), 150);
    QCOMPARE(form.StatusPanels[1]->width(), 200);
    QVERIFY(form.StatusPanels[2]->width() >= 200);
    QVERIFY(!form.ReplacePathWith1->isVisible());
    QVERIFY(form.ExtendedPLSPLSv21->isVisible());  // offered, as on the command line
    QCOMPARE(form.SelectFormats1->shortcut(), QKeySequence(Qt::Key_F6));
    QCOMPARE(form.SelectExtendedM3USettings1->shortcut(), QKeySequence(Qt::Key_F7));
    // Stores a picture of the window as it stands; it checks nothing.
    SaveShot(&form, "main_window");
    // No stored start folder: the tree starts at the user's own folder.
    QCOMPARE(form.ShellTreeView1->SelectedPath(), QDir::homePath().toStdString());

    // Selecting Music before closing makes it the start folder that the close writes as
    // extended/start.
    QVERIFY(form.ShellTreeView1->SelectPath(cwd / "Music"));
    // No settings file in the working directory: the user's configuration folder,
    // made as the settings are written.
    const std::string config = cwd / "config/ondrill/folderplaylist.ini";
    QCOMPARE(form.SettingsPath(), config);
    // The configuration folder does not exist yet, so starting the window wrote nothing to disk.
    QVERIFY(!QFileInfo::exists(QString::fromStdString(cwd / "config")));
    form.close();
    // Closing wrote to the configuration path only; the working directory still has no settings
    // file.
    QVERIFY(!QFileInfo::exists("folderplaylist.ini"));
    const ProfileFile settings(config);
    QCOMPARE(settings.ReadString("formats", "mp3", ""), std::string("1"));
    // Neither moved nor resized: no place stored.
    QCOMPARE(settings.ReadString("window", "width", "none"), std::string("none"));
    QCOMPARE(settings.ReadString("extended", "start", ""), cwd / "Music");
    // plspath is stored as the working directory, matching the field's initial text, and consol as
    // 0 for per-folder output.
    QCOMPARE(settings.ReadString("extended", "plspath", ""), cwd.Path());
    QCOMPARE(settings.ReadString("extended", "consol", ""), std::string("0"));
  }

  void searchListsTheFilesAndOffersTheCreateButton() {
    TempWorkingDir cwd;
    // b.mp3 is written before a.mp3 and notes.txt is not audio, so the expected list shows both
    // the sorting and the format filter.
    WriteFile(cwd / "Music/b.mp3", "");
    WriteFile(cwd / "Music/a.mp3", "");
    WriteFile(cwd / "Music/Sub/c.mp3", "");
    WriteFile(cwd / "Music/notes.txt", "");
    WriteSettings("[extended]\nstart=" + (cwd / "Music") + "\n");
    auto windows = StartWindows();
    TForm1& form = windows->Form1();
    // The stored start folder is selected and scrolled into view.
    TFolderTree* tree = form.ShellTreeView1;
    QCOMPARE(tree->SelectedPath(), cwd / "Music");
    // Retried because scrolling the selection into view may happen only after the window is first
    // laid out and shown.
    QTRY_VERIFY(tree->viewport()->rect().contains(tree->visualRect(tree->currentIndex()).center()));

    ClickAndWait(form, form.btnSearchForMusic);

    const QString music = QString::fromStdString(cwd / "Music");
    // This is not a plain character-code sort: "Sub" would come before "a" by code, yet the files
    // directly in Music are listed first.
    const QStringList expected = {music + "/a.mp3", music + "/b.mp3", music + "/Sub/c.mp3"};
    QCOMPARE(form.MP3List->Texts(), expected);
    QCOMPARE(form.btnSearchForMusic->text(), QString("&Begin Searching"));
    // The two spaces in "Total  Found" are part of the panel text as the window writes it.
    QCOMPARE(form.StatusPanels[0]->text(), QString("Total  Found: 3"));
    QCOMPARE(form.StatusPanels[1]->text(), QString());
    QCOMPARE(form.StatusPanels[2]->text(), QString("Message: Finished Search"));
    QCOMPARE(form.labelBROWSE->text(), QString("File Listing"));
    QVERIFY(form.btnCreateAll->isVisible() && form.btnCreateAll->isEnabled());
    QVERIFY(!form.btnCreateSingle->isVisible());
    QVERIFY(form.ShellTreeView1->isEnabled());

    // Switching the output afterwards shows the other button, enabled, in the same place.
    Click(form.labelConsolidatedPlaylist);
    QVERIFY(form.btnCreateSingle->isVisible() && form.btnCreateSingle->isEnabled());
    QVERIFY(!form.btnCreateAll->isVisible());
    // Both create buttons share one place on the form, so only visibility tells which command is
    // offered.
    QCOMPARE(form.btnCreateSingle->geometry(), form.btnCreateAll->geometry());
    SaveShot(&form, "main_window_found");

    // A second search of an empty folder: nothing found, buttons off, heading kept.
    MakeDirs(cwd / "Empty");
    // A second search of a new folder replaces the earlier results instead of adding to them.
    QVERIFY(form.ShellTreeView1->SelectPath(cwd / "Empty"));
    ClickAndWait(form, form.btnSearchForMusic);
    QVERIFY(form.MP3List->Texts().isEmpty());
    QCOMPARE(form.StatusPanels[0]->text(), QString("Total  Found: 0"));
    QCOMPARE(form.StatusPanels[2]->text(), QString("Message: No Files Found"));
    QVERIFY(!form.btnCreateSingle->isEnabled());
    QVERIFY(!form.btnCreateAll->isEnabled());
    QVERIFY(form.btnCreateSingle->isVisible());  // visibility stays as the radios left it
    QCOMPARE(form.labelBROWSE->text(), QString("File Listing"));
  }

  void theListScrollsFarEnoughToShowItsLongestRow() {
    TempWorkingDir cwd;
    // Two folder names of 120 characters each make a row far wider than the list can show.
    const std::string deep = "Music/" + std::string(120, 'd') + "/" + std::string(120, 'e');
    WriteFile(cwd / "Music/a.mp3", "");
    WriteFile(cwd / (deep + "/z.mp3"), "");
    WriteFile(cwd / "Short/b.mp3", "");
    WriteSettings("[extended]\nstart=" + (cwd / "Music") + "\n");
    auto windows = StartWindows();
    TForm1& form = windows->Form1();
    TFoundFilesView* list = form.MP3List;
    ClickAndWait(form, form.btnSearchForMusic);
    QCOMPARE(list->Texts().size(), 2);

    const QString longest = QString::fromStdString(cwd / (deep + "/z.mp3"));
    const int textWidth = list->fontMetrics().horizontalAdvance(longest);
    // This checks the premise: if the row happened to fit, the scroll checks below would prove
    // nothing.
    QVERIFY(textWidth > 595);
    QCOMPARE(list->ScrollExtent(), 0);  // no room beyond what the rows need
    QScrollBar* bar = list->horizontalScrollBar();
    // The scroll range plus the visible width must cover the whole text. It is retried because the
    // range is updated after the rows are laid out.
    QTRY_VERIFY(bar->maximum() + list->viewport()->width() >= textWidth);
    // Scrolled to the end, the row's last character is in view.
    bar->setValue(bar->maximum());
    const int row = list->Texts().indexOf(longest);
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    // The row's rectangle is wider than its text. After scrolling to the end, the text's right end
    // lies inside the viewport, so the last character is visible.
    QVERIFY(rect.width() > textWidth);
    QVERIFY(rect.left() + textWidth < list->viewport()->width());
    SaveShot(&form, "main_window_long_row");

    // A new search measures its rows anew: a short list needs no sideways scroll.
    QVERIFY(form.ShellTreeView1->SelectPath(cwd / "Short"));
    ClickAndWait(form, form.btnSearchForMusic);
    QCOMPARE(list->Texts().size(), 1);
    // The one short row is narrower than the viewport, so the range measured for the long row must
    // not carry over.
    QVERIFY(list->RowWidth() < list->viewport()->width());
    QTRY_COMPARE(bar->maximum(), 0);
  }

  void aSearchThatFindsNothingLeavesTheHeading() {
    TempWorkingDir cwd;
    // Only nested empty folders exist: the search walks both and finds nothing to list.
    MakeDirs(cwd / "Empty/Deeper");
    WriteSettings("[extended]\nstart=" + (cwd / "Empty") + "\n");
    auto windows = StartWindows();
    TForm1& form = windows->Form1();
    ClickAndWait(form, form.btnSearchForMusic);
    QCOMPARE(form.StatusPanels[2]->text(), QString("Message: No Files Found"));
    // The heading keeps its start-up text because no listing was ever shown. After an earlier
    // listing, as in the previous case, "File Listing" would stay.
    QCOMPARE(form.labelBROWSE->text(), QString("Select Directory To Begin Scan For Audio Files"));
    QVERIFY(!form.btnCreateAll->isVisible() && !form.btnCreateAll->isEnabled());
  }

  void aSecondPressStopsTheSearch() {
    TempWorkingDir cwd;
    WriteFortyFolders(cwd);
    auto windows = StartWindows();
    TForm1& form = windows->Form1();

    // The press comes while the search is in its tenth folder.
    {
      // The hold keeps the search worker paused while this block runs, so the caption and the tree
      // can be checked mid-search. The block scopes the hold.
      WorkerHold hold(form, 10);
      Click(form.btnSearchForMusic);
      hold.WaitHeld();
      QCOMPARE(form.btnSearchForMusic->text(), QString("&Stop Searching"));
      QVERIFY(!form.ShellTreeView1->isEnabled());
      // The same button pressed while a search runs stops it instead of starting another.
      Click(form.btnSearchForMusic);
      // Waits until the window is idle, still inside the hold's block, so the stop is fully
      // handled before the checks below.
      WaitIdle(form);
    }

    QCOMPARE(form.StatusPanels[2]->text(), QString("Halted By User"));
    QCOMPARE(form.btnSearchForMusic->text(), QString("&Begin Searching"));
    QVERIFY(form.ShellTreeView1->isEnabled());
    QVERIFY(!form.Busy());
    // A halted search still remembers the folder it was searching.
    QCOMPARE(form.ScanRoot(), cwd / "Music");
    const qsizetype listed = form.MP3List->Texts().size();
    // Some folders but not all forty were listed, so the stop came part-way through the walk.
    QVERIFY(listed > 0 && listed < 40);
    // The visible list and the form's found files agree in length after the stop.
    QCOMPARE(listed, static_cast<qsizetype>(form.FoundFiles().size()));
    QCOMPARE(form.btnCreateAll->isEnabled(), listed > 0);
    QVERIFY(form.SearchHalted());
    // What was found before the stop: counted, listed, and what Create writes.
    QCOMPARE(form.StatusPanels[0]->text(), QString("Total  Found: %1").arg(listed));
    if (listed == 0) return;
    Click(form.labelConsolidatedPlaylist);
    form.editConsolidatedPlaylist->SetText("stopped");
    ClickAndWait(form, form.btnCreateSingle);
    // The playlist name typed without an extension gets ".m3u", so "stopped" is written as
    // "stopped.m3u".
    QCOMPARE(form.LastRun().Written, std::vector<std::string>{"stopped.m3u"});
    QCOMPARE(static_cast<qsizetype>(form.MusicLines().size()), listed);
    // Each written music line matches the listed row at the same position, in the same order.
    for (qsizetype row = 0; row < listed; ++row) {
      QCOMPARE(QString::fromStdString(form.MusicLines()[static_cast<size_t>(row)]),
               form.MP3List->Texts()[row]);
    }
  }

  // Every menu item has an access letter, none shared within its menu.
  void everyMenuItemHasItsOwnAccessLetter() {
    TempWorkingDir cwd;
    auto windows = StartWindows();
    TForm1& form = windows->Form1();
    // A std::function is used so that the lambda can call itself for each submenu.
    std::function<void(QMenu*)> check = [&](QMenu* menu) {
      QList<QKeySequence> letters;
      for (QAction* item : menu->actions()) {
        // Separators and hidden items take no access letter, so they are neither required to have
        // one nor counted against the others.
        if (item->isSeparator() || !item->isVisible()) continue;
        // QKeySequence::mnemonic yields Alt plus the letter after '&', or an empty sequence when
        // the text has no '&'.
        const QKeySequence letter = QKeySequence::mnemonic(item->text());
        QVERIFY2(!letter.isEmpty(), qPrintable(item->text()));
        // letters is local to each call, so clashes are checked within one menu only. A submenu
        // may reuse a letter of its parent menu.
        QVERIFY2(!letters.contains(letter), qPrintable(item->text()));
        letters << letter;
        if (item->menu() != nullptr) check(item->menu());
      }
    };
    // The top-level menus' own letters are not compared with each other here; the next test checks
    // them against the whole window.
    for (QAction* top : form.menuBar()->actions()) check(top->menu());
  }

  void everyCommandIsReachedByTabAndHasItsOwnKey() {
    TempWorkingDir cwd;
    ErrorRecorder errors;
    WriteFile(cwd / "Music/a.mp3", "");
    // storepls=1 ticks the store-in-folder box, so the folder field and its browse button are
    // shown and join the tab order.
    WriteSettings("[extended]\nstart=" + (cwd / "Music") + "\nstorepls=1\nplspath=" + cwd.Path() +
                  "\n");
    auto windows = StartWindows();
    TForm1& form = windows->Form1();
    ClickAndWait(form, form.btnSearchForMusic);

    // Tab from the tree visits each control shown, once, and comes back to the tree.
    auto tabCycle = [&form] {
      form.ShellTreeView1->setFocus();
      QList<QWidget*> seen;
      // At most 30 presses: if the focus never returns to the tree, the loop ends there and the
      // comparison fails instead of hanging.
      for (int press = 0; press < 30; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The loop breaks before appending, so the tree itself never appears in the list it
        // returns.
        if (QApplication::focusWidget() == form.ShellTreeView1) break;
        seen << QApplication::focusWidget();
      }
      return seen;
    };
    const QList<QWidget*> perFolder = tabCycle();
    const QList<QWidget*> expectPerFolder = {form.MP3List,
                                             form.radioSinglePlaylists,
                                             form.checkboxSinglePlaylists,
                                             form.editSinglePlaylists->Edit(),
                                             form.editSinglePlaylists->BrowseButton(),
                                             form.btnSearchForMusic,
                                             form.btnCreateAll};
    QCOMPARE(perFolder, expectPerFolder);
    // In consolidated mode the check box and the folder field are hidden, so they drop out of the
    // cycle and the other field and button take their places.
    Click(form.labelConsolidatedPlaylist);
    const QList<QWidget*> consolidated = tabCycle();
    const QList<QWidget*> expectConsolidated = {form.MP3List,
                                                form.radioConsolidatedPlaylist,
                                                form.editConsolidatedPlaylist->Edit(),
                                                form.editConsolidatedPlaylist->BrowseButton(),
                                                form.btnSearchForMusic,
                                                form.btnCreateSingle};
    QCOMPARE(consolidated, expectConsolidated);

    // One key each, clashing with no other key of the window.
    QList<QKeySequence> keys;
    for (QAction* menu : form.menuBar()->actions()) keys << QKeySequence::mnemonic(menu->text());
    for (QPushButton* button : {form.btnSearchForMusic, form.btnCreateAll, form.btnCreateSingle}) {
      keys << button->shortcut();
    }
    keys << form.editSinglePlaylists->BrowseButton()->shortcut()
         << form.editConsolidatedPlaylist->BrowseButton()->shortcut();
    // The casts give the initializer list a single element type across the label classes.
    for (QLabel* label : {static_cast<QLabel*>(form.labelSinglePlaylist),
                          static_cast<QLabel*>(form.labelConsolidatedPlaylist),
                          static_cast<QLabel*>(form.labelBatchStorePlaylists)}) {
      keys << QKeySequence::mnemonic(label->text());
    }
    for (const QKeySequence& key : keys) {
      QVERIFY2(!key.isEmpty(), qPrintable(key.toString()));
      QCOMPARE(keys.count(key), 1);
    }

    // The keys press their buttons: Alt+N browses for the playlist, Alt+C creates it.
    int browsed = 0;
    // The chooser replaces the file dialog, so no dialog opens. It counts its calls and returns a
    // fixed path containing a space.
    form.editConsolidatedPlaylist->SetChooser([&](QWidget*, const QString&, const QString&) {
      ++browsed;
      return QString::fromStdString(cwd / "Music/by key.m3u");
    });
    // A key presses its button as a click would, a moment later.
    QTest::keyClick(&form, Qt::Key_N, Qt::AltModifier);
    QTRY_COMPARE(browsed, 1);
    QTest::keyClick(&form, Qt::Key_C, Qt::AltModifier);
    // Alt+C presses the consolidated create button, which writes the path the chooser returned,
    // unchanged.
    QTRY_COMPARE(form.LastRun().Written, std::vector<std::string>{cwd / "Music/by key.m3u"});
    Click(form.labelSinglePlaylist);
    int folders = 0;
    // Returning an empty string acts as a cancelled folder choice. Only the call count matters
    // here.
    form.editSinglePlaylists->SetChooser([&](QWidget*, const QString&) {
      ++folders;
      return QString();
    });
    QTest::keyClick(&form, Qt::Key_D, Qt::AltModifier);
    QTRY_COMPARE(folders, 1);
    // The labels' keys press their radio buttons and the check box.
    QTest::keyClick(&form, Qt::Key_L, Qt::AltModifier);
    QTRY_VERIFY(form.radioConsolidatedPlaylist->isChecked());
    QVERIFY(form.Values().Consolidated);
    QTest::keyClick(&form, Qt::Key_G, Qt::AltModifier);
    QTRY_VERIFY(form.radioSinglePlaylists->isChecked());
    // The current state is read first, so the toggle is checked whatever the check box held
    // before.
    const bool stored = form.checkboxSinglePlaylists->isChecked();
    QTest::keyClick(&form, Qt::Key_T, Qt::AltModifier);
    QTRY_COMPARE(form.checkboxSinglePlaylists->isChecked(), !stored);
    // None of the key presses above produced an error message.
    QVERIFY(errors.Messages.empty());
  }

  void closingTheWindowOrExitDuringASearchStopsItAndSavesTheSettings() {
    struct Case {
      const char* how;
      std::function<void(TForm1&)> stop;
    };
    // Two ways of closing. Each case runs in its own working directory with its own windows.
    const Case cases[] = {
        {"the title-bar button", [](TForm1& form) { form.close(); }},
        {"File > Exit",
         [](TForm1& form) {
           ClickMenu(&form, {"&File", "E&xit"});
         }},
    };
    for (const Case& c : cases) {
      TempWorkingDir cwd;
      WriteFortyFolders(cwd);
      auto windows = StartWindows();
      TForm1& form = windows->Form1();
      ClickMenu(&form, MenuPath("Re&move Path Completely"));  // an option only the close saves
      bool stoppedWhileSearching = false;
      {
        // Held, so that the close arrives while the search is still running.
        WorkerHold hold(form, 5);
        Click(form.btnSearchForMusic);
        hold.WaitHeld();
        // Recorded before the close, so a case where the search had already finished fails instead
        // of passing quietly.
        stoppedWhileSearching = form.Searching();
        c.stop(form);
        // Closing stopped the search and waited for it.
        QVERIFY2(!form.Busy(), c.how);
      }

      QVERIFY2(stoppedWhileSearching, c.how);
      QVERIFY(!form.isVisible());
      QVERIFY(!form.Searching());
      // A close during a search counts as a halt, as the second press of the search button does.
      QVERIFY(form.SearchHalted());
      QVERIFY(form.FoundFiles().size() < 40);
      QCOMPARE(form.StatusPanels[2]->text(), QString("Halted By User"));
      QCOMPARE(form.btnSearchForMusic->text(), QString("&Begin Searching"));
      // The close writes to the working directory because WriteFortyFolders put a settings file
      // there.
      const ProfileFile settings(cwd / "folderplaylist.ini");
      QCOMPARE(settings.ReadString("extended", "start", ""), cwd / "Music");
      QCOMPARE(settings.ReadString("extended", "path", ""), std::string("remove"));
    }
  }

  void whileItSearchesTheWindowShowsWhereAndTakesNoPlaylistCommand() {
    TempWorkingDir cwd;
    WriteFortyFolders(cwd);
    auto windows = StartWindows();
    TForm1& form = windows->Form1();
    // The first search runs to its end, so the second starts with both create buttons enabled.
    ClickAndWait(form, form.btnSearchForMusic);  // a first search enables both create buttons
    QVERIFY(form.btnCreateAll->isEnabled() && form.btnCreateSingle->isEnabled());

    // What the window shows at each pause of the second search.
    struct Seen {
      QString caption, total, message;
      bool createSingle, createAll, tree;
      size_t found;
    };
    std::vector<Seen> seen;
    QTimer sampler;
    // An interval of zero fires on every pass of the event loop, sampling the window between the
    // worker's updates.
    sampler.setInterval(0);
    QObject::connect(&sampler, &QTimer::timeout, &form, [&] {
      // Before the first folder the message panel reads as the last search left it.
      if (!form.Searching() || !form.StatusPanels[2]->text().startsWith("Message: Searching")) {
        return;
      }
      // Copies out everything under test at this moment. The checks run afterwards, so a failure
      // does not stop the sampling mid-search.
      seen.push_back({form.btnSearchForMusic->text(), form.StatusPanels[0]->text(),
                      form.StatusPanels[2]->text(), form.btnCreateSingle->isEnabled(),
                      form.btnCreateAll->isEnabled(), form.ShellTreeView1->isEnabled(),
                      form.FoundFiles().size()});
    });
    sampler.start();
    {
      // Held in the middle for a while, and in the start folder first.
      WorkerHold hold(form, 20);
      Click(form.btnSearchForMusic);
      hold.WaitHeld();
      // qWait keeps the event loop running for 50 milliseconds, so the sampler records several
      // moments while the search is held.
      QTest::qWait(50);
    }
    sampler.stop();

    QVERIFY(!seen.empty());
    const QString music = QString::fromStdString(cwd / "Music");
    QStringList messages;
    for (const Seen& at : seen) {
      QCOMPARE(at.caption, QString("&Stop Searching"));
      // Throughout the search, neither create command nor the tree takes input.
      QVERIFY(!at.createSingle && !at.createAll && !at.tree);
      // Before the first listing the panel still reads as the press left it.
      QVERIFY2(at.total == QString("Total  Found: %1").arg(at.found) ||
                   (at.found == 0 && at.total == "Total  Found:"),
               qPrintable(at.total));
      QVERIFY2(at.message.startsWith("Message: Searching " + music) && at.message.endsWith("..."),
               qPrintable(at.message));
      messages << at.message;
    }
    // The folders follow the walk: the start folder, then F100 to F139.
    QStringList walked = messages;
    // The messages are compared with a sorted copy. The start folder's message ends in "..." right
    // after the folder's path, while each subfolder's has "/" there; "." sorts before "/", so the
    // start folder comes first and F100 to F139 follow.
    walked.sort();
    QCOMPARE(messages, walked);

    QCOMPARE(form.btnSearchForMusic->text(), QString("&Begin Searching"));
    // Once released, the search reaches all forty files and ends unhalted.
    QCOMPARE(form.StatusPanels[0]->text(), QString("Total  Found: 40"));
    QCOMPARE(form.StatusPanels[2]->text(), QString("Message: Finished Search"));
    QVERIFY(form.btnCreateAll->isEnabled() && form.btnCreateSingle->isEnabled());
    QVERIFY(form.ShellTreeView1->isEnabled());
    QVERIFY(!form.SearchHalted());
  }

  void theMessageSaysWhereProperCaseKeptTheNames() {
    TempWorkingDir cwd;
    // The extension is upper case. If the all-capitals name also exists, the file system ignores
    // case and the test cannot tell the two apart.
    WriteFile(cwd / "Music/loud song.MP3", "");
    if (QFileInfo::exists(QString::fromStdString(cwd / "Music/LOUD SONG.mp3"))) {
      QSKIP("this file system ignores the case of names");
    }
    // case=1 in the settings turns Proper Case on from start-up.
    WriteSettings("[extended]\nstart=" + (cwd / "Music") + "\ncase=1\n");
    auto windows = StartWindows();
    TForm1& form = windows->Form1();
    ClickAndWait(form, form.btnSearchForMusic);
    QCOMPARE(form.StatusPanels[2]->text(),
             QString("Message: Finished Search - Proper Case skipped where names are "
                     "case-sensitive"));
    QCOMPARE(form.MP3List->Texts().size(), 1);
    QVERIFY(form.MP3List->Texts()[0].endsWith("/Music/loud song.MP3"));  // names the file

    // Without Proper Case the next search has nothing to say about it.
    ClickMenu(&form, MenuPath("&Do Proper Case of Filenames on Search"));
    ClickAndWait(form, form.btnSearchForMusic);
    QCOMPARE(form.StatusPanels[2]->text(), QString("Message: Finished Search"));
  }

  void aFormatsChangeDuringASearchAppliesFromTheNextSearch() {
    TempWorkingDir cwd;
    WriteFile(cwd / "Music/A/1.mp3", "");
    WriteFile(cwd / "Music/B/2.ogg", "");
    WriteSettings("[extended]\nstart=" + (cwd / "Music") + "\n");
    auto windows = StartWindows();
    TForm1& form = windows->Form1();
    // FormAudio is the formats dialog that F6 opens.
    TFormAudio& formats = windows->FormAudio();

    // F6 at the first pause, in the start folder: OGG ticked and stored.
    bool stored = false;
    // Runs once the dialog appears and acts as the user inside it: it ticks OGG through its label
    // and presses SpeedButton1. stored records that the lambda ran.
    WhenShown(&formats, [&] {
      Click(formats.LabelOGG);
      Click(formats.SpeedButton1);
      stored = true;
    });
    {
      WorkerHold hold(form);
      Click(form.btnSearchForMusic);
      hold.WaitHeld();
      // F6 is sent to the list, a child control, and still opens the window's dialog.
      QTest::keyClick(form.MP3List, Qt::Key_F6);
      QTRY_VERIFY(stored);
    }

    QVERIFY(stored);
    // The new format is part of the option state at once.
    QVERIFY(form.Values().FormatFlags.Ogg);
    const QString music = QString::fromStdString(cwd / "Music");
    // The running search kept the formats it started with, so B/2.ogg is not listed.
    QCOMPARE(form.MP3List->Texts(), QStringList{music + "/A/1.mp3"});
    QCOMPARE(form.StatusPanels[0]->text(), QString("Total  Found: 1"));

    ClickAndWait(form, form.btnSearchForMusic);
    // The next search uses the updated formats and lists the OGG file too.
    QCOMPARE(form.MP3List->Texts(), (QStringList{music + "/A/1.mp3", music + "/B/2.ogg"}));
  }

  void pathItemsAreExclusiveAndTheNoteFollowsRemove() {
    TempWorkingDir cwd;
    auto windows = StartWindows();
    TForm1& form = windows->Form1();

    // Remove checks its item and shows the note label that explains it.
    ClickMenu(&form, MenuPath("Re&move Path Completely"));
    QVERIFY(form.RemovePathCompletely1->isChecked());
    QVERIFY(form.labelRemovePath->isVisible());
    QCOMPARE(form.Values().PathMode, TPathMode::pmRemove);

    // Choosing Cut unchecks Remove and hides the note; the items act as a group.
    ClickMenu(&form, MenuPath(kCutItem));
    QVERIFY(form.Cutleft1->isChecked());
    QVERIFY(!form.RemovePathCompletely1->isChecked());
    QVERIFY(!form.labelRemovePath->isVisible());
    QCOMPARE(form.Values().PathMode, TPathMode::pmCut);

    ClickMenu(&form, MenuPath("Re&move Path Completely"));
    // The first click checks Remove and unchecks Cut. The second unchecks Remove and leaves no
    // mode at all.
    ClickMenu(&form, MenuPath("Re&move Path Completely"));
    QVERIFY(!form.RemovePathCompletely1->isChecked());
    QVERIFY(!form.Cutleft1->isChecked());  // unchecking one never checks the other
    QVERIFY(!form.labelRemovePath->isVisible());
    QCOMPARE(form.Values().PathMode, TPathMode::pmNone);

    // The relative item is the third of the group.
    ClickMenu(&form, MenuPath(kCutItem));
    ClickMenu(&form, MenuPath("&Relative To Playlist"));
    QVERIFY(form.RelativeToPlaylist1->isChecked());
    QVERIFY(!form.Cutleft1->isChecked() && !form.RemovePathCompletely1->isChecked());
    QCOMPARE(form.Values().PathMode, TPathMode::pmRelative);
    // Remove after Relative unchecks Relative and shows the note again.
    ClickMenu(&form, MenuPath("Re&move Path Completely"));
    QVERIFY(!form.RelativeToPlaylist1->isChecked());
    QVERIFY(form.labelRemovePath->isVisible());
    ClickMenu(&form, MenuPath("&Relative To Playlist"));
    // Clicking Relative twice leaves the whole group unchecked.
    ClickMenu(&form, MenuPath("&Relative To Playlist"));
    QVERIFY(!form.RelativeToPlaylist1->isChecked() && !form.RemovePathCompletely1->isChecked());
    QCOMPARE(form.Values().PathMode, TPathMode::pmNone);

    // Proper Case is a separate toggle, outside the path group.
    ClickMenu(&form, MenuPath("&Do Proper Case of Filenames on Search"));
    QVERIFY(form.DoProperCaseofFilenames1->isChecked());
    QVERIFY(form.Values().ProperCase);
    ClickMenu(&form, MenuPath("&Do Proper Case of Filenames on Search"));
    QVERIFY(!form.Values().ProperCase);
  }

  void theExtendedItemSwitchesTheDefaultPlaylistName() {
    struct Case {
      const char* before;
      const char* afterOn;
    };
    // Only the exact default name is switched. Lower case or any other name is left as typed.
    const Case cases[] = {
        {"C:\\Playlist.pls", "C:\\Playlist.m3u"},
        {"c:\\playlist.pls", "c:\\playlist.pls"},  // exact, case-sensitive
        {"D:\\Mine.pls", "D:\\Mine.pls"},
    };
    for (const Case& c : cases) {
      TempWorkingDir cwd;
      auto windows = StartWindows();
      TForm1& form = windows->Form1();
      Click(form.labelConsolidatedPlaylist);
      QLineEdit* edit = form.editConsolidatedPlaylist->Edit();
      edit->clear();
      // keyClicks types character by character, as a user would, so the field's edit handling runs
      // for each key.
      QTest::keyClicks(edit, c.before);

      ClickMenu(&form, {"&Options", "&Extended M3U Playlists"});
      QVERIFY(form.ExtendedM3UPlaylists1->isChecked());
      QCOMPARE(form.Values().ExtendedMode, TExtendedMode::emM3u);
      QCOMPARE(edit->text(), QString(c.afterOn));
      // The changed name is also what the option state carries, not only the field's text.
      QCOMPARE(form.Values().ConsolidatedFileName, std::string(c.afterOn));

      // Switching it off changes no name.
      edit->clear();
      QTest::keyClicks(edit, "C:\\Playlist.m3u");
      ClickMenu(&form, {"&Options", "&Extended M3U Playlists"});
      QVERIFY(!form.ExtendedM3UPlaylists1->isChecked());
      QCOMPARE(form.Values().ExtendedMode, TExtendedMode::emNone);
      QCOMPARE(edit->text(), QString("C:\\Playlist.m3u"));
    }
  }

  void thePortableChoicesAreMenuChecksStoredInTheSettings() {
    TempWorkingDir cwd;
    // path, m3u8 and order are each read from the settings into a checked menu item.
    WriteSettings("[extended]\npath=relative\nm3u8=1\norder=tags\n");
    {
      auto windows = StartWindows();
      TForm1& form = windows->Form1();
      QVERIFY(form.RelativeToPlaylist1->isChecked());
      QVERIFY(form.Utf8Names1->isChecked() && form.OrderByTags1->isChecked());
      QCOMPARE(form.Values().PathMode, TPathMode::pmRelative);
      QVERIFY(form.Values().Utf8Names && form.Values().OrderByTags);

      ClickMenu(&form, {"&Options", "&UTF-8 Names (.m3u8)"});
      QVERIFY(!form.Utf8Names1->isChecked() && !form.Values().Utf8Names);
      ClickMenu(&form, {"&Options", "&Order Folders by Disc and Track"});
      QVERIFY(!form.OrderByTags1->isChecked() && !form.Values().OrderByTags);
      // Choosing PLS sets the mode that the close writes as "pls".
      ClickMenu(&form, {"&Options", "Extended &PLS, ver 2"});
      QCOMPARE(form.Values().ExtendedMode, TExtendedMode::emPls);

      // A picture of the menu with its items.
      QMenu* options = nullptr;
      for (QAction* top : form.menuBar()->actions()) {
        if (top->text() == "&Options") options = top->menu();
      }
      QVERIFY(options != nullptr);
      // Opens the menu at a point in the window, mapped to screen coordinates. The wait lets it
      // show before the picture is taken.
      options->popup(form.mapToGlobal(QPoint(60, 20)));
      QTest::qWait(50);
      SaveShot(options, "options_menu");
      options->hide();
      form.close();
    }
    // Read after the block ends, when the close has written the settings file.
    const ProfileFile written("folderplaylist.ini");
    QCOMPARE(written.ReadString("extended", "m3u8", ""), std::string("0"));
    // Ordering turned off is stored as "name", and the path mode from the start is written back
    // unchanged.
    QCOMPARE(written.ReadString("extended", "order", ""), std::string("name"));
    QCOMPARE(written.ReadString("extended", "mode", ""), std::string("pls"));
    QCOMPARE(written.ReadString("extended", "path", ""), std::string("relative"));
  }

  void theChoicesForOtherReadersAreMenuItemsStoredInTheSettings() {
    TempWorkingDir cwd;
    WriteSettings("[extended]\nmode=pls\n");
    {
      auto windows = StartWindows();
      TForm1& form = windows->Form1();
      // Sets the field's text directly, without typing.
      form.editConsolidatedPlaylist->SetText("C:\\Playlist.pls");
      // XSPF is one of the exclusive forms, and the default name follows it.
      ClickMenu(&form, {"&Options", "&XSPF Playlists"});
      QVERIFY(form.XspfPlaylists1->isChecked() && !form.ExtendedPLSPLSv21->isChecked());
      QCOMPARE(form.Values().ExtendedMode, TExtendedMode::emXspf);
      QCOMPARE(form.editConsolidatedPlaylist->Text(), QString("C:\\Playlist.xspf"));
      ClickMenu(&form, {"&Options", "&Extended M3U Playlists"});
      QVERIFY(!form.XspfPlaylists1->isChecked());
      // Switching to M3U cleared XSPF. Clicking XSPF again leaves it checked, so the saved mode
      // below is "xspf".
      ClickMenu(&form, {"&Options", "&XSPF Playlists"});

      ClickMenu(&form, {"&Options", "Merge &Disc Folders into One Playlist"});
      QVERIFY(form.MergeDiscFolders1->isChecked() && form.Values().MergeDiscs);

      // The music folder is asked for, then shown in the item; a second click clears it.
      QString asked;
      // Replaces the folder prompt. asked records that the prompt was used, and the lambda answers
      // as a chosen folder.
      form.AskMusicFolder = [&](QWidget*, const QString&) {
        asked = "yes";
        return QString("/srv/music");
      };
      ClickMenu(&form, {"&Options", "&File Manipulation", "Relative To Music &Folder..."});
      QCOMPARE(asked, QString("yes"));
      QCOMPARE(form.Values().RelativeTo, std::string("/srv/music"));
      QVERIFY(form.RelativeToMusicFolder1->isChecked());
      // Once set, the item's text shows the chosen folder in place of the trailing dots.
      QCOMPARE(form.RelativeToMusicFolder1->text(),
               QString("Relative To Music &Folder: /srv/music"));
      // The item's text changed, so the second click must use the new label. That click clears the
      // folder instead of asking again.
      ClickMenu(&form, {"&Options", "&File Manipulation", "Relative To Music &Folder: /srv/music"});
      QVERIFY(!form.RelativeToMusicFolder1->isChecked() && form.Values().RelativeTo.empty());
      // Cancelled, nothing is set.
      form.AskMusicFolder = [](QWidget*, const QString&) { return QString(); };
      ClickMenu(&form, {"&Options", "&File Manipulation", "Relative To Music &Folder..."});
      QVERIFY(form.Values().RelativeTo.empty());
      form.AskMusicFolder = [](QWidget*, const QString&) { return QString("/srv/music"); };
      // Chosen once more, so the close stores the folder as relativeto.
      ClickMenu(&form, {"&Options", "&File Manipulation", "Relative To Music &Folder..."});
      form.close();
    }
    const ProfileFile written("folderplaylist.ini");
    QCOMPARE(written.ReadString("extended", "mode", ""), std::string("xspf"));
    QCOMPARE(written.ReadString("extended", "mergediscs", ""), std::string("1"));
    QCOMPARE(written.ReadString("extended", "relativeto", ""), std::string("/srv/music"));
    // New windows read the three values back and check their items again.
    auto windows = StartWindows();
    QVERIFY(windows->Form1().XspfPlaylists1->isChecked());
    QVERIFY(windows->Form1().MergeDiscFolders1->isChecked());
    QVERIFY(windows->Form1().RelativeToMusicFolder1->isChecked());
  }

  void thePlsModeFromTheSettingsIsClearedByTheM3uItem() {
    TempWorkingDir cwd;
    WriteSettings("[extended]\nmode=pls\n");
    auto windows = StartWindows();
    TForm1& form = windows->Form1();
    // mode=pls from the settings checks the PLS item at start-up.
    QVERIFY(form.ExtendedPLSPLSv21->isChecked());
    QVERIFY(form.ExtendedPLSPLSv21->isVisible());
    form.editConsolidatedPlaylist->SetText("C:\\Playlist.pls");
    // The M3U item clears PLS and switches the default name's extension from .pls to .m3u.
    ClickMenu(&form, {"&Options", "&Extended M3U Playlists"});
    QVERIFY(!form.ExtendedPLSPLSv21->isChecked());
    QVERIFY(form.ExtendedM3UPlaylists1->isChecked());
    QCOMPARE(form.editConsolidatedPlaylist->Text(), QString("C:\\Playlist.m3u"));
    // The PLS item is the mirror image of the M3U rule.
    ClickMenu(&form, {"&Options", "Extended &PLS, ver 2"});
    QVERIFY(form.ExtendedPLSPLSv21->isChecked());
    QVERIFY(!form.ExtendedM3UPlaylists1->isChecked());
    QCOMPARE(form.editConsolidatedPlaylist->Text(), QString("C:\\Playlist.pls"));
  }

  void labelsRadiosAndTheCheckBoxFollowTheLayoutRules() {
    TempWorkingDir cwd;
    auto windows = StartWindows();
    TForm1& form = windows->Form1();

    // The label of the checked radio changes nothing.
    Click(form.labelSinglePlaylist);
    QVERIFY(form.radioSinglePlaylists->isChecked());
    QVERIFY(!form.btnCreateAll->isVisible());

    // Clicking the label toggles the check box and shows or hides the folder field with it.
    Click(form.labelBatchStorePlaylists);
    QVERIFY(form.checkboxSinglePlaylists->isChecked());
    QVERIFY(form.editSinglePlaylists->isVisible());
    QVERIFY(form.Values().StoreInDirectory);
    Click(form.labelBatchStorePlaylists);
    QVERIFY(!form.checkboxSinglePlaylists->isChecked());
    QVERIFY(!form.editSinglePlaylists->isVisible());
    Click(form.checkboxSinglePlaylists);
    QVERIFY(form.checkboxSinglePlaylists->isChecked());
    QVERIFY(form.editSinglePlaylists->isVisible());

    // Consolidated mode hides every per-folder control and shows the consolidated field with its
    // button.
    Click(form.radioConsolidatedPlaylist);
    QVERIFY(form.Values().Consolidated);
    QVERIFY(form.editConsolidatedPlaylist->isVisible());
    QVERIFY(!form.editSinglePlaylists->isVisible());
    QVERIFY(!form.checkboxSinglePlaylists->isVisible());
    QVERIFY(!form.labelBatchStorePlaylists->isVisible());
    QVERIFY(form.btnCreateSingle->isVisible());
    QVERIFY(!form.btnCreateAll->isVisible());
    QVERIFY(!form.btnCreateSingle->isEnabled());  // layout never enables

    Click(form.labelSinglePlaylist);
    QVERIFY(!form.Values().Consolidated);
    QVERIFY(form.btnCreateAll->isVisible());
    QVERIFY(!form.btnCreateSingle->isVisible());
    QVERIFY(form.checkboxSinglePlaylists->isVisible());
    QVERIFY(form.labelBatchStorePlaylists->isVisible());
    QVERIFY(form.editSinglePlaylists->isVisible());  // the box is still checked
    QVERIFY(!form.editConsolidatedPlaylist->isVisible());

    // Typing in the fields is the option state.
    QLineEdit* folder = form.editSinglePlaylists->Edit();
    folder->clear();
    QTest::keyClicks(folder, "/tmp/lists");
    // The typed text reaches the option state without any other step.
    QCOMPARE(form.Values().PlaylistDirectory, std::string("/tmp/lists"));
  }

  void theTreeAndTheListTakeTheRoomOfAResizedWindow() {
    TempWorkingDir cwd;
    for (const char* song : {"Live/01 Intro.mp3", "Live/02 Overture.mp3", "Studio/01 Dawn.mp3",
                             "Studio/02 Noon.mp3", "Studio/03 Dusk.mp3"}) {
      WriteFile(cwd / ("Music/" + std::string(song)), "");
    }
    WriteSettings("[extended]\nstart=" + (cwd / "Music") + "\n");
    auto windows = StartWindows();
    TForm1& form = windows->Form1();
    QCOMPARE(form.size(), QSize(600, 525));  // the first size
    ClickAndWait(form, form.btnSearchForMusic);
    const int searchTop = form.btnSearchForMusic->y();
    const int radioTop = form.radioConsolidatedPlaylist->y();
    struct Case {
      int width, height, split, musicWidth, buttonLeft, extent;
    };
    // In both cases the two panels' widths add up to 10 pixels less than the window's width: 295 +
    // 295 = 590 at 600, and 450 + 540 = 990 at 1000. The list needs no sideways scroll either way.
    const Case cases[] = {{600, 525, 295, 295, 430, 0}, {1000, 700, 450, 540, 830, 0}};
    for (const Case& c : cases) {
      form.resize(c.width, c.height);
      QTRY_COMPARE(form.size(), QSize(c.width, c.height));
      // The tree and the list take all the added height. At 700 high, extra is 175, so each is 217
      // + 175 = 392 pixels tall.
      const int extra = c.height - 525;
      QCOMPARE(form.panelBROWSE->width(), c.split);
      QCOMPARE(form.panelMUSIC->x(), c.split);
      QCOMPARE(form.panelMUSIC->width(), c.musicWidth);
      QCOMPARE(form.btnCreateSingle->x(), c.buttonLeft);
      QCOMPARE(form.btnCreateAll->x(), c.buttonLeft);
      QCOMPARE(form.MP3List->ScrollExtent(), c.extent);
      QCOMPARE(form.ShellTreeView1->height(), 217 + extra);
      // The tree is 4 pixels narrower than its panel: 291 at the first size and 446 at the second.
      QCOMPARE(form.ShellTreeView1->width(), c.split - 4);
      QCOMPARE(form.MP3List->height(), 217 + extra);
      // What lies below the tree and the list moves down with their bottoms.
      QCOMPARE(form.btnSearchForMusic->y(), searchTop + extra);
      QCOMPARE(form.radioConsolidatedPlaylist->y(), radioTop + extra);
      QVERIFY(form.panelBROWSE->geometry().bottom() < form.labelSinglePlaylist->y());
      QVERIFY(form.btnSearchForMusic->geometry().bottom() < form.centralWidget()->height());
      SaveShot(&form, QString("main_window_%1x%2").arg(c.width).arg(c.height));
    }
    // A size below the first size is clamped back to 600 by 525, so the first size is also the
    // smallest.
    form.resize(400, 300);
    QTRY_COMPARE(form.size(), QSize(600, 525));
  }

  void aMovedOrResizedWindowKeepsItsPlaceInTheSettings() {
    TempWorkingDir cwd;
    // A settings file in the working directory makes the close write there.
    WriteSettings("[extended]\nconsol=0\n");
    {
      auto windows = StartWindows();
      TForm1& form = windows->Form1();
      form.resize(760, 580);
      form.move(40, 30);
      // Retried because the move may take effect only after the event loop has run.
      QTRY_COMPARE(form.pos(), QPoint(40, 30));
      form.close();
    }
    const ProfileFile settings("folderplaylist.ini");
    QCOMPARE(settings.ReadString("window", "left", ""), std::string("40"));
    QCOMPARE(settings.ReadString("window", "top", ""), std::string("30"));
    QCOMPARE(settings.ReadString("window", "width", ""), std::string("760"));
    QCOMPARE(settings.ReadString("window", "height", ""), std::string("580"));
    // A window that is not maximized is stored as 0.
    QCOMPARE(settings.ReadString("window", "maximized", ""), std::string("0"));
    {
      auto windows = StartWindows();
      TForm1& form = windows->Form1();
      QCOMPARE(form.size(), QSize(760, 580));
      QCOMPARE(form.pos(), QPoint(40, 30));
      // The stored height of 580 is 55 more than 525, so the tree grows from 217 to 272.
      QCOMPARE(form.ShellTreeView1->height(), 217 + 55);
      SaveShot(&form, "main_window_resized");
      form.close();  // not moved this time: the stored place is written as it is
    }
    QCOMPARE(ProfileFile("folderplaylist.ini").ReadString("window", "width", ""),
             std::string("760"));

    // A place off every screen, or half a place, is not taken.
    for (const char* place : {"[window]\nleft=-30000\ntop=-30000\nwidth=700\nheight=600\n",
                              "[window]\nleft=10\nwidth=700\nheight=600\n"}) {
      WriteSettings(place);
      auto windows = StartWindows();
      QCOMPARE(windows->Form1().size(), QSize(600, 525));
      windows->Form1().hide();
    }
  }

  void theWindowShowsTheProgramsIcon() {
    TempWorkingDir cwd;
    auto windows = StartWindows();
    const QIcon icon = windows->Form1().windowIcon();
    QVERIFY(!icon.isNull());
    // The pixel read is an eighth of the way across and halfway down: (2, 8) at 16, (4, 16) at 32
    // and (32, 128) at 256.
    for (const int size : {16, 32, 256}) {
      const QImage image = icon.pixmap(size, size).toImage();
      QCOMPARE(image.size(), QSize(size, size));
      // The icon's blue square, drawn: not an empty pixmap.
      QCOMPARE(image.pixelColor(size / 8, size / 2), QColor("#2d5f8b"));
    }
  }

  void functionKeysOpenTheOptionDialogs() {
    TempWorkingDir cwd;
    auto windows = StartWindows();
    TForm1& form = windows->Form1();
    bool formatsShown = false;
    WhenShown(&windows->FormAudio(), [&] {
      // Accepted when the dialog is modal or any modal widget is active while it shows.
      formatsShown = windows->FormAudio().isModal() || QApplication::activeModalWidget();
      windows->FormAudio().close();
    });
    // F6 goes to the list and F7 goes to the tree: either child passes the window's keys on to it.
    QTest::keyClick(form.MP3List, Qt::Key_F6);
    QTRY_VERIFY(formatsShown);
    QTRY_VERIFY(!windows->FormAudio().isVisible());

    bool fieldsShown = false;
    WhenShown(&windows->FormEXTM3U(), [&] {
      fieldsShown = QApplication::activeModalWidget() == &windows->FormEXTM3U();
      windows->FormEXTM3U().close();
    });
    // The offscreen platform does not hand activation back when a dialog closes.
    Activate(&form);
    QTest::keyClick(form.ShellTreeView1, Qt::Key_F7);
    QTRY_VERIFY(fieldsShown);

    bool aboutShown = false;
    WhenShown(&windows->FormAbout(), [&] {
      aboutShown = QApplication::activeModalWidget() == &windows->FormAbout();
      Click(windows->FormAbout().SpeedButton1);
    });
    // Help > About; SpeedButton1 closes that dialog.
    ClickMenu(&form, {"&Help", "&About Ondrill"});
    // Checked without retrying, so the dialog has opened and closed by the time ClickMenu returns.
    QVERIFY(aboutShown);
    QVERIFY(!windows->FormAbout().isVisible());
  }

  void settingsRestoreTheLayoutAndTheFields() {
    TempWorkingDir cwd;
    MakeDirs(cwd / "Lists");
    // The stored values set consolidated mode, a stored playlist folder, Remove, Proper Case, M3U
    // mode and a [m3uorder] section.
    WriteSettings("[extended]\nconsol=1\nstorepls=1\nplspath=" + (cwd / "Lists") +
                  "\npath=remove\ncase=1\nmode=m3u\n[m3uorder]\nfirst=5\nsecond=4\n");
    auto windows = StartWindows();
    TForm1& form = windows->Form1();

    QVERIFY(form.radioConsolidatedPlaylist->isChecked());
    QVERIFY(form.editConsolidatedPlaylist->isVisible());
    QVERIFY(form.btnCreateSingle->isVisible());
    QVERIFY(!form.btnCreateSingle->isEnabled());
    QVERIFY(!form.btnCreateAll->isVisible());
    QVERIFY(!form.checkboxSinglePlaylists->isVisible());
    // The box is ticked as stored even though consolidated mode hides it.
    QVERIFY(form.checkboxSinglePlaylists->isChecked());
    QCOMPARE(form.editSinglePlaylists->Text(), QString::fromStdString(cwd / "Lists"));
    QVERIFY(form.RemovePathCompletely1->isChecked());
    QVERIFY(!form.labelRemovePath->isVisible());  // only a click shows the note
    QVERIFY(form.DoProperCaseofFilenames1->isChecked());
    QVERIFY(form.ExtendedM3UPlaylists1->isChecked());

    // Back in per-folder mode the restored directory field is there.
    Click(form.labelSinglePlaylist);
    QVERIFY(form.editSinglePlaylists->isVisible());
    form.close();
    const ProfileFile settings(cwd / "folderplaylist.ini");
    // The close writes the state as changed by the label click, so consol is now 0. The values not
    // touched, m3uorder among them, are written back unchanged.
    QCOMPARE(settings.ReadString("extended", "consol", ""), std::string("0"));
    QCOMPARE(settings.ReadString("extended", "storepls", ""), std::string("1"));
    QCOMPARE(settings.ReadString("extended", "plspath", ""), cwd / "Lists");
    QCOMPARE(settings.ReadString("extended", "path", ""), std::string("remove"));
    QCOMPARE(settings.ReadString("m3uorder", "first", ""), std::string("5"));
  }

  void anUnknownStartFolderIsReportedAndStartUpGoesOn() {
    TempWorkingDir cwd;
    ErrorRecorder errors;
    // The start folder does not exist, while the other settings are valid and must still apply.
    WriteSettings("[extended]\nstart=" + (cwd / "Gone") + "\nconsol=1\n[formats]\nogg=1\n");
    auto windows = StartWindows();
    TForm1& form = windows->Form1();
    // Exactly one message is reported, and it names the missing folder.
    QTRY_COMPARE(errors.Messages.size(), size_t{1});
    QVERIFY(QString::fromStdString(errors.Messages[0]).contains("Gone"));
    // The tree falls back to the user's own folder, as with no folder stored.
    QCOMPARE(form.ShellTreeView1->SelectedPath(), QDir::homePath().toStdString());
    QVERIFY(form.radioConsolidatedPlaylist->isChecked());
    // The stored OGG format maps to the two patterns *.ogg and *.oga.
    QCOMPARE(SearchPatternsOf(form.Values().FormatFlags), (TSearchPatterns{{"*.ogg", "*.oga"}}));
  }

  void withNoFolderSelectedTheSearchIsRefused() {
    TempWorkingDir cwd;
    ErrorRecorder errors;
    WriteFile(cwd / "Music/a.mp3", "");
    // Neither the stored folder nor the home folder exists: nothing is selected.
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QByteArray::fromStdString(cwd / "NoHome"));
    WriteSettings("[extended]\nstart=" + (cwd / "Gone") + "\n");
    auto windows = StartWindows();
    qputenv("HOME", home);
    TForm1& form = windows->Form1();
    TFolderTree* tree = form.ShellTreeView1;
    QTRY_COMPARE(errors.Messages.size(), size_t{1});
    tree->setFocus();  // focus makes the first row current, unselected
    QCOMPARE(tree->SelectedPath(), std::string());

    // No search starts: it would walk the whole disk.
    auto pressSearch = [&form] {
      Click(form.btnSearchForMusic);
      QVERIFY(!form.Busy());
    };
    // The refused state: a prompt in the message panel, nothing found, no total, the caption and
    // the tree as before a search, and no create command.
    auto expectRefused = [&form] {
      QCOMPARE(form.StatusPanels[2]->text(), QString("Message: Select a folder to search"));
      QVERIFY(!form.Busy());
      QVERIFY(form.FoundFiles().empty());
      QCOMPARE(form.StatusPanels[0]->text(), QString());
      QCOMPARE(form.btnSearchForMusic->text(), QString("&Begin Searching"));
      QVERIFY(form.ShellTreeView1->isEnabled());
      QVERIFY(!form.btnCreateAll->isEnabled());
    };
    pressSearch();
    expectRefused();

    // A Ctrl+click takes the selection away from a folder: refused as well.
    QVERIFY(tree->SelectPath(cwd / "Music"));
    const QRect row = tree->visualRect(tree->currentIndex());
    // Ctrl+click on the selected row deselects it; the row stays current, so the next click below
    // reuses its rectangle.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::ControlModifier, row.center());
    QCOMPARE(tree->SelectedPath(), std::string());
    pressSearch();
    expectRefused();

    // Clicked again, it is searched.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, row.center());
    ClickAndWait(form, form.btnSearchForMusic);
    QCOMPARE(form.StatusPanels[2]->text(), QString("Message: Finished Search"));
    QCOMPARE(form.MP3List->Texts(), QStringList{QString::fromStdString(cwd / "Music/a.mp3")});
  }

  void aSettingsFileThatCannotBeWrittenIsReportedAndTheWindowCloses() {
    TempWorkingDir cwd;
    ErrorRecorder errors;
    MakeDirs(cwd / "folderplaylist.ini");  // a folder where the file should be
    auto windows = StartWindows();
    TForm1& form = windows->Form1();
    // Exit tries to write the settings, fails because the path is a folder, reports this once, and
    // still closes.
    ClickMenu(&form, {"&File", "E&xit"});
    QVERIFY(!form.isVisible());
    QCOMPARE(errors.Messages.size(), size_t{1});
    // With the system's reason, as the other write errors give it.
    QCOMPARE(errors.Messages[0],
             "Unable to write to " + (cwd / "folderplaylist.ini") + ": " + std::strerror(EISDIR));
  }

  void aFolderRenamedToANameThatExistsIsRefusedWithAMessage() {
    TempWorkingDir cwd;
    ErrorRecorder errors;
    MakeDirs(cwd / "Music/Old");
    WriteFile(cwd / "Music/Old/keep.mp3", "");
    MakeDirs(cwd / "Music/Other");
    WriteSettings("[extended]\nstart=" + (cwd / "Music/Old") + "\n");
    auto windows = StartWindows();
    TFolderTree* tree = windows->Form1().ShellTreeView1;
    // The current index is the start folder Old, selected at start-up.
    const QModelIndex old = tree->currentIndex();
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_F2);
    QWidget* editor = tree->indexWidget(old);
    QVERIFY(editor != nullptr);
    // Ctrl+A selects the whole name in the editor, so the typed text replaces it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "Other");
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(errors.Messages.size(), size_t{1});
    // The message names the old name, the clashing name and the folder they share.
    QCOMPARE(errors.Messages[0],
             "\"Old\" cannot be renamed: \"Other\" already exists in " + (cwd / "Music"));
    QVERIFY(QFileInfo::exists(QString::fromStdString(cwd / "Music/Old/keep.mp3")));
    QVERIFY(QFileInfo(QString::fromStdString(cwd / "Music/Other")).isDir());
    // Nothing moved on disk, and the selection stays on Old.
    QCOMPARE(tree->SelectedPath(), cwd / "Music/Old");
  }

  void theTreeShowsFoldersOnlyAndKeepsItsSelection() {
    TempWorkingDir cwd;
    // A 160-character folder name forces the tree to scroll sideways.
    const std::string longName(160, 'L');
    MakeDirs(cwd / "Music/B/Leaf");
    MakeDirs(cwd / ("Music/B/" + longName));
    MakeDirs(cwd / "Music/C");
    WriteFile(cwd / "Music/B/song.mp3", "");
    WriteSettings("[extended]\nstart=" + (cwd / "Music/B") + "\n");
    auto windows = StartWindows();
    TFolderTree* tree = windows->Form1().ShellTreeView1;
    QAbstractItemModel* model = tree->model();

    // Folders only: the files beside them are no rows.
    const QModelIndex b = tree->IndexOf(cwd / "Music/B");
    QVERIFY(b.isValid());
    tree->expand(b);
    // Retried because the folder's rows are loaded after it is expanded. The two rows are Leaf and
    // the long name; song.mp3 is not one of them.
    QTRY_COMPARE(model->rowCount(b), 2);
    QVERIFY(!tree->IndexOf(cwd / "Music/B/song.mp3").isValid());

    // A folder with no folders in it loses its arrow once it has been looked at.
    const QModelIndex leaf = tree->IndexOf(cwd / "Music/B/Leaf");
    // Before it is looked into, an empty folder still shows an arrow.
    QVERIFY(leaf.isValid() && model->hasChildren(leaf));
    tree->expand(leaf);
    QTRY_VERIFY(!model->hasChildren(leaf));
    // B keeps its arrow, since it does hold folders.
    QVERIFY(model->hasChildren(b));
    QCOMPARE(model->data(leaf).toString(), QString("Leaf"));

    // One the user may not read says so, rather than only losing its arrow.
    ::chmod((cwd / "Music/C").c_str(), 0);
    // Checked only when the folder really became unreadable; a process allowed to read regardless,
    // such as root, skips this part.
    if (::access((cwd / "Music/C").c_str(), R_OK) != 0) {
      const QModelIndex c = tree->IndexOf(cwd / "Music/C");
      tree->expand(c);
      QTRY_COMPARE(model->data(c).toString(), QString("C (cannot be read)"));
      QVERIFY(model->data(c, Qt::ToolTipRole).toString().startsWith("Cannot read folder: "));
    }
    ::chmod((cwd / "Music/C").c_str(), 0755);

    // A long name scrolls sideways; the tree opened at its left edge.
    QTRY_VERIFY(tree->horizontalScrollBar()->maximum() > 0);
    QCOMPARE(tree->horizontalScrollBar()->value(), 0);

    // Folders coming and going beside the selected one leave the selection on it.
    const QModelIndex music = tree->IndexOf(cwd / "Music");
    // Music starts with B and C only.
    QTRY_COMPARE(model->rowCount(music), 2);
    int folders = 2;
    // These names sort before and after B, so the rows shift around the selected one as each
    // folder appears.
    for (const char* name : {"A0", "A1", "Ba", "Z9"}) {
      MakeDirs(cwd / ("Music/" + std::string(name)));
      ++folders;
      QTRY_COMPARE(model->rowCount(music), folders);
      QCOMPARE(tree->SelectedPath(), cwd / "Music/B");
    }
    QDir(QString::fromStdString(cwd / "Music/C")).removeRecursively();
    // C disappears from the rows, and the selection still stays on B.
    QTRY_COMPARE(model->rowCount(music), folders - 1);
    QCOMPARE(tree->SelectedPath(), cwd / "Music/B");
  }

  void aFolderIsRenamedOnlyByF2OrTheContextMenu() {
    TempWorkingDir cwd;
    MakeDirs(cwd / "Music/Old");
    MakeDirs(cwd / "Music/Other");
    WriteSettings("[extended]\nstart=" + (cwd / "Music/Old") + "\n");
    auto windows = StartWindows();
    TFolderTree* tree = windows->Form1().ShellTreeView1;
    QCOMPARE(tree->SelectedPath(), cwd / "Music/Old");
    const QModelIndex old = tree->currentIndex();

    // The start folder is selected: clicks on it, apart, open no editor.
    for (int click = 0; click < 2; ++click) {
      QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(old).center());
      QTest::qWait(QApplication::doubleClickInterval() + 100);  // a rename would start by now
      QVERIFY(tree->indexWidget(old) == nullptr);
    }
    QCOMPARE(tree->SelectedPath(), cwd / "Music/Old");

    // F2 renames it on the disk.
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_F2);
    QWidget* editor = tree->indexWidget(old);
    QVERIFY(editor != nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "New");
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(QFileInfo(QString::fromStdString(cwd / "Music/New")).isDir());
    QVERIFY(!QFileInfo::exists(QString::fromStdString(cwd / "Music/Old")));

    // So does the context menu's one item, on the folder clicked.
    const QModelIndex other = tree->IndexOf(cwd / "Music/Other");
    QTRY_VERIFY(tree->visualRect(other).isValid());
    const QPoint at = tree->visualRect(other).center();
    // A context menu event is sent straight to the viewport, with the row's centre as the local
    // position and its screen equivalent as the global one.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree->viewport(), &rightClick);
    QMenu* menu = tree->ContextMenu();
    // Waits until the tree's context menu is on screen before reading its items and clicking.
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(tree->RenameAction()->text(), QString("Rename"));
    QTest::mouseClick(menu, Qt::LeftButton, {},
                      menu->actionGeometry(tree->RenameAction()).center());
    QTRY_VERIFY(tree->indexWidget(other) != nullptr);
    editor = tree->indexWidget(other);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "Renamed");
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(QFileInfo(QString::fromStdString(cwd / "Music/Renamed")).isDir());
    QVERIFY(!QFileInfo::exists(QString::fromStdString(cwd / "Music/Other")));
    // Drag and drop is off, so the tree offers no way to move folders by dragging.
    QCOMPARE(tree->dragDropMode(), QAbstractItemView::NoDragDrop);
  }

  void thePlaylistIsChosenInASaveDialogThatStartsInTheMusicFolder() {
    TempWorkingDir cwd;
    MakeDirs(cwd / "Start");
    MakeDirs(cwd / "Music/Lists");
    const QString music = QString::fromStdString(cwd / "Music");
    // As traced here, an empty first argument gives the second when that folder exists. Two empty
    // arguments give "/", and a missing first folder gives "/" even with a second argument.
    QCOMPARE(FolderPickerStart("", QString::fromStdString(cwd / "Start")),
             QString::fromStdString(cwd / "Start"));
    QCOMPARE(FolderPickerStart("", ""), QString("/"));
    QCOMPARE(FolderPickerStart(QString::fromStdString(cwd / "Nope"), "/x"), QString("/"));

    // Where the save dialog starts: the typed name's folder, else the music folder.
    struct StartCase {
      QString typed, music, start;
    };
    // Expected starts: an empty name gives the music folder. A quoted relative name loses its
    // quotes and is joined to the music folder. An absolute name in an existing folder is kept. A
    // name in a missing folder falls back to the music folder, and with no music folder either the
    // home folder is used.
    const StartCase starts[] = {
        {"", music, music},
        {"\"Lists/my list\"", music, music + "/Lists/my list"},
        {QString::fromStdString(cwd / "Start/a b.m3u"), music,
         QString::fromStdString(cwd / "Start/a b.m3u")},
        {QString::fromStdString(cwd / "Gone/a.m3u"), music, music},
        {"", "", QDir::homePath()},
    };
    for (const StartCase& c : starts) {
      QCOMPARE(PlaylistSaveStart(c.typed, c.music), c.start);
    }
    // A save dialog, offering .m3u8 beside the other playlist forms.
    const auto dialog = MakePlaylistSaveDialog(nullptr, music + "/Lists/my list");
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(dialog->fileMode(), QFileDialog::AnyFile);
    // The dialog opens in the folder part of the given path, with "my list" left as the name.
    QCOMPARE(dialog->directory().absolutePath(), music + "/Lists");
    QCOMPARE(dialog->nameFilters(),
             QStringList({"Playlist Files (m3u, m3u8, pls, xspf) (*.m3u *.m3u8 *.pls *.xspf)",
                          "M3U Playlists (*.m3u)", "UTF-8 M3U Playlists (*.m3u8)",
                          "PLS Playlists (*.pls)", "XSPF Playlists (*.xspf)", "All Files (*)"}));
    // Given a folder alone, the dialog opens in that folder.
    QCOMPARE(MakePlaylistSaveDialog(nullptr, music)->directory().absolutePath(), music);

    WriteSettings("[extended]\nstart=" + (cwd / "Music") + "\n");
    auto windows = StartWindows();
    TForm1& form = windows->Form1();
    QString fileStart;
    // The chooser records the start it was given and answers with a path whose folder name has a
    // space.
    form.editConsolidatedPlaylist->SetChooser([&](QWidget*, const QString& start, const QString&) {
      fileStart = start;
      return QString::fromStdString(cwd / "My Lists/all.m3u");
    });
    Click(form.labelConsolidatedPlaylist);
    // With the field emptied, the start can only come from the tree's selection.
    form.editConsolidatedPlaylist->SetText("");
    Click(form.editConsolidatedPlaylist->BrowseButton());
    QCOMPARE(fileStart, music);  // the folder selected in the tree
    // A name with spaces as chosen: the run takes it without quotes.
    const std::string chosen = cwd / "My Lists/all.m3u";
    QCOMPARE(form.editConsolidatedPlaylist->Text(), QString::fromStdString(chosen));
    QCOMPARE(form.Values().ConsolidatedFileName, chosen);

    QString folderStart;
    form.editSinglePlaylists->SetChooser([&](QWidget*, const QString& start) {
      folderStart = start;
      return QString::fromStdString(cwd / "Start");
    });
    Click(form.labelSinglePlaylist);
    Click(form.checkboxSinglePlaylists);
    // With the field emptied, the folder chooser starts at the field's initial folder, the working
    // directory, not at the tree's selection.
    form.editSinglePlaylists->SetText("");
    Click(form.editSinglePlaylists->BrowseButton());
    QCOMPARE(folderStart, QString::fromStdString(cwd.Path()));  // the field's initial folder
    QCOMPARE(form.editSinglePlaylists->Text(), QString::fromStdString(cwd / "Start"));
    QCOMPARE(form.Values().PlaylistDirectory, cwd / "Start");
  }
};

// QTEST_MAIN creates the application and runs every slot. The .moc include supplies the
// meta-object code for the Q_OBJECT class defined in this source file.
QTEST_MAIN(TestMainWindow)
#include "main_window_test.moc"
