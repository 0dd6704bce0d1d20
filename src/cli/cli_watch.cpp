/*
 * Runs --watch by handing WatchAndUpdate an Update hook. The hook's first call is the first run,
 * and each later call searches the found tree again only where it changed. It then passes the
 * files to the caller's run function, along with the playlists still to write. Signals request the
 * quit token and, during a pass, that pass's own stop token too. The first pass reports as a plain
 * run and rethrows its errors; later passes each end in one timestamped line or in warnings.
 */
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

#include "cli/stop_signals.h"
#include "platform/directory.h"
#include "session/playlists_to_write.h"
#include "watch/watch_loop.h"

namespace ondrill {
namespace {

// Local time to the second, put before every watch line; the 19 characters and terminator fit the
// 32-byte buffer.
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

// Found 1 with no run gives "Update: 1 file, no playlist written"; a run adds the written count
// and, when any were removed, for example ", 2 removed".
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
  // On Windows hooks.Relevant stays an empty function.
  return {};
#else
  // Flattens every slot's wildcards into one list that the filter captures by value; a name is
  // relevant when any wildcard matches it.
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

}  // namespace

int WatchFolder(const std::string& root, const CliOptions& cli, const Options& options,
                const TRunFunction& run) {
  TStopToken quit;
  const TStopSignals signals(quit, /*terminate=*/true);
  const bool terminal = ::isatty(STDERR_FILENO) != 0;
  bool first = true;
  // The tree and toWrite live across passes, so each update starts from what earlier passes found
  // and wrote.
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
    // Updates are quiet and draw no progress line; hooks.Say or hooks.Warn tells their outcome.
    TUpdateEvents updateEvents(true, false);
    TCliEvents& events = first ? firstEvents : updateEvents;
    TMusicSearch search;
    TStopToken stop;
    // Each pass gets its own stop token, which signals also request while it is registered; both
    // exits unregister it before it goes out of scope.
    TStopSignals::Also(&stop);
    TPass done;
    try {
      const bool found = tree.Update(options, changes, search, events, stop);
      events.EndProgress();
      if (found) {
        done = run(events, tree.Files(), stop, toWrite.Choice(tree), first);
        // The choice counts as written only when the run had no error and was not halted; the
        // failed names are passed along.
        toWrite.Done(done.Report.Error.empty() && !done.Report.Halted, done.Report.FailedNames);
      } else if (!search.Failure().empty()) {
        done.Ran = true;
        done.Report.Error = search.Failure();
      }
    } catch (const std::exception& e) {
      TStopSignals::Also(nullptr);
      toWrite.Done(false);
      // An error in the first pass ends the watch through the caller; in later passes it becomes a
      // warning and watching goes on.
      if (first) throw;
      done.Ran = true;
      done.Report.Error = e.what();
    }
    TStopSignals::Also(nullptr);
    const bool wasFirst = std::exchange(first, false);
    // The first pass has already reported as a run, and after a quit no update line is written.
    if (wasFirst || quit.Requested()) return;
    for (const auto& note : done.Report.CacheNotes) hooks.Warn(note);
    for (const auto& failure : done.Report.Failed) hooks.Warn(failure);
    if (!done.Report.Error.empty()) {
      hooks.Warn(
          "Update failed, the playlists not written stay as they were, retried at the "
          "next change: " +
          done.Report.Error);
    } else {
      hooks.Say(UpdateLine(done));
    }
  };
  // The settle time is rounded to the nearest millisecond: 2 s gives 2000 ms, 0.0004 s gives 0.
  const TWatchConfig config{
      std::chrono::milliseconds(static_cast<long long>(cli.SettleSeconds * 1000 + 0.5)),
      std::chrono::milliseconds(static_cast<long long>(cli.RescanSeconds) * 1000)};
  return WatchAndUpdate(root, config, hooks, quit);
}

}  // namespace ondrill
