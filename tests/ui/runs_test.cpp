// Both playlist runs started from the main window's buttons.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <utility>
#include <vector>

#include "front/report_texts.h"
#include "support/tmpfs_mount.h"
#include "ui/browse_edits.h"
#include "ui/elided_label.h"
#include "ui/event_adapters.h"
#include "ui/folder_tree.h"
#include "ui/form_info.h"
#include "ui/found_files_view.h"
#include "ui/main_window.h"
#include "ui/qt_text.h"
#include "ui_test_support.h"

using namespace ondrill;
using namespace ondrill::test;

namespace {

// Three songs in Rock and two in Pop, found in that order.
void MakeMusic(const TempWorkingDir& cwd) {
  for (const char* name : {"Music/Rock/a.mp3", "Music/Rock/b.mp3", "Music/Rock/c.mp3",
                           "Music/Sub/Pop/d.mp3", "Music/Sub/Pop/e.mp3"}) {
    WriteFile(cwd / name, "");
  }
}

std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

struct TProgressSeen {
  bool Finished = false;
  int FolderMax = 0, FolderValue = 0, ListMax = 0, ListValue = 0;
  QString Display;
  bool OkVisible = false;
  QPoint Centre, MainCentre;  // of the progress window and of the main window
};

// Waits in the shown progress window for its run to end, notes what it
// shows, and presses OK.
void WatchRun(TFormInfo& info, TProgressSeen& seen) {
  WhenReady(
      &info, [&info] { return info.isVisible() && info.Finished(); },
      [&info, &seen] {
        seen.Finished = info.Finished();
        seen.FolderMax = info.SCProgressFolder->maximum();
        seen.FolderValue = info.SCProgressFolder->value();
        seen.ListMax = info.SCProgressList->maximum();
        seen.ListValue = info.SCProgressList->value();
        seen.Display = info.LabelDisplay->text();
        seen.OkVisible = info.odxDone->isVisible();
        seen.Centre = info.frameGeometry().center();
        seen.MainCentre = info.parentWidget()->frameGeometry().center();
        SaveShot(&info, "form_info");
        Click(info.odxDone);
      });
}

// What the progress window shows at each change of a bar or of its text.
struct TProgressTrace {
  std::vector<std::pair<int, int>> Folder;  // maximum, position
  std::vector<std::pair<int, int>> List;
  QStringList Display;
  std::vector<int> ListAtDisplay;  // the list bar's position as the text changed
  bool ListShownInFirstPass = false;
  bool OkShownWhileRunning = false;
};

void Trace(TFormInfo& info, QObject* context, TProgressTrace& trace) {
  QObject::connect(info.SCProgressFolder, &QProgressBar::valueChanged, context, [&info, &trace] {
    trace.Folder.emplace_back(info.SCProgressFolder->maximum(), info.SCProgressFolder->value());
    trace.ListShownInFirstPass |= !info.SCProgressList->isHidden();
    trace.OkShownWhileRunning |= !info.odxDone->isHidden();
  });
  QObject::connect(info.SCProgressList, &QProgressBar::valueChanged, context, [&info, &trace] {
    trace.List.emplace_back(info.SCProgressList->maximum(), info.SCProgressList->value());
    trace.OkShownWhileRunning |= !info.odxDone->isHidden();
  });
  QObject::connect(info.LabelDisplay, &QLineEdit::textChanged, context,
                   [&info, &trace](const QString& text) {
                     trace.Display << text;
                     trace.ListAtDisplay.push_back(info.SCProgressList->value());
                   });
}

// Forty folders of a song each, in the walk's order.
std::vector<std::string> MakeFortyFolders(const TempWorkingDir& cwd) {
  std::vector<std::string> folders;
  for (int i = 100; i < 140; ++i) {
    folders.push_back(cwd / ("Music/F" + std::to_string(i)));
    WriteFile(folders.back() + "/x.mp3", "");
  }
  return folders;
}

// The playlists of the folders on disk: those of the first folders, each
// whole, and no other file left beside the songs. Returns how many.
size_t WholePlaylists(const std::vector<std::string>& folders) {
  size_t written = 0;
  for (const std::string& folder : folders) {
    const QString name = QString::fromStdString(folder).section('/', -1);
    const QStringList files = QDir(QString::fromStdString(folder)).entryList(QDir::Files);
    if (files == QStringList{"x.mp3"}) continue;
    if (files != (QStringList{name + ".m3u", "x.mp3"})) {
      throw std::runtime_error("unexpected files in " + folder);
    }
    if (ReadFile(folder + "/" + name.toStdString() + ".m3u") != folder + "/x.mp3\r\n") {
      throw std::runtime_error("a playlist not whole in " + folder);
    }
    if (&folder != &folders[written]) throw std::runtime_error("a gap before " + folder);
    ++written;
  }
  return written;
}

}  // namespace

