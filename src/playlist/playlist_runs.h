#pragma once

#include <string>
#include <vector>

#include "app/engine_events.h"
#include "app/found_file.h"
#include "app/options.h"

namespace ondrill {

// What a run did besides the events it reported on the way.
struct TRunReport {
  // Files whose ID3v2 tag could not be read ("path: message"); their entries
  // were written with the values found without it.
  std::vector<std::string> TagErrors;
  // Entries and playlists left out ("path: reason").
  std::vector<std::string> Skipped;
  // The playlist files written, in order.
  std::vector<std::string> Written;
  // The consolidated playlist's lines.
  TLineList Lines;
  // The message of the failure that ended the run early; empty when it did not.
  std::string Error;
};

// The consolidated run: every found file into one playlist, named by the
// options, a relative name stored in `scanRoot` (which becomes the current
// directory). The options, the list and the scan root are the run's own
// copies, so a search or a change made meanwhile (the run lets the front end
// catch up between entries) cannot reach it.
TRunReport RunConsolidated(Options options, TFileList files, std::string scanRoot,
                           TEngineEvents& events);

// The per-folder command's check before anything is shown: false when there
// is nothing to do (storing in a directory whose name is empty); raises
// "Error, Check Directory Name" when that directory does not exist.
bool PerFolderRunAllowed(const Options& options);

// The per-folder run: one playlist per folder, next to its songs or in the
// playlist directory. A playlist that cannot be written ends the run; those
// written before it remain.
TRunReport RunPerFolder(Options options, TFileList files, std::string scanRoot,
                        TEngineEvents& events);

}  // namespace ondrill
