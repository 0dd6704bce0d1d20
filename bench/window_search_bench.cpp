// The search run from the main window on a 100,000-file tree (1,000 folders
// of 100 empty files): time to the end of the search, and the longest time
// the window went without handling its events.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ui/app_windows.h"
#include "ui/folder_tree.h"
#include "ui/main_window.h"

namespace {

namespace fs = std::filesystem;

const std::string& Tree() {
  static const std::string root = [] {
    const fs::path base = fs::temp_directory_path() / "ondrill-bench-100k";
    if (!fs::exists(base / "done")) {
      fs::remove_all(base);
      for (int folder = 0; folder < 1000; ++folder) {
        const fs::path dir = base / ("Album" + std::to_string(folder));
        fs::create_directories(dir);
        for (int song = 0; song < 100; ++song) {
          std::ofstream(dir / ("Track" + std::to_string(song) + ".mp3"));
        }
      }
      std::ofstream(base / "done");
    }
    return base.string();
  }();
  return root;
}

void BM_WindowSearch(benchmark::State& state) {
  const std::string tree = Tree();
  // The window's settings file goes to a folder of its own.
  const fs::path work = fs::temp_directory_path() / "ondrill-bench-work";
  fs::create_directories(work);
  const fs::path previous = fs::current_path();
  fs::current_path(work);
  // Nothing of the user's settings: a configuration folder of the bench's own.
  setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
  ondrill::TAppWindows windows;
  ondrill::TForm1& form = windows.Form1();
  form.show();
  form.ShellTreeView1->SelectPath(tree);

  qint64 longestGap = 0;
  size_t found = 0;
  for (auto _ : state) {
    QElapsedTimer sinceLastTick;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout,
                     [&] { longestGap = std::max(longestGap, sinceLastTick.restart()); });
    ticker.start();
    sinceLastTick.start();
    form.btnSearchForMusic->click();
    ticker.stop();
    found = form.FoundFiles().size();
  }
  state.counters["files"] = static_cast<double>(found);
  state.counters["longest_gap_ms"] = static_cast<double>(longestGap);
  fs::current_path(previous);
}
BENCHMARK(BM_WindowSearch)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// The application lives for the whole run and goes before the program's
// statics do: one kept in a static outlived what Qt tears down at exit.
int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
