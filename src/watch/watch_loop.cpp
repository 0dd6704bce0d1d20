#include "watch/watch_loop.h"

#include <malloc.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <utility>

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

// Reads the watcher's events on a thread of its own while an update runs.
// An update writes playlists and their temporary files into the tree by the
// thousand; left unread until it ends, their events would overflow the
// kernel's queue and cost a whole search. Read as they come, they are told
// apart from the user's changes by name and dropped. Nothing else may use
// the watcher meanwhile.
class TEventDrain {
 public:
  explicit TEventDrain(TTreeWatcher& watcher)
      : watcher_(watcher), wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    // Without its own descriptor or thread the queue waits for the loop, as before.
    if (wake_ < 0) return;
    try {
      reader_ = std::thread([this] { Read(); });
    } catch (const std::system_error&) {
    }
  }
  ~TEventDrain() {
    Stop();
    if (wake_ >= 0) ::close(wake_);
  }
  TEventDrain(const TEventDrain&) = delete;
  TEventDrain& operator=(const TEventDrain&) = delete;

  // What was read meanwhile; the reading ends.
  TWatchNews Take() {
    Stop();
    return std::move(news_);
  }

 private:
  void Stop() {
    if (!reader_.joinable()) return;
    const uint64_t one = 1;
    while (::write(wake_, &one, sizeof one) < 0 && errno == EINTR) {
    }
    reader_.join();
  }
  void Read() {
    for (;;) {
      pollfd waits[2] = {{watcher_.Fd(), POLLIN, 0}, {wake_, POLLIN, 0}};
      if (::poll(waits, 2, -1) < 0 && errno != EINTR) return;
      if ((waits[0].revents & POLLIN) != 0) AddNews(news_, watcher_.ReadEvents());
      if ((waits[1].revents & POLLIN) != 0) {
        // Those of the last moment too.
        AddNews(news_, watcher_.ReadEvents());
        return;
      }
    }
  }

  TTreeWatcher& watcher_;
  int wake_;
  TWatchNews news_;
  std::thread reader_;  // last: joined before the rest goes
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
  std::unordered_set<std::string> others;
  const std::string rootGone =
      "The watched folder " + root + " was deleted, moved away or unmounted; watching ends";
  // Takes in a batch of events; false when the root is gone.
  const auto Take = [&](const TWatchNews& news) {
    if (news.RootGone) {
      hooks.Warn(rootGone);
      return false;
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
    if (changes.OthersKnown) {
      for (const auto& folder : news.Others) {
        if (others.insert(folder).second) changes.Others.push_back(folder);
      }
      // An update's own playlists by the thousand: cheaper to look at each.
      if (changes.Others.size() > config.MostChangedPlaces) {
        changes.OthersKnown = false;
        changes.Others.clear();
        others.clear();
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
    return true;
  };
  // Runs an update while its events are read; what they tell (the user's
  // changes meanwhile) is for the next one.
  const auto Update = [&] {
    TWatchNews meanwhile;
    {
      // Made while the signals are held back: the reading thread never takes one.
      TEventDrain drain(watcher);
      gate.WithOpen([&] { hooks.Update(changes); });
      meanwhile = drain.Take();
    }
    const bool whole = changes.Whole;
    changes = TTreeChanges{false, {}, {}, {}, false};
    // Without a watch on every folder, a playlist's change may go unseen.
    changes.OthersKnown = watcher.Rescan() == TRescanReason::rrNone;
    folders.clear();
    subtrees.clear();
    others.clear();
    // What a whole update's plan held goes back to the system while the tree
    // is quiet; what a small one freed serves the next.
    if (whole) GiveMemoryBack();
    schedule.Updated(Clock::now());
    return meanwhile;
  };
  const TWatchNews meanwhile = Update();
  hooks.Say("Watching " + root + " (" + std::to_string(watcher.WatchCount()) + " folders)");
  if (!Take(meanwhile)) return 1;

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
    if (ready > 0 && !Take(watcher.ReadEvents())) return 1;
    if (schedule.Due(Clock::now())) {
      if (!FolderExists(root)) {
        hooks.Warn(rootGone);
        return 1;
      }
      changes.Whole |= schedule.RescanDue(Clock::now()) || watcher.Aliased();
      if (!Take(Update())) return 1;
    }
  }
}

}  // namespace ondrill