class TestRuns : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

  void createAllWritesOnePlaylistPerFolder() {
    TempWorkingDir cwd;
    MakeMusic(cwd);
    WriteFile("folderplaylist.ini", "[extended]\nstart=" + (cwd / "Music") + "\n");
    auto windows = StartWindows();
    TForm1& form = windows->Form1();
    TFormInfo& info = windows->FormInfo();
    ClickAndWait(form, form.btnSearchForMusic);
    QVERIFY(form.btnCreateAll->isVisible() && form.btnCreateAll->isEnabled());

    TProgressSeen seen;
    WatchRun(info, seen);
    Click(form.btnCreateAll);

    QVERIFY(seen.Finished);
    QCOMPARE(seen.FolderMax, 5 + 19);
    QCOMPARE(seen.FolderValue, 5 + 19);
    QCOMPARE(seen.ListMax, 5 + 19);
    QCOMPARE(seen.ListValue, 5 + 19);
    QCOMPARE(seen.Display, QString("Creating Sub/Pop"));
    QVERIFY(seen.OkVisible);
    QVERIFY(!info.isVisible());
    QCOMPARE(info.LabelDisplay->text(), QString());
    QVERIFY(info.SCProgressList->isHidden());  // closing hides the list bar and OK
    QVERIFY(info.odxDone->isHidden());

    const std::string rock = cwd / "Music/Rock/";
    const std::string pop = cwd / "Music/Sub/Pop/";
    QCOMPARE(ReadFile(rock + "Rock.m3u"), Lines({rock + "a.mp3", rock + "b.mp3", rock + "c.mp3"}));
    QCOMPARE(ReadFile(pop + "Pop.m3u"), Lines({pop + "d.mp3", pop + "e.mp3"}));
    QCOMPARE(form.LastRun().Written.size(), size_t{2});
  }

  void theBarsAndTheTextFollowEachEntryOfTheRun() {
    TempWorkingDir cwd;
    MakeMusic(cwd);
    WriteFile("folderplaylist.ini", "[extended]\nstart=" + (cwd / "Music") + "\n");
    auto windows = StartWindows();
    TForm1& form = windows->Form1();
    TFormInfo& info = windows->FormInfo();
    ClickAndWait(form, form.btnSearchForMusic);
    TProgressSeen seen;
    WatchRun(info, seen);
    Click(form.btnCreateAll);
    QVERIFY(seen.Finished);

    // The second run starts with the list bar and OK hidden by the first one's closing.
    TProgressTrace trace;
    QObject context;
    Trace(info, &context, trace);
    seen = {};
    WatchRun(info, seen);
    Click(form.btnCreateAll);
    QVERIFY(seen.Finished);

    const int n = 5;
    const std::vector<std::pair<int, int>> folder = {
        {n + 19, 20}, {n + 19, 21}, {n + 19, 22}, {n + 19, 23}, {n + 19, 24}};
    QCOMPARE(trace.Folder, folder);  // i + 20 for each entry i
    QVERIFY(!trace.ListShownInFirstPass);
    const std::vector<std::pair<int, int>> list = {{n + 19, 0},     {n + 19, 1}, {n + 19, 2},
                                                   {n + 19, 3},     {n + 19, 4}, {n + 19, 5},
                                                   {n + 19, n + 19}};
    QCOMPARE(trace.List, list);
    // Each entry names its folder; OK empties the text.
    QCOMPARE(trace.Display, (QStringList{"Creating Rock", "Creating Sub/Pop", ""}));
    QCOMPARE(trace.ListAtDisplay, (std::vector<int>{1, 4, n + 19}));
    QVERIFY(!trace.OkShownWhileRunning);
    QVERIFY(seen.OkVisible);
    QCOMPARE(seen.ListValue, seen.ListMax);
  }

  // Escape in the progress window stops the run between two playlists; the
  // window then waits for OK, and the status bar says how far it got.
  // The progress window shows a Stop button while the run goes on; it stops
  // the run as Escape does, and OK takes its place once the run is over.
  void theStopButtonStopsThePerFolderRun() {
    TempWorkingDir cwd;
    const std::vector<std::string> folders = MakeFortyFolders(cwd);
    WriteFile("folderplaylist.ini", "[extended]\nstart=" + (cwd / "Music") + "\n");
    auto windows = StartWindows();
    TForm1& form = windows->Form1();
    TFormInfo& info = windows->FormInfo();
    ClickAndWait(form, form.btnSearchForMusic);
    bool stopShown = false;
    TProgressSeen seen;
    {
      WorkerHold hold(form, 40 + 20);
      WhenReady(
          &info, [&hold] { return hold.Held(); },
          [&] {
            stopShown = info.odxStop->isVisible() && !info.odxDone->isVisible();
            Click(info.odxStop);
            WatchRun(info, seen);
          });
      Click(form.btnCreateAll);
    }
    QVERIFY(stopShown);
    QVERIFY(seen.Finished && seen.OkVisible);
    QVERIFY(!info.odxStop->isVisible());
    QVERIFY(form.LastRun().Halted);
    const size_t written = WholePlaylists(folders);
    QVERIFY(written > 0 && written < folders.size());
  }

  void escapeStopsThePerFolderRunAndTheWindowSaysWhatWasWritten() {
    TempWorkingDir cwd;
    const std::vector<std::string> folders = MakeFortyFolders(cwd);
    WriteFile("folderplaylist.ini", "[extended]\nstart=" + (cwd / "Music") + "\n");
    auto windows = StartWindows();
    TForm1& form = windows->Form1();
    TFormInfo& info = windows->FormInfo();
    ClickAndWait(form, form.btnSearchForMusic);
    QCOMPARE(form.FoundFiles().size(), size_t{40});

    bool repainted = false;
    bool heldWhileRunning = false;
    TProgressSeen seen;
    {
      // Held in the second pass, at about the tenth folder.
      WorkerHold hold(form, 40 + 20);
      WhenReady(
          &info, [&hold] { return hold.Held(); },
          [&] {
            // The windows still paint while the run waits on its thread.
            repainted = !info.grab().isNull() && !form.grab().isNull();
            heldWhileRunning = info.Running() && form.Busy();
            QTest::keyClick(&info, Qt::Key_Escape);
            WatchRun(info, seen);
          });
      Click(form.btnCreateAll);
    }
    QVERIFY(repainted);
    QVERIFY(heldWhileRunning);
    QVERIFY(seen.Finished && seen.OkVisible);
    QVERIFY(seen.ListValue < seen.ListMax);  // the bar stays where the run stopped
    QVERIFY(!info.isVisible());
    QVERIFY(form.LastRun().Halted);
    const size_t written = WholePlaylists(folders);
    QVERIFY(written > 0 && written < folders.size());
    QCOMPARE(form.LastRun().Written.size(), written);
    QCOMPARE(form.StatusPanels[2]->text(), QString("Stopped: %1 playlists written").arg(written));
    QCOMPARE(form.btnSearchForMusic->text(), QString("&Begin Searching"));
    QVERIFY(form.btnCreateAll->isEnabled());

    // The next run starts afresh and writes them all.
    seen = {};
    WatchRun(info, seen);
    Click(form.btnCreateAll);
    QVERIFY(seen.Finished);
    QVERIFY(!form.LastRun().Halted);
    QCOMPARE(WholePlaylists(folders), folders.size());
  }

  // Closing the main window during a run stops it through its token, waits
  // for it, and closes the progress window: whole playlists only.
  void closingTheWindowDuringAPerFolderRunStopsItAndWaits() {
    TempWorkingDir cwd;
    const std::vector<std::string> folders = MakeFortyFolders(cwd);
    WriteFile("folderplaylist.ini", "[extended]\nstart=" + (cwd / "Music") + "\n");
    auto windows = StartWindows();
    TForm1& form = windows->Form1();
    TFormInfo& info = windows->FormInfo();
    ClickAndWait(form, form.btnSearchForMusic);
    bool closedWhileRunning = false;
    {
      WorkerHold hold(form, 40 + 20);
      WhenReady(
          &info, [&hold] { return hold.Held(); },
          [&] {
            // Nothing blocks the main window, so a window manager's close reaches it.
            closedWhileRunning = form.Busy() && QApplication::activeModalWidget() == nullptr &&
                                 !form.centralWidget()->isEnabled();
            form.close();
          });
      Click(form.btnCreateAll);  // returns once the progress window is closed
    }
    QVERIFY(closedWhileRunning);
    QVERIFY(!form.isVisible() && !info.isVisible());
    QVERIFY(!form.Busy());
    QVERIFY(form.LastRun().Halted);
    const size_t written = WholePlaylists(folders);
    QVERIFY(written > 0 && written < folders.size());
    QCOMPARE(form.LastRun().Written.size(), written);
    QVERIFY(QFileInfo::exists(QString::fromStdString(cwd / "folderplaylist.ini")));
  }

  void theProgressWindowIsCentredOverTheMainWindowAtEveryShowing() {
    TempWorkingDir cwd;
    MakeMusic(cwd);
    WriteFile("folderplaylist.ini", "[extended]\nstart=" + (cwd / "Music") + "\n");
    auto windows = StartWindows();
    TForm1& form = windows->Form1();
    ClickAndWait(form, form.btnSearchForMusic);
    // The main window is moved and widened between the runs.
    const QRect places[] = {{120, 80, 600, 525}, {300, 160, 900, 525}};
    for (const QRect& place : places) {
      form.setGeometry(place);
      QTRY_COMPARE(form.geometry(), place);
      Activate(&form);
      TProgressSeen seen;
      WatchRun(windows->FormInfo(), seen);
      Click(form.btnCreateAll);
      QVERIFY(seen.Finished);
      QVERIFY((seen.Centre - seen.MainCentre).manhattanLength() <= 2);
      QCOMPARE(seen.MainCentre, form.frameGeometry().center());
    }
  }

  void bothRunsTellWhichFilesWereWrittenWithoutTheirTag() {
    TempWorkingDir cwd;
    ErrorRecorder errors;
    MakeMusic(cwd);
    // An ID3v2 header that declares 2048 bytes of tag in a file of twenty.
    WriteFile(cwd / "Music/Rock/bad.mp3",
              std::string("ID3\x03\x00\x00\x00\x00\x10\x00", 10) + std::string(10, 'x'));
    WriteFile("folderplaylist.ini", "[extended]\nstart=" + (cwd / "Music") + "\nmode=m3u\n");
    auto windows = StartWindows();
    TForm1& form = windows->Form1();
    ClickAndWait(form, form.btnSearchForMusic);
    QCOMPARE(form.FoundFiles().size(), size_t{6});
    const std::string notice =
        "Written without their ID3v2 tag:\n" + (cwd / "Music/Rock/bad.mp3") + ": Stream read error";

    // Per folder: told once the progress window is closed.
    TProgressSeen seen;
    WatchRun(windows->FormInfo(), seen);
    Click(form.btnCreateAll);
    QVERIFY(seen.Finished);
    QVERIFY(errors.Messages.empty());
    QCOMPARE(errors.Notices, std::vector<std::string>{notice});
    QVERIFY(QString::fromStdString(ReadFile(cwd / "Music/Rock/Rock.m3u")).contains("bad.mp3"));

    // Consolidated.
    Click(form.labelConsolidatedPlaylist);
    QTest::keyClicks(form.editConsolidatedPlaylist->Edit(), "all");
    ClickAndWait(form, form.btnCreateSingle);
    QVERIFY(errors.Messages.empty());
    QCOMPARE(errors.Notices, (std::vector<std::string>{notice, notice}));
    QCOMPARE(form.LastRun().Written, std::vector<std::string>{"all.m3u"});

    // Without a damaged file there is nothing to tell.
    QVERIFY(QFile::remove(QString::fromStdString(cwd / "Music/Rock/bad.mp3")));
    ClickAndWait(form, form.btnSearchForMusic);
    ClickAndWait(form, form.btnCreateSingle);
    QCOMPARE(form.LastRun().Written, std::vector<std::string>{"all.m3u"});
    QCOMPARE(errors.Notices.size(), size_t{2});
  }

  void theRunNoticeListsEachKindAndCutsLongLists() {
    QCOMPARE(RunNoticeText({}), std::string());
    TRunReport report;
    report.Skipped = {"/m/Live/Live.m3u: the name cannot be written"};
    QCOMPARE(RunNoticeText(report), "Left out:\n" + report.Skipped[0]);
    for (int i = 1; i <= 23; ++i) report.TagErrors.push_back("/m/" + std::to_string(i) + ": e");
    const std::string text = RunNoticeText(report);
    const QStringList lines = QString::fromStdString(text).split('\n');
    QCOMPARE(lines.size(), 1 + 20 + 1 + 1 + 2);
    QCOMPARE(lines[0], QString("Written without their ID3v2 tag:"));
    QCOMPARE(lines[20], QString("/m/20: e"));
    QCOMPARE(lines[21], QString("... and 3 more"));
    QCOMPARE(lines[22], QString());
    QCOMPARE(lines[23], QString("Left out:"));
    report.Renamed = {"/m/AC:DC.m3u written as AC_DC.m3u"};
    const std::string renamed = "\n\nRenamed for the medium:\n" + report.Renamed[0];
    QVERIFY(RunNoticeText(report).ends_with(renamed));
  }

  void createAllIntoADirectoryChecksTheDirectoryFirst() {
    TempWorkingDir cwd;
    ErrorRecorder errors;
    MakeMusic(cwd);
    WriteFile("folderplaylist.ini", "[extended]\nstart=" + (cwd / "Music") + "\n");
    auto windows = StartWindows();
    TForm1& form = windows->Form1();
    ClickAndWait(form, form.btnSearchForMusic);
    Click(form.labelBatchStorePlaylists);
    QLineEdit* folder = form.editSinglePlaylists->Edit();

    // No name: a message says what is missing, and no window opens.
    folder->clear();
    Click(form.btnCreateAll);
    const std::string noName =
        "Type the directory to store the playlists in, or clear \"Store all created playlists in "
        "specific directory\"";
    QCOMPARE(errors.Messages, std::vector<std::string>{noName});
    QCOMPARE(form.StatusPanels[2]->text(), QString::fromStdString("Message: " + noName));
    QVERIFY(!windows->FormInfo().isVisible());

    // A missing directory: the error names it, and no window.
    QTest::keyClicks(folder, QString::fromStdString(cwd / "Lists"));
    Click(form.btnCreateAll);
    QCOMPARE(errors.Messages.back(), "Error, Check Directory Name: " + (cwd / "Lists"));
    QVERIFY(form.isVisible() && form.btnCreateAll->isEnabled());

    MakeDirs(cwd / "Lists");
    TProgressSeen seen;
    WatchRun(windows->FormInfo(), seen);
    Click(form.btnCreateAll);
    QVERIFY(seen.Finished);
    QCOMPARE(ReadFile(cwd / "Lists/Rock.m3u").size(), 3 * (cwd / "Music/Rock/a.mp3\r\n").size());
    QCOMPARE(ReadFile(cwd / "Lists/Pop.m3u").size(), 2 * (cwd / "Music/Sub/Pop/d.mp3\r\n").size());
  }

  void aPlaylistThatCannotBeWrittenIsListedAndTheRunGoesOn() {
    TempWorkingDir cwd;
    ErrorRecorder errors;
    MakeMusic(cwd);
    MakeDirs(cwd / "Music/Sub/Pop/Pop.m3u");  // a folder where the playlist goes
    WriteFile("folderplaylist.ini", "[extended]\nstart=" + (cwd / "Music") + "\n");
    auto windows = StartWindows();
    TForm1& form = windows->Form1();
    ClickAndWait(form, form.btnSearchForMusic);

    TProgressSeen seen;
    WatchRun(windows->FormInfo(), seen);
    Click(form.btnCreateAll);

    QVERIFY(seen.Finished);
    QVERIFY(seen.OkVisible);
    QVERIFY(!windows->FormInfo().isVisible());
    // Not a failed run: the others are written, and the window says which could not be.
    QCOMPARE(errors.Messages.size(), size_t{0});
    QCOMPARE(form.StatusPanels[2]->text(), QString("1 playlist written, 1 could not be written"));
    QCOMPARE(errors.Notices.size(), size_t{1});
    QVERIFY(errors.Notices[0].starts_with("Could not be written:\nCannot create file \""));
    QVERIFY(QString::fromStdString(errors.Notices[0]).contains("Pop.m3u"));
    QVERIFY(QFile::exists(QString::fromStdString(cwd / "Music/Rock/Rock.m3u")));

    // The next run goes again, with its OK button hidden until it ends.
    QDir(QString::fromStdString(cwd / "Music/Sub/Pop/Pop.m3u")).removeRecursively();
    QVERIFY(windows->FormInfo().odxDone->isHidden());
    seen = {};
    WatchRun(windows->FormInfo(), seen);
    Click(form.btnCreateAll);
    QVERIFY(seen.OkVisible);
    QCOMPARE(errors.Messages.size(), size_t{0});
    QCOMPARE(form.StatusPanels[2]->text(), QString("1 playlist written, 1 unchanged"));
    QVERIFY(QFile::exists(QString::fromStdString(cwd / "Music/Sub/Pop/Pop.m3u")));
  }

  void theProgressWindowAnswersEnterAndEscapeOnceTheRunHasEnded() {
    TempWorkingDir cwd;
    MakeMusic(cwd);
    WriteFile("folderplaylist.ini", "[extended]\nstart=" + (cwd / "Music") + "\n");
    auto windows = StartWindows();
    TForm1& form = windows->Form1();
    TFormInfo& info = windows->FormInfo();
    ClickAndWait(form, form.btnSearchForMusic);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
      bool okHadFocus = false;
      bool closedByKey = false;
      WhenReady(
          &info, [&info] { return info.isVisible() && info.Finished(); },
          [&info, &okHadFocus, &closedByKey, key] {
            okHadFocus = info.focusWidget() == info.odxDone;
            QWidget* target = info.focusWidget() != nullptr ? info.focusWidget() : &info;
            QTest::keyClick(target, key);
            closedByKey = !info.isVisible();
            if (!closedByKey) Click(info.odxDone);  // so that a failure ends the run
          });
      Click(form.btnCreateAll);
      QVERIFY2(closedByKey, qPrintable(QKeySequence(key).toString()));
      QVERIFY(okHadFocus);
      QVERIFY(info.odxDone->isDefault());
      Activate(&form);
    }
  }

  void anEmptyPlaylistNameIsRefusedWithAMessage() {
    TempWorkingDir cwd;
    ErrorRecorder errors;
    MakeMusic(cwd);
    WriteFile("folderplaylist.ini",
              "[extended]\nstart=" + (cwd / "Music") + "\nconsol=1\npath=remove\n");
    auto windows = StartWindows();
    TForm1& form = windows->Form1();
    ClickAndWait(form, form.btnSearchForMusic);
    const QString music = QString::fromStdString(cwd / "Music");
    for (const char* name : {"", "  \"\" ", "sub/"}) {
      form.editConsolidatedPlaylist->SetText(name);
      Click(form.btnCreateSingle);
      QCOMPARE(errors.Messages.back(), std::string("Type a name for the consolidated playlist"));
      QCOMPARE(form.StatusPanels[2]->text(),
               QString("Message: Type a name for the consolidated playlist"));
    }
    QCOMPARE(errors.Messages.size(), size_t{3});
    QVERIFY(form.LastRun().Written.empty());
    for (const char* hidden : {"/.m3u", "/.pls", "/sub/.m3u"}) {
      QVERIFY2(!QFileInfo::exists(music + hidden), hidden);
    }
  }

  void aFailedRunReplacesTheLastMessageAndALongOneIsCutInItsMiddle() {
    TempWorkingDir cwd;
    ErrorRecorder errors;
    MakeMusic(cwd);
    const std::string longName(150, 'n');
    MakeDirs(cwd / ("Music/" + longName + ".m3u"));  // a folder where the playlist goes
    WriteFile("folderplaylist.ini", "[extended]\nstart=" + (cwd / "Music") + "\nconsol=1\n");
    auto windows = StartWindows();
    TForm1& form = windows->Form1();
    ClickAndWait(form, form.btnSearchForMusic);
    form.editConsolidatedPlaylist->SetText("first");
    ClickAndWait(form, form.btnCreateSingle);
    QCOMPARE(form.StatusPanels[2]->text(), QString("Playlist stored in first.m3u"));

    form.editConsolidatedPlaylist->SetText(QString::fromStdString(longName));
    ClickAndWait(form, form.btnCreateSingle);
    QCOMPARE(errors.Messages.size(), size_t{1});
    auto* panel = qobject_cast<TElidedLabel*>(form.StatusPanels[2]);
    QVERIFY(panel != nullptr);
    QCOMPARE(panel->text(), QString::fromStdString("Message: " + errors.Messages[0]));
    QCOMPARE(panel->toolTip(), panel->text());
    // Drawn cut in its middle with "…", whole letters only, inside the panel.
    const QString shown = panel->ShownText();
    QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
    QVERIFY(shown.startsWith("Message: "));
    QVERIFY(shown.endsWith(panel->text().right(4)));
    QVERIFY(panel->fontMetrics().horizontalAdvance(shown) <= panel->contentsRect().width());
    SaveShot(&form, "main_window_failed_run");
  }

  // The path mode ticked after a search counts for the next run, and the
  // list shows the paths as that run lists them.
  void cutTickedAfterTheSearchCutsTheNextRunsEntriesAndTheList() {
    TempWorkingDir cwd;
    const std::string stick = cwd / "STICK";
    const TmpfsMount medium(stick);
    if (!medium.Mounted()) QSKIP("no file system can be mounted here (needs root)");
    WriteFile(stick + "/Music/a.mp3", "");
    WriteFile(stick + "/Music/b.mp3", "");
    WriteFile("folderplaylist.ini", "[extended]\nstart=" + stick + "\nconsol=1\n");
    auto windows = StartWindows();
    TForm1& form = windows->Form1();
    ClickAndWait(form, form.btnSearchForMusic);
    QCOMPARE(form.MP3List->Texts(),
             QStringList({ToQString(stick + "/Music/a.mp3"), ToQString(stick + "/Music/b.mp3")}));
    form.Cutleft1->trigger();
    QCOMPARE(form.MP3List->Texts(), QStringList({"/Music/a.mp3", "/Music/b.mp3"}));
    form.editConsolidatedPlaylist->SetText("all.m3u");
    ClickAndWait(form, form.btnCreateSingle);
    QCOMPARE(ReadFile(stick + "/all.m3u"), Lines({"/Music/a.mp3", "/Music/b.mp3"}));
    // And off again: the next run writes the paths as found.
    form.Cutleft1->trigger();
    QCOMPARE(form.MP3List->Texts().front(), ToQString(stick + "/Music/a.mp3"));
    ClickAndWait(form, form.btnCreateSingle);
    QCOMPARE(ReadFile(stick + "/all.m3u"), Lines({stick + "/Music/a.mp3", stick + "/Music/b.mp3"}));
  }

  void createSingleWritesTheConsolidatedPlaylistInTheSearchedFolder() {
    TempWorkingDir cwd;
    MakeMusic(cwd);
    WriteFile("folderplaylist.ini",
              "[extended]\nstart=" + (cwd / "Music") + "\nconsol=1\npath=remove\n");
    auto windows = StartWindows();
    TForm1& form = windows->Form1();
    ClickAndWait(form, form.btnSearchForMusic);
    QVERIFY(form.btnCreateSingle->isVisible() && form.btnCreateSingle->isEnabled());
    QTest::keyClicks(form.editConsolidatedPlaylist->Edit(), "\"all songs\"");

    ClickAndWait(form, form.btnCreateSingle);

    QCOMPARE(ReadFile(cwd / "Music/all songs.m3u"),
             Lines({"a.mp3", "b.mp3", "c.mp3", "d.mp3", "e.mp3"}));
    QCOMPARE(form.StatusPanels[2]->text(), QString("Playlist stored in all songs.m3u"));
    QCOMPARE(form.MusicLines().size(), size_t{5});

    // The message panel takes the rest of the width and shows the whole text;
    // its tooltip holds the text too.
    QLabel* message = form.StatusPanels[2];
    form.resize(1000, 525);
    QTRY_COMPARE(form.width(), 1000);
    QTRY_VERIFY(message->width() > 200);
    QCOMPARE(form.StatusPanels[0]->width(), 150);
    QCOMPARE(form.StatusPanels[1]->width(), 200);
    QVERIFY(message->geometry().right() < form.width());
    QVERIFY(message->fontMetrics().horizontalAdvance(message->text()) <=
            message->contentsRect().width());
    QCOMPARE(message->toolTip(), message->text());
    // A long message never holds the window wider than its smallest width.
    form.resize(600, 525);
    QTRY_COMPARE(form.width(), 600);
    QVERIFY(message->width() >= 200);
  }

  void aSearchOrASecondPressDuringTheConsolidatedRunLeavesItsListAlone() {
    TempWorkingDir cwd;
    MakeMusic(cwd);
    WriteFile(cwd / "Other/z.mp3", "");
    WriteFile("folderplaylist.ini", "[extended]\nstart=" + (cwd / "Music") + "\nconsol=1\n");
    auto windows = StartWindows();
    TForm1& form = windows->Form1();
    ClickAndWait(form, form.btnSearchForMusic);
    QTest::keyClicks(form.editConsolidatedPlaylist->Edit(), "list");

    // A new name and a second press while the run goes on; the tree takes no new folder.
    {
      WorkerHold hold(form);
      Click(form.btnCreateSingle);
      hold.WaitHeld();
      form.editConsolidatedPlaylist->SetText("renamed");
      Click(form.btnCreateSingle);
      QVERIFY(!form.ShellTreeView1->isEnabled());
      // It says what goes on, and the last job's outcome is gone.
      QCOMPARE(form.btnSearchForMusic->text(), QString("&Stop Writing"));
      QCOMPARE(form.StatusPanels[2]->text(), QString("Message: Writing list.m3u"));
    }
    QCOMPARE(form.btnSearchForMusic->text(), QString("&Begin Searching"));
    QCOMPARE(form.MP3List->Texts().size(), 5);
    const std::string music = cwd / "Music/";
    QCOMPARE(ReadFile(music + "list.m3u"),
             Lines({music + "Rock/a.mp3", music + "Rock/b.mp3", music + "Rock/c.mp3",
                    music + "Sub/Pop/d.mp3", music + "Sub/Pop/e.mp3"}));
    QVERIFY(!QFile::exists(QString::fromStdString(cwd / "Other/list.m3u")));
    QVERIFY(!QFile::exists(QString::fromStdString(music + "renamed.m3u")));
    QCOMPARE(form.LastRun().Written, std::vector<std::string>{"list.m3u"});
    QCOMPARE(form.Values().ConsolidatedFileName, std::string("renamed"));  // for the next run
  }
};

QTEST_MAIN(TestRuns)
#include "runs_test.moc"
