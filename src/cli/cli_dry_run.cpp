#include "cli/cli_dry_run.h"

#include "playlist/entry_format.h"

namespace ondrill {

std::string PlanListing(const TRunPlan& plan) {
  std::string listing;
  for (const TPlannedPlaylist& playlist : plan.Playlists) {
    for (const TPlannedEntry& entry : playlist.Entries) {
      if (!entry.LeftOut.empty()) listing += entry.LeftOut + '\n';
    }
    if (!playlist.LeftOut.empty()) {
      listing += playlist.LeftOut + '\n';
      continue;
    }
    const size_t count = playlist.Count();
    listing += ShownInReport(playlist.Name) + ": " + std::to_string(count) +
               (count == 1 ? " entry\n" : " entries\n");
  }
  return listing;
}

}  // namespace ondrill
