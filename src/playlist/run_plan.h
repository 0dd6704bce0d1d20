#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "app/engine_events.h"
#include "app/found_file.h"
#include "app/options.h"

namespace ondrill {

// One entry of a planned playlist: a found file and the line it gets.
struct TPlannedEntry {
  size_t File = 0;   // its index in the run's list of found files
  std::string Path;  // the path its line holds
  // Its number in the playlist, from 1, in the walk's order (with the order by
  // tags the writer orders each folder's entries once their tags are read);
  // 0 when it is left out.
  int Place = 0;
  bool Gathered = false;               // its tags and play time are read
  TLeftOut LeftOut = TLeftOut::lNone;  // why it is left out
};

// One playlist a run writes, or leaves out.
struct TPlannedPlaylist {
  std::string Name;  // as the run reports it: as typed or made, not expanded
  std::string Path;  // where it is written: absolute
  // Per-folder: the name made from its folder, without the extension; the
  // folder its progress shows (its path from the searched folder); the
  // folder whose songs it lists.
  std::string Stem;
  std::string Shown;
  std::string MusicFolder;
  TLeftOut LeftOut = TLeftOut::lNone;  // why it is not written
  // Entries that lie outside the music folder entries are relative to:
  // written with their full paths.
  size_t OutsideRoot = 0;
  // The discs of an album merged into one playlist (MusicFolder is the
  // album's), in the playlist's order; empty for one folder's playlist.
  std::vector<std::string> DiscFolders;
  // Known to come out as it is (watch mode's updates): neither read nor
  // written, nor are its entries planned; Unplanned counts its files.
  bool LeftAsItIs = false;
  size_t Unplanned = 0;
  std::vector<TPlannedEntry> Entries;  // every file of the group, in the walk's order

  // The entries it holds once written.
  size_t Count() const;
};

// How a plan's playlists are written, decided when it is planned.
struct TPlanFormat {
  TExtendedMode Form = TExtendedMode::emNone;
  TFieldOrder Fields{};      // of an extended M3U entry's title
  bool OrderByTags = false;  // a folder's entries by disc and track number
  std::string Extension;     // of its per-folder playlists
  std::string LineEnding = "\r\n";
};

// What a run will do, decided before anything is read or written: the
// groups (a consolidated run is one), each playlist's name and path, each
// entry's line path, what is left out and why, what is read, and how the
// playlists are written. The executor and the writers take it alone.
struct TRunPlan {
  TPlanFormat Format;
  std::string Base;  // the folder relative names were resolved against
  bool Consolidated = false;
  std::vector<TPlannedPlaylist> Playlists;
  // Per-folder into one directory: that directory, absolute; else empty.
  std::string Directory;
  // The files whose track information is gathered, in the order their
  // entries are written.
  std::vector<size_t> Gathered;
  size_t Files = 0;  // the number of found files planned for
  // Per-folder: the stale playlists of earlier runs are removed.
  bool Prune = false;
  // Per-folder next to the songs: playlists an earlier run wrote that moved
  // here with a renamed folder are removed before any is written, as with
  // Prune; watch mode always removes them.
  bool RemoveMoved = false;
};

// Asked of each per-folder playlist before its entries are planned, once its
// name, paths, folders and what leaves it out are: whether it comes out as
// the last run left it (watch mode's updates), so is left as it is.
using TLeftAsItIs = std::function<bool(const TPlannedPlaylist&)>;

// Whether a run with `options` reads its files: for the extended forms'
// titles, and to order entries by their tags.
bool RunReadsFiles(const Options& options);

// The plan of the run `options` choose (Consolidated or not) over `files`.
// Relative playlist names and playlist directories are resolved against
// `base`, the searched folder; nothing depends on the working directory.
TPlanFormat FormatOf(const Options& options);
// Only the relative path mode looks at the disk (where a folder leads).
// A per-folder plan reports its pass over the list to `events`, when given:
// RunProgress(rpFolders) and Idle for each file (the front end may catch up).
// `same`, when given, tells the per-folder playlists left as they are.
TRunPlan PlanRun(const Options& options, const TFileList& files, const std::string& base,
                 TEngineEvents* events = nullptr, const TLeftAsItIs& same = {});
// Each kind of run, whatever options.Consolidated says.
TRunPlan PlanConsolidated(const Options& options, const TFileList& files, const std::string& base);
TRunPlan PlanPerFolder(const Options& options, const TFileList& files, const std::string& base,
                       TEngineEvents* events = nullptr, const TLeftAsItIs& same = {});

// `path` made absolute (a relative one taken from `base`), without a last separator.
std::string ResolvedAgainst(const std::string& path, const std::string& base);

}  // namespace ondrill
