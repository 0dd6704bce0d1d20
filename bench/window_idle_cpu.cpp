// window_idle_cpu FOLDER [SECONDS]: the idle main window's processor time with
// its tree open on FOLDER, a folder of 10,000 files (made when missing), first
// while nothing changes, then while a file comes or goes five times a second
// (by a child process, whose time is not counted). Prints both as a share of
// one core; exits 1 when the window could not be set up.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QFileSystemModel>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ui/app_windows.h"
#include "ui/folder_tree.h"
#include "ui/main_window.h"

namespace {

namespace fs = std::filesystem;

double CpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void Wait(double seconds) {
  QEventLoop loop;
  QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
  loop.exec();
}

// The share of one core the window takes over `seconds` of waiting.
double Share(double seconds) {
  const double before = CpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  Wait(seconds);
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return (CpuSeconds() - before) / wall;
}

// Five changes a second, once a byte arrives on `start`: a file made, then
// taken away again.
[[noreturn]] void Churn(const fs::path& folder, int start) {
  char go = 0;
  if (::read(start, &go, 1) != 1) std::_Exit(0);  // the window went without starting it
  for (int n = 0;; ++n) {
    const fs::path file = folder / ("churn" + std::to_string(n / 2) + ".mp3");
    if (n % 2 == 0) {
      std::ofstream{file};
    } else {
      std::error_code ignored;
      fs::remove(file, ignored);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: window_idle_cpu FOLDER [SECONDS]\n");
    return 2;
  }
  const fs::path folder = fs::absolute(argv[1]).lexically_normal();
  const double seconds = argc == 3 ? std::atof(argv[2]) : 20.0;
  if (!fs::exists(folder / "done")) {
    fs::create_directories(folder);
    for (int i = 0; i < 10000; ++i) std::ofstream{folder / ("Track" + std::to_string(i) + ".mp3")};
    std::ofstream{folder / "done"};
  }
  // The changes come from a process forked before the window has threads.
  int pipe[2];
  if (::pipe(pipe) != 0) return 1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe[1]);
    Churn(folder, pipe[0]);
  }
  ::close(pipe[0]);
  if (child < 0) return 1;

  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const fs::path work = fs::temp_directory_path() / "ondrill-bench-work";
  fs::create_directories(work);
  fs::current_path(work);
  // Nothing of the user's settings: a configuration folder of the bench's own.
  setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);

  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  ondrill::TAppWindows windows;
  ondrill::TForm1& form = windows.Form1();
  form.show();
  ondrill::TFolderTree* tree = form.ShellTreeView1;
  if (!tree->SelectPath(folder.string())) {
    std::fprintf(stderr, "window_idle_cpu: cannot show %s\n", folder.c_str());
    ::kill(child, SIGTERM);
    return 1;
  }
  // The folder opened in the tree, so the tree lists it and watches it.
  tree->expand(tree->currentIndex());
  Wait(3);  // the listing and the first paint
  const double still = Share(seconds);

  const char go = 1;
  const bool started = ::write(pipe[1], &go, 1) == 1;
  const double changing = started ? Share(seconds) : -1;
  ::kill(child, SIGTERM);
  ::waitpid(child, nullptr, 0);
  std::vector<fs::path> left;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind("churn", 0) == 0) left.push_back(entry.path());
  }
  for (const fs::path& file : left) fs::remove(file);
  std::printf(
      "window idle CPU, tree on %s (10,000 files): still %.1f %%, changing 5/s %.1f %% of a core\n",
      folder.c_str(), still * 100, changing * 100);
  form.hide();
  return changing < 0 ? 1 : 0;
}
