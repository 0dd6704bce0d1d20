/*
 * Builds the --dry-run listing from a run plan: for each playlist, a line per left-out entry, then
 * either the playlist's own left-out line or its name and entry count.
 */
#include "cli/cli_dry_run.h"

#include "front/event_texts.h"
#include "playlist/entry_format.h"

namespace ondrill {

std::string PlanListing(const TRunPlan& plan) {
  std::string listing;
  for (const TPlannedPlaylist& playlist : plan.Playlists) {
    for (const TPlannedEntry& entry : playlist.Entries) {
      if (entry.LeftOut != TLeftOut::lNone)
        listing += LeftOutText(entry.LeftOut, std::string(entry.Path)) + '\n';
    }
    if (playlist.LeftOut != TLeftOut::lNone) {
      listing += LeftOutText(playlist.LeftOut, playlist.Name) + '\n';
      continue;
    }
    const size_t count = playlist.Count();
    // A count of 1 reads "1 entry"; 0, 2 and any other count read "entries".
    listing += ShownInReport(playlist.Name) + ": " + std::to_string(count) +
               (count == 1 ? " entry\n" : " entries\n");
  }
  return listing;
}

}  // namespace ondrill
