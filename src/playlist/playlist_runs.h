#pragma once

#include <string>
#include <vector>

#include "app/engine_events.h"
#include "app/found_file.h"
#include "app/options.h"
#include "app/stop_token.h"

namespace ondrill {

// What a run did besides the events it reported on the way.
struct TRunReport {
  // Files whose ID3v2 tag could not be read ("path: message"); their entries
  // were written with the values found without it.
  std::vector<std::string> TagErrors;
  // Entries and playlists left out ("path: reason").
  std::vector<std::string> Skipped;
  // The playlist files written, in order, those left as they were included.
  std::vector<std::string> Written;
  // Playlists written under another name than their own, which the medium
  // refused ("path written as name").
  std::vector<std::string> Renamed;
  // Those of them that already held what the run would write.
  std::vector<std::string> Unchanged;
  // Stale playlists removed.
  std::vector<std::string> Removed;
  // What the track cache had to say.
  std::vector<std::string> CacheNotes;
  // The consolidated playlist's lines.
  TLineList Lines;
  // The message of the failure that ended the run early; empty when it did not.
  std::string Error;
  // Stopped through TRunSettings::Stop before its last playlist.
  bool Halted = false;
};

// How a run goes about its work, not what it writes; not a saved option.
struct TRunSettings {
  // Files the extended runs read at a time: 1 reads them one by one on the
  // calling thread, more read ahead on worker threads; 0 is kDefaultJobs.
  // The playlists and the events are the same either way.
  int Jobs = 0;
  // The track cache's database; empty: every file is read, nothing is kept.
  // The playlists and the events are the same either way.
  std::string TrackCache;
  // A stop requested through it ends a per-folder run once the playlist being
  // written is whole; null: the run goes to its end.
  const TStopToken* Stop = nullptr;
};
// Reads waiting on the disk overlap: on two cores, 20,000 MP3s from a cold
// cache took a third of the time with 16 jobs; 32 gained nothing more.
inline constexpr int kDefaultJobs = 16;
inline constexpr int kMaxJobs = 64;

// The consolidated run: every found file into one playlist, named by the
// options, a relative name stored in `scanRoot` (which becomes the current
// directory). The options, the list and the root are the run's own copies,
// so a dialog or a search started meanwhile (the run lets the front end catch
// up between entries) cannot change them.
// Every event is reported on the calling thread, in the order of the list.
TRunReport RunConsolidated(Options options, TFileList files, std::string scanRoot,
                           TEngineEvents& events, const TRunSettings& settings = {});

// The per-folder command's check before anything is shown: false when there
// is nothing to do (storing in a directory whose name is empty); raises
// "Error, Check Directory Name: DIR" when that directory does not exist.
bool PerFolderRunAllowed(const Options& options);

// The per-folder run: one playlist per folder, next to its songs or in the
// playlist directory. A playlist whose name the medium refuses is written
// once more under MediumSafeName of it, when that differs. A playlist that
// cannot be written ends the run; those written before it remain.
TRunReport RunPerFolder(Options options, TFileList files, std::string scanRoot,
                        TEngineEvents& events, const TRunSettings& settings = {});

}  // namespace ondrill
