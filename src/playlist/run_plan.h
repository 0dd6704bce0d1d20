#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/engine_events.h"
#include "app/found_file.h"
#include "app/options.h"
#include "playlist/plan_texts.h"

namespace ondrill {

// One entry of a planned playlist: a found file and the line it gets. A
// plan holds one per found file: 24 bytes, its path a view.
struct TPlannedEntry {
  // The path its line holds: the listed text in the run's list of found
  // files, or one the plan made (TRunPlan::Texts).
  std::string_view Path;
  uint32_t File = 0;  // its index in the run's list of found files
  // Its number in the playlist, from 1, in the walk's order (with the order by
  // tags the writer orders each folder's entries once their tags are read);
  // 0 when it is left out.
  int32_t Place : 28 = 0;
  bool Gathered : 1 = false;               // its tags and play time are read
  TLeftOut LeftOut : 3 = TLeftOut::lNone;  // why it is left out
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
// Views the list of found files it was made of: neither may change or go
// while it is used.
struct TRunPlan {
  TPlanFormat Format;
  std::string Base;  // the folder relative names were resolved against
  bool Consolidated = false;
  std::vector<TPlannedPlaylist> Playlists;
  // Per-folder into one directory: that directory, absolute; else empty.
  std::string Directory;
  // The files whose track information is gathered, in the order their
  // entries are written.
  TFileIndices Gathered;
  size_t Files = 0;  // the number of found files planned for
  // Per-folder: the stale playlists of earlier runs are removed.
  bool Prune = false;
  // Per-folder next to the songs: playlists an earlier run wrote that moved
  // here with a renamed folder are removed before any is written, as with
  // Prune; watch mode always removes them.
  bool RemoveMoved = false;
  // A watch update's: the folders searched again. The rows of files gone
  // from them are forgotten, though no playlist is written there (a folder
  // deleted).
  std::vector<std::string> SearchedAgain;
  // The entry paths it made, which its entries view.
  TPlanTexts Texts;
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
