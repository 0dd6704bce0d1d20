#include "cli/cli_watch.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <ctime>
#include <exception>
#include <iostream>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "cache/track_cache.h"
#include "platform/directory.h"
#include "watch/watch_loop.h"

namespace ondrill {
namespace {

std::atomic<TStopToken*> gQuit{nullptr};
std::atomic<TStopToken*> gSearch{nullptr};

extern "C" void OnStopSignal(int) {
  if (TStopToken* token = gQuit.load()) token->Request();
  if (TStopToken* token = gSearch.load()) token->Request();
}

// The handlers for the time of watching; the defaults again after.
class TStopSignals {
 public:
  explicit TStopSignals(TStopToken& quit) {
    gQuit.store(&quit);
#ifndef _WIN32
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    action.sa_flags = SA_RESETHAND;  // a second Ctrl+C ends the program at once
    sigaction(SIGINT, &action, nullptr);
#endif
  }
  ~TStopSignals() {
#ifndef _WIN32
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
#endif
    gQuit.store(nullptr);
  }
  TStopSignals(const TStopSignals&) = delete;
  TStopSignals& operator=(const TStopSignals&) = delete;
};

std::string Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

std::string UpdateLine(const TPass& pass) {
  const std::string files = std::to_string(pass.Found) + (pass.Found == 1 ? " file" : " files");
  if (!pass.Ran) return "Update: " + files + ", no playlist written";
  std::string line = "Update: " + files + ", " + WrittenCountText(pass.Report);
  if (!pass.Report.Removed.empty()) {
    line += ", " + std::to_string(pass.Report.Removed.size()) + " removed";
  }
  return line;
}

// The names the search lists, from the options' patterns.
std::function<bool(const std::string&)> ListedNames(const Options& options) {
#ifdef _WIN32
  (void)options;
  return {};
#else
  std::vector<std::string> wildcards;
  for (auto& slot : SearchPatternsOf(options.FormatFlags)) {
    for (auto& wildcard : slot) wildcards.push_back(std::move(wildcard));
  }
  return [wildcards](const std::string& name) {
    for (const auto& wildcard : wildcards) {
      if (WildcardMatch(wildcard, name)) return true;
    }
    return false;
  };
#endif
}

// An update's events: a failed search is told once, in the update's own
// line with its time, not also as the first run tells it.
class TUpdateEvents : public TCliEvents {
 public:
  using TCliEvents::TCliEvents;
  void SearchFailed(int32_t, const std::string&) override {}
};

// The per-folder playlists an update writes: those of the folders it
// searched again, those planned otherwise than last time (a name made anew
// when a folder of the same name came or went), and every one after a whole
// search or a failed run. The others would come out as they are.
class TPlaylistsToWrite {
 public:
  TPlaylistChoice Choice(const TFoundTree& tree) {
    next_.clear();
    return [this, &tree](TRunPlan& plan) {
      if (plan.Consolidated) return;
      // The watch has seen a renamed folder go: its playlist, moved with it, is stale.
      plan.RemoveMoved = true;
      std::vector<char> left(plan.Files, 0);
      for (TPlannedPlaylist& playlist : plan.Playlists) {
        const size_t print = Fingerprint(playlist);
        TWritten& next = next_
                             .try_emplace(playlist.MusicFolder,
                                          TWritten{print, playlist.Path, std::nullopt, false})
                             .first->second;
        if (all_ || tree.Touched(playlist.MusicFolder)) continue;
        const auto known = prints_.find(playlist.MusicFolder);
        if (known == prints_.end() || known->second.Print != print) continue;
        // Deleted or edited since (a playlist's own change makes no event;
        // one in a playlist directory lies outside the tree).
        const std::optional<TFileStamp> now = StampOf(playlist.Path);
        if (now != known->second.Stamp) continue;
        playlist.LeftAsItIs = true;
        next.Stamp = now;  // as it stays: not taken again when the run is done
        next.Stamped = true;
        for (const TPlannedEntry& entry : playlist.Entries) left[entry.File] = 1;
      }
      std::erase_if(plan.Gathered, [&](size_t file) { return left[file] != 0; });
    };
  }
  // What the run did: its plan stands, or, when it failed, the next run
  // writes everything again.
  void Done(bool written) {
    all_ = !written;
    if (written) {
      for (auto& [folder, playlist] : next_) {
        if (!playlist.Stamped) playlist.Stamp = StampOf(playlist.Path);
      }
      prints_.swap(next_);
    }
    next_.clear();
  }

