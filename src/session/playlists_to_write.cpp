#include "session/playlists_to_write.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

namespace ondrill {

TPlaylistChoice TPlaylistsToWrite::Choice(const TFoundTree& tree) {
  next_.clear();
  return [this, &tree](TRunPlan& plan) {
    if (plan.Consolidated) return;
    // The watch has seen a renamed folder go: its playlist, moved with it, is stale.
    plan.RemoveMoved = true;
    std::vector<char> left(plan.Files, 0);
    for (TPlannedPlaylist& playlist : plan.Playlists) {
      const size_t print = Fingerprint(playlist);
      TWritten& next =
          next_
              .try_emplace(playlist.MusicFolder,
                           TWritten{print, playlist.Name, playlist.Path, std::nullopt, false})
              .first->second;
      if (all_ || tree.Touched(playlist.MusicFolder)) continue;
      if (std::any_of(playlist.DiscFolders.begin(), playlist.DiscFolders.end(),
                      [&](const std::string& disc) { return tree.Touched(disc); })) {
        continue;
      }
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
  mix(static_cast<size_t>(playlist.LeftOut));
  for (const TPlannedEntry& entry : playlist.Entries) {
    mix(hash(entry.Path));
    mix(static_cast<size_t>(entry.Place) * 2 + (entry.Gathered ? 1 : 0));
    mix(static_cast<size_t>(entry.LeftOut));
  }
  return print;
}

}  // namespace ondrill
