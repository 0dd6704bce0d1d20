#include "watch/watch_loop.h"

#include <malloc.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <unordered_set>

#include "platform/error.h"
#include "watch/watch_schedule.h"

namespace ondrill {
namespace {

// Hands freed memory back to the system between updates where the C library
// can (glibc); elsewhere it stays with the process for the next update.
void GiveMemoryBack() {
#ifdef __GLIBC__
  ::malloc_trim(0);
#endif
}

// SIGINT and SIGTERM blocked for the life of the loop but for the waits and
// the updates: a signal between the check of the stop token and the wait
// would otherwise be slept through.
class TSignalGate {
 public:
  TSignalGate() {
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, &open_);
    sigdelset(&open_, SIGINT);
    sigdelset(&open_, SIGTERM);
    pthread_sigmask(SIG_SETMASK, nullptr, &closed_);
  }
  ~TSignalGate() { pthread_sigmask(SIG_SETMASK, &open_, nullptr); }
  TSignalGate(const TSignalGate&) = delete;
  TSignalGate& operator=(const TSignalGate&) = delete;

  const sigset_t* Open() const { return &open_; }
  // Open for the time of a call: a stop during an update reaches its search.
  template <typename F>
  void WithOpen(F&& call) const {
    pthread_sigmask(SIG_SETMASK, &open_, nullptr);
    try {
      call();
    } catch (...) {
      pthread_sigmask(SIG_SETMASK, &closed_, nullptr);
      throw;
    }
    pthread_sigmask(SIG_SETMASK, &closed_, nullptr);
  }

 private:
  sigset_t open_{};
  sigset_t closed_{};
};

bool FolderExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string Seconds(std::chrono::milliseconds interval) {
  return std::to_string((interval.count() + 999) / 1000) + " s";
}

std::string RescanText(const TTreeWatcher& watcher, const TWatchConfig& config) {
  const std::string every = "searching the whole tree every " + Seconds(config.Rescan);
  if (watcher.Rescan() == TRescanReason::rrWatchLimit) {
    return "The inotify watch limit (fs.inotify.max_user_watches) was reached at " +
           watcher.RescanFolder() + ": changes below folders without a watch are found by " + every;
  }
  return watcher.RescanFolder() +
         " is on a network file system, where changes made on other machines give no "
         "events: " +
         every;
}

}  // namespace

int WatchAndUpdate(const std::string& root, const TWatchConfig& config, const TWatchHooks& hooks,
                   const TStopToken& quit) {
  using Clock = TWatchSchedule::Clock;
  const TSignalGate gate;
  TTreeWatcher watcher(root, hooks.Relevant, hooks.Seam);
  // Watches first: what changes during the first run is seen.
  watcher.WatchTree();
  TWatchSchedule schedule(config.Settle, config.Rescan);
  bool rescanSaid = false;
  bool overflowSaid = false;
  const auto sayRescan = [&] {
    if (rescanSaid || watcher.Rescan() == TRescanReason::rrNone) return;
    rescanSaid = true;
    hooks.Warn(RescanText(watcher, config));
    schedule.StartPeriodic(Clock::now());
  };
  sayRescan();
  TTreeChanges changes;
  std::unordered_set<std::string> folders;  // those in `changes`
  std::unordered_set<std::string> subtrees;
  gate.WithOpen([&] { hooks.Update(changes); });
  changes.Whole = false;
  GiveMemoryBack();
  schedule.Updated(Clock::now());
  hooks.Say("Watching " + root + " (" + std::to_string(watcher.WatchCount()) + " folders)");
  const std::string rootGone =
      "The watched folder " + root + " was deleted, moved away or unmounted; watching ends";

  for (;;) {
    if (quit.Requested()) return 0;
    pollfd events{watcher.Fd(), POLLIN, 0};
    const int timeoutMs = schedule.TimeoutMs(Clock::now());
    timespec timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000000L};
    const int ready = ::ppoll(&events, 1, timeoutMs < 0 ? nullptr : &timeout, gate.Open());
    if (ready < 0 && errno != EINTR) {
      throw OndrillError(std::string("Cannot wait for changes: ") + std::strerror(errno));
    }
    if (quit.Requested()) return 0;
    if (ready > 0) {
      const TWatchNews news = watcher.ReadEvents();
      if (news.RootGone) {
        hooks.Warn(rootGone);
        return 1;
      }
      for (const auto& folder : news.Ended) {
        hooks.Say("Watch ended for " + folder + " (deleted or unmounted)");
      }
      if (!changes.Whole) {
        // Each place once: a folder written to over many reads is one place.
        for (const auto& folder : news.Folders) {
          if (folders.insert(folder).second) changes.Folders.push_back(folder);
        }
        for (const auto& folder : news.Subtrees) {
          if (subtrees.insert(folder).second) changes.Subtrees.push_back(folder);
        }
        if (changes.Folders.size() + changes.Subtrees.size() > config.MostChangedPlaces) {
          changes = TTreeChanges{};
          folders.clear();
          subtrees.clear();
        }
      }
      if (news.Overflow) {
        if (!overflowSaid) {
          hooks.Warn(
              "The event queue overflowed and changes were lost: searching the whole "
              "tree again at once");
          overflowSaid = true;
        }
        watcher.WatchTree();  // folders made while events were lost
        changes.Whole = true;
        schedule.Overflowed(Clock::now());
      } else if (news.Changed) {
        schedule.Changed(Clock::now());
      }
      sayRescan();
    }
    if (schedule.Due(Clock::now())) {
      if (!FolderExists(root)) {
        hooks.Warn(rootGone);
        return 1;
      }
      changes.Whole |= schedule.RescanDue(Clock::now()) || watcher.Aliased();
      gate.WithOpen([&] { hooks.Update(changes); });
      changes = TTreeChanges{false, {}, {}};
      folders.clear();
      subtrees.clear();
      // What the update's plan held goes back to the system while the tree is quiet.
      GiveMemoryBack();
      schedule.Updated(Clock::now());
    }
  }
}

}  // namespace ondrill
