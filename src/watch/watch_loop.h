#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "app/stop_token.h"
#include "watch/tree_watcher.h"

namespace ondrill {

struct TWatchConfig {
  std::chrono::milliseconds Settle{2000};
  std::chrono::milliseconds Rescan{300 * 1000};
  // More changed places than this (a whole library copied in) are searched
  // whole: cheaper than folder by folder, and what is kept for it stays small.
  size_t MostChangedPlaces = 10000;
};

// What changed since the last update: where to search again.
struct TTreeChanges {
  // The whole tree: the first run, a rescan on the timer, events lost, or a
  // folder reached by two paths, whose events name only one.
  bool Whole = true;
  std::vector<std::string> Folders;   // their own files changed
  std::vector<std::string> Subtrees;  // made, moved in or out, deleted
  // Where files the search does not list changed (a playlist deleted or
  // edited, or written by the last update), when that is known; when not
  // (unwatched folders, too many places), every playlist may have changed.
  std::vector<std::string> Others;
  bool OthersKnown = false;
};

// What the loop needs from its front end.
struct TWatchHooks {
  // A search and run over what changed; the first call is the first run.
  std::function<void(const TTreeChanges&)> Update;
  std::function<void(const std::string&)> Say;   // what happened; quiet may drop it
  std::function<void(const std::string&)> Warn;  // always shown
  // File names the search lists; events on other files are not changes.
  std::function<bool(const std::string&)> Relevant;
  TWatchSeam Seam;
};

// Watches `root`, runs the first update, then an update after each change has
// settled, until `quit` is requested (returns 0) or the root is gone (says so,
// returns 1). SIGINT and SIGTERM are held back except while waiting and during
// an update, so a handler that requests `quit` always wakes the wait; their
// handlers are the caller's. Throws OndrillError where watching is not
// available.
int WatchAndUpdate(const std::string& root, const TWatchConfig& config, const TWatchHooks& hooks,
                   const TStopToken& quit);

}  // namespace ondrill
