#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "app/engine_events.h"
#include "app/found_file.h"
#include "app/options.h"
#include "app/stop_token.h"
#include "search/folder_scan.h"
#include "watch/watch_loop.h"

namespace ondrill {

// Whether folder `a` comes before folder `b` in the search's walk: a folder
// before the folders below it, siblings in listing order. Both are paths
// below one root, without a last separator.
bool WalkOrderLess(std::string_view a, std::string_view b);

// The files the last update found, kept for the next: an update after
// changes searches again only the folders they touched and puts what it finds
// where the whole walk lists it, so the list always equals a whole search's.
class TFoundTree {
 public:
  explicit TFoundTree(std::string root) : root_(std::move(root)) {}

  const std::string& Root() const { return root_; }
  const TFileList& Files() const { return files_; }

  // Searches what `changes` name with `search`, stopped through `stop`: the
  // whole tree when they say so or nothing is known yet. False when the search was stopped or
  // failed; nothing is known then, and the next update searches the whole tree.
  bool Update(const Options& options, const TTreeChanges& changes, TMusicSearch& search,
              TEngineEvents& events, const TStopToken& stop);

  // Whether the last update searched `folder` (a found file's folder, without
  // its last separator) again: its files may have changed.
  bool Touched(std::string_view folder) const;
  // The last update searched the whole tree.
  bool WhollySearched() const { return whole_; }
  // The folders it searched again, each with its subtree or not.
  std::vector<std::string> SearchedAgain() const;
  // Whether the file at `path`, one the search does not list (a playlist),
  // may have changed before the last update: unless its changes tell where
  // such files changed and its folder, in the tree, is not among them.
  bool OtherFileMayHaveChanged(std::string_view path) const;

 private:
  struct TPlace {
    std::string Folder;
    bool Subtree = false;  // with every folder below it
  };
  std::vector<TPlace> Places(const TTreeChanges& changes) const;

  std::string root_;
  TFileList files_;
  bool known_ = false;
  bool whole_ = true;
  std::vector<TPlace> touched_;             // in walk order, none inside another
  std::unordered_set<std::string> others_;  // TTreeChanges::Others
  bool othersKnown_ = false;
};

}  // namespace ondrill