 private:
  // What decides a playlist's bytes besides its files' tags.
  static size_t Fingerprint(const TPlannedPlaylist& playlist) {
    const std::hash<std::string_view> hash;
    size_t print = hash(playlist.Name);
    const auto mix = [&](size_t value) {
      print ^= value + 0x9e3779b97f4a7c15ULL + (print << 6) + (print >> 2);
    };
    mix(hash(playlist.Path));
    mix(hash(playlist.LeftOut));
    for (const TPlannedEntry& entry : playlist.Entries) {
      mix(hash(entry.Path));
      mix(static_cast<size_t>(entry.Place) * 2 + (entry.Gathered ? 1 : 0));
      mix(hash(entry.LeftOut));
    }
    return print;
  }

  // A playlist as the last update left it: its plan and its file's stamp.
  struct TWritten {
    size_t Print = 0;
    std::string Path;
    std::optional<TFileStamp> Stamp;
    bool Stamped = false;  // Stamp taken (nothing, for a file that is not there)
  };
  bool all_ = true;
  std::unordered_map<std::string, TWritten> prints_;  // music folder → its playlist
  std::unordered_map<std::string, TWritten> next_;
};

}  // namespace

int WatchFolder(const std::string& root, const CliOptions& cli, const Options& options,
                const TRunFunction& run) {
  TStopToken quit;
  const TStopSignals signals(quit);
  const bool terminal = ::isatty(STDERR_FILENO) != 0;
  bool first = true;
  TFoundTree tree(root);
  TPlaylistsToWrite toWrite;

  TWatchHooks hooks;
  hooks.Say = [&](const std::string& line) {
    if (!cli.Quiet) std::cerr << Now() << ' ' << line << std::endl;
  };
  hooks.Warn = [&](const std::string& line) {
    std::cerr << Now() << " ondrill-cli: " << line << std::endl;
  };
  hooks.Relevant = ListedNames(options);
  hooks.Update = [&](const TTreeChanges& changes) {
    // Updates speak in one line each; only the first run shows progress.
    TCliEvents firstEvents(cli.Quiet, terminal);
    TUpdateEvents updateEvents(true, false);
    TCliEvents& events = first ? firstEvents : updateEvents;
    TMusicSearch search;
    TStopToken stop;
    gSearch.store(&stop);
    TPass done;
    try {
      const bool found = tree.Update(options, changes, search, events, stop);
      events.EndProgress();
      if (found) {
        done = run(events, tree.Files(), stop, toWrite.Choice(tree), first);
        toWrite.Done(done.Report.Error.empty() && !done.Report.Halted);
      } else if (!search.Failure().empty()) {
        done.Ran = true;
        done.Report.Error = search.Failure();
      }
    } catch (const std::exception& e) {
      gSearch.store(nullptr);
      toWrite.Done(false);
      if (first) throw;
      done.Ran = true;
      done.Report.Error = e.what();
    }
    gSearch.store(nullptr);
    const bool wasFirst = std::exchange(first, false);
    if (wasFirst || quit.Requested()) return;
    for (const auto& note : done.Report.CacheNotes) hooks.Warn(note);
    if (!done.Report.Error.empty()) {
      hooks.Warn(
          "Update failed, the playlists not written stay as they were, retried at the "
          "next change: " +
          done.Report.Error);
    } else {
      hooks.Say(UpdateLine(done));
    }
  };
  const TWatchConfig config{
      std::chrono::milliseconds(static_cast<long long>(cli.SettleSeconds * 1000 + 0.5)),
      std::chrono::milliseconds(static_cast<long long>(cli.RescanSeconds) * 1000)};
  return WatchAndUpdate(root, config, hooks, quit);
}

}  // namespace ondrill
