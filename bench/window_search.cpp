// window_search FOLDER: the main window's search of FOLDER, as a user starts
// it, on the offscreen platform unless QT_QPA_PLATFORM says otherwise. Prints
// on standard error the files found, the wall time of the search, the longest
// time the window went without handling its events, and how often the list
// drew rows while the search ran (it must keep drawing them). Exits 1 when it
// drew none.
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ui/app_windows.h"
#include "ui/folder_tree.h"
#include "ui/found_files_view.h"
#include "ui/main_window.h"

namespace {

// Counts the list's paintings while the search runs, and those with rows in view.
class TPaintCounter : public QObject {
 public:
  explicit TPaintCounter(ondrill::TForm1& form) : form_(form) {}
  int Paints = 0;
  int PaintsWithRows = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && form_.Searching()) {
      ++Paints;
      if (form_.MP3List->indexAt(QPoint(2, 2)).isValid()) ++PaintsWithRows;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  ondrill::TForm1& form_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: window_search FOLDER\n");
    return 2;
  }
  const std::string folder = std::filesystem::absolute(argv[1]).lexically_normal().string();
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The window's settings go to a folder of their own.
  const std::filesystem::path work = std::filesystem::temp_directory_path() / "ondrill-bench-work";
  std::filesystem::create_directories(work);
  std::filesystem::current_path(work);
  // Nothing of the user's settings: a configuration folder of the bench's own.
  setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  int code = 0;
  {
    ondrill::TAppWindows windows;
    ondrill::TForm1& form = windows.Form1();
    form.show();
    if (!form.ShellTreeView1->SelectPath(folder)) {
      std::fprintf(stderr, "window_search: no such folder: %s\n", folder.c_str());
      return 1;
    }
    TPaintCounter counter(form);
    form.MP3List->viewport()->installEventFilter(&counter);
    // The list is scrolled to its end as rows arrive, as a user following them would.
    QTimer follower;
    follower.setInterval(200);
    QObject::connect(&follower, &QTimer::timeout, [&form] { form.MP3List->scrollToBottom(); });
    follower.start();
    qint64 longestGap = 0;
    QElapsedTimer sinceLastTick;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout,
                     [&] { longestGap = std::max(longestGap, sinceLastTick.restart()); });
    ticker.start();
    sinceLastTick.start();
    QElapsedTimer wall;
    wall.start();
    form.btnSearchForMusic->click();
    // The search goes on the window's worker thread; the window handles its events meanwhile.
    while (form.Busy()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const qint64 elapsed = wall.elapsed();
    ticker.stop();
    follower.stop();
    std::fprintf(stderr,
                 "window_search: %zu files in %lld ms; longest gap %lld ms; list paints during "
                 "the search %d, with rows %d\n",
                 form.FoundFiles().size(), static_cast<long long>(elapsed),
                 static_cast<long long>(longestGap), counter.Paints, counter.PaintsWithRows);
    if (counter.PaintsWithRows == 0) code = 1;
    form.hide();
  }
  return code;
}
