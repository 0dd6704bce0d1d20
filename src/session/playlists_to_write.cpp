#include "session/playlists_to_write.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

namespace ondrill {

TPlaylistChoice TPlaylistsToWrite::Choice(const TFoundTree& tree) {
  next_.clear();
  TPlaylistChoice choice;
  // The watch has seen a renamed folder go: its playlist, moved with it, is stale.
  choice.RemoveMoved = true;
  if (!tree.WhollySearched()) choice.SearchedAgain = tree.SearchedAgain();
  // Asked while the plan is made: nothing is kept of it then, lest what is
  // kept lie scattered among the plan's entries, and their memory stay with
  // the process once they are gone.
  choice.Same = [this, &tree](const TPlannedPlaylist& playlist) {
    return LeftAsItIs(tree, playlist);
  };
  choice.Planned = [this](const TRunPlan& plan) {
    if (plan.Consolidated) return;
    next_.reserve(plan.Playlists.size());
    for (const TPlannedPlaylist& playlist : plan.Playlists) {
      TWritten& next =
          next_
              .try_emplace(playlist.MusicFolder, TWritten{Fingerprint(playlist), playlist.Name,
                                                          playlist.Path, std::nullopt, false})
              .first->second;
      if (!playlist.LeftAsItIs) continue;
      // As it stays: not taken again when the run is done.
      next.Stamp = prints_.at(playlist.MusicFolder).Stamp;
      next.Stamped = true;
    }
  };
  return choice;
}

bool TPlaylistsToWrite::LeftAsItIs(const TFoundTree& tree, const TPlannedPlaylist& playlist) {
  if (all_ || tree.Touched(playlist.MusicFolder)) return false;
  if (std::any_of(playlist.DiscFolders.begin(), playlist.DiscFolders.end(),
                  [&](const std::string& disc) { return tree.Touched(disc); })) {
    return false;
  }
  const auto known = prints_.find(playlist.MusicFolder);
  if (known == prints_.end() || known->second.Print != Fingerprint(playlist)) return false;
  // Deleted or edited since: a playlist's own change is no change of the
  // tree, but the watch tells where one happened in it. One in a playlist
  // directory outside the tree is looked at.
  return !tree.OtherFileMayHaveChanged(playlist.Path) ||
         StampOf(playlist.Path) == known->second.Stamp;
}

void TPlaylistsToWrite::Done(bool written, const std::vector<std::string>& failed) {
  all_ = !written;
  if (written) {
    // Not written: nothing of theirs stands.
    std::erase_if(next_, [&](const auto& entry) {
      return std::find(failed.begin(), failed.end(), entry.second.Name) != failed.end();
    });
    for (auto& [folder, playlist] : next_) {
      if (!playlist.Stamped) playlist.Stamp = StampOf(playlist.Path);
    }
    prints_.swap(next_);
  }
  next_.clear();
}

size_t TPlaylistsToWrite::Fingerprint(const TPlannedPlaylist& playlist) {
  const std::hash<std::string_view> hash;
  size_t print = hash(playlist.Name);
  const auto mix = [&](size_t value) {
    print ^= value + 0x9e3779b97f4a7c15ULL + (print << 6) + (print >> 2);
  };
  mix(hash(playlist.Path));
  mix(hash(playlist.Stem));
  mix(static_cast<size_t>(playlist.LeftOut));
  for (const std::string& disc : playlist.DiscFolders) mix(hash(disc));
  return print;
}

}  // namespace ondrill
