// Ctrl+C sent to ondrill-cli while it searches and while its per-folder run writes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "support/temp_dir.h"

namespace ondrill {
namespace {

std::string FolderName(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "F%04d", i);
  return name;
}

// How an interrupted ondrill-cli ended, and what it said on standard error.
struct TInterrupted {
  int status = 0;
  std::string said;
};

// Starts ondrill-cli on `dir`/m (per folder, no settings, no cache) and, once
// `ready` holds for it (checked every `pause`), sends it SIGINT and waits
// for it to end.
void InterruptCli(const std::string& dir, const std::function<bool(pid_t)>& ready,
                  std::chrono::microseconds pause, TInterrupted& out) {
  int err[2];
  ASSERT_EQ(::pipe(err), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Behind the test in the queue for the processor, so the signal comes
    // where `ready` saw it.
    ::setpriority(PRIO_PROCESS, 0, 10);
    ::dup2(err[1], STDERR_FILENO);
    ::close(err[0]);
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    ::execl(ONDRILL_CLI, ONDRILL_CLI, "--no-settings", "--no-cache", "m", nullptr);
    ::_exit(127);
  }
  ::close(err[1]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!ready(pid) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(pause);
  }
  // Held still as the signal comes, so that it lands there however busy the machine.
  ::kill(pid, SIGSTOP);
  ::kill(pid, SIGINT);
  ::kill(pid, SIGCONT);
  char buffer[4096];
  for (ssize_t n; (n = ::read(err[0], buffer, sizeof buffer)) > 0;) out.said.append(buffer, n);
  ::close(err[0]);
  ASSERT_EQ(::waitpid(pid, &out.status, 0), pid);
  ASSERT_TRUE(WIFEXITED(out.status)) << "ended by signal " << WTERMSIG(out.status);
}

TEST(CliInterrupt, SigintDuringAPerFolderRunLeavesWholePlaylistsAndExits130) {
  test::TempDir dir;
  constexpr int kFolders = 2000;  // a file each: as many playlists
  for (int i = 1; i <= kFolders; ++i) test::WriteFile(dir / ("m/" + FolderName(i) + "/a.mp3"), "");

  // The tenth playlist on disk: the run is well under way.
  const std::string tenth = dir / ("m/F0010/F0010.m3u");
  TInterrupted run;
  ASSERT_NO_FATAL_FAILURE(InterruptCli(
      dir.Path(), [&](pid_t) { return std::filesystem::exists(tenth); },
      std::chrono::microseconds(100), run));
  const std::string& said = run.said;
  EXPECT_EQ(WEXITSTATUS(run.status), 130) << said;

  // The playlists written are those of the first folders, each whole; no
  // other file is left, temporary or not.
  int written = 0;
  for (int i = 1; i <= kFolders; ++i) {
    const std::string folder = dir / ("m/" + FolderName(i));
    const std::string playlist = folder + "/" + FolderName(i) + ".m3u";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      (void)entry;
      ++files;
    }
    if (!std::filesystem::exists(playlist)) {
      EXPECT_EQ(files, 1) << folder;
      continue;
    }
    EXPECT_EQ(files, 2) << folder;
    EXPECT_EQ(written + 1, i) << "a playlist after a gap: " << playlist;
    EXPECT_EQ(test::ReadFile(playlist), folder + "/a.mp3\r\n");
    ++written;
  }
  EXPECT_GE(written, 10);
  EXPECT_LT(written, kFolders) << "the run ended before the signal came";
  const std::string stopped = "Stopped: " + std::to_string(written) + " playlists written\n";
  ASSERT_GE(said.size(), stopped.size());
  EXPECT_EQ(said.substr(said.size() - stopped.size()), stopped) << said;
}

// Whether `pid` holds a folder below `root` open: its search is walking.
bool Walking(pid_t pid, const std::string& root) {
  std::error_code error;
  for (const auto& fd :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    const std::filesystem::path target = std::filesystem::read_symlink(fd.path(), error);
    if (error || target.string().compare(0, root.size(), root) != 0) continue;
    if (std::filesystem::is_directory(target, error)) return true;
  }
  return false;
}

TEST(CliInterrupt, SigintDuringTheSearchWritesNothingAndExits130) {
  test::TempDir dir;
  constexpr int kFolders = 5000;
  for (int i = 1; i <= kFolders; ++i) test::WriteFile(dir / ("m/" + FolderName(i) + "/a.mp3"), "");

  // A folder of the tree open: the search is under way (and the handler in place).
  const std::string root = dir / "m";
  TInterrupted run;
  ASSERT_NO_FATAL_FAILURE(InterruptCli(
      dir.Path(), [&](pid_t pid) { return Walking(pid, root); }, std::chrono::microseconds(0),
      run));
  const std::string& said = run.said;
  EXPECT_EQ(WEXITSTATUS(run.status), 130) << said;
  // Stopped in the search: no run was begun, nothing written.
  EXPECT_NE(said.find("Halted By User"), std::string::npos) << said;
  EXPECT_EQ(said.find("Playlist stored"), std::string::npos) << said;
  const std::string stopped = "Stopped: 0 playlists written\n";
  ASSERT_GE(said.size(), stopped.size()) << said;
  EXPECT_EQ(said.substr(said.size() - stopped.size()), stopped) << said;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    EXPECT_TRUE(entry.is_directory() || entry.path().filename() == "a.mp3") << entry.path();
  }
}

}  // namespace
}  // namespace ondrill
