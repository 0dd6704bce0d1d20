#include "playlist/run_plan.h"

#include <algorithm>
#include <optional>

#include "platform/ascii.h"
#include "platform/path_helpers.h"
#include "platform/path_style.h"
#include "playlist/disc_folders.h"
#include "playlist/entry_format.h"
#include "playlist/entry_path.h"
#include "playlist/playlist_names.h"

namespace ondrill {
namespace {

bool IsExtended(const Options& options) {
  return options.ExtendedMode != TExtendedMode::emNone;
}

// The text of a listed path that an entry's line starts from: trimmed, except
// that the per-folder plain form keeps it as it is (and "remove" keeps only
// its bare name, trimmed or not).
std::string_view ListedText(const Options& options, bool consolidated, std::string_view listed) {
  const bool asListed =
      !consolidated && (options.PathMode == TPathMode::pmRemove || !IsExtended(options));
  return asListed ? listed : TrimControls(listed);
}

// Fills the entries of `playlist` from `files[first, end)`: their line paths
// (relative ones from the playlist's own folder), what is left out, what is
// read. `check` is kept across the run; the paths made are kept in `texts`.
void PlanEntries(const Options& options, bool consolidated, const TFileList& files, size_t first,
                 size_t end, TPlannedPlaylist& playlist, TFolderCheck& check,
                 const std::string& root, TPlanTexts& texts) {
  const bool relative = options.PathMode == TPathMode::pmRelative;
  const bool read = RunReadsFiles(options) && playlist.LeftOut == TLeftOut::lNone;
  // A location is a URI: its separator is always "/".
  const bool separated =
      options.ExtendedMode != TExtendedMode::emXspf && options.Separator != TSeparator::spNative;
  const std::string playlistFolder = relative ? FolderPath(playlist.Path) : std::string();
  playlist.Entries.reserve(playlist.Entries.size() + (end - first));
  // Discs merged into one playlist are planned one after the other.
  int place = static_cast<int>(playlist.Count());
  for (size_t i = first; i < end; ++i) {
    const TFoundFile file = files[i];
    const std::string_view listed = ListedText(options, consolidated, file.Listed);
    TPlannedEntry entry;
    entry.File = static_cast<uint32_t>(i);
    // Most often the listed text itself, which the list holds already.
    std::optional<std::string> made;
    if (!root.empty()) {
      made = PathBelow(root, std::string(listed), file.FoundPath);
      if (!made) ++playlist.OutsideRoot;
    } else if (options.PathMode != TPathMode::pmNone) {
      made = EntryPath(options, std::string(listed), file.FoundPath, playlistFolder, &check);
    }
    if (separated)
      made = WithSeparator(made ? std::move(*made) : std::string(listed), options.Separator);
    entry.Path = made ? texts.Keep(*made) : listed;
    if (HoldsLineBreak(entry.Path)) {
      entry.LeftOut = TLeftOut::lLineBreakInPath;
    } else {
      entry.Place = ++place;
      entry.Gathered = read;
    }
    playlist.Entries.push_back(entry);
  }
}

// A folder as a run's progress shows it: its path from the searched folder
// ("Björk/Second Album"), as listed (proper-cased), which tells apart folders
// of one name; the searched folder itself, and one outside it, by `name`.
std::string ShownFolder(const std::string& found, std::string_view listed, const std::string& base,
                        const std::string& name) {
  const std::string root = WithoutTrailingSeparators(base);
  if (root.empty() || found.size() <= root.size() || !IsWithin(found, root)) return name;
  const size_t from = root.size() + (root.back() == kHostSeparator ? 0 : 1);
  // Proper Case changes letters only: the listed folder has the found one's
  // length, or the listed text is not a path below the searched folder.
  return listed.size() == found.size() ? std::string(listed.substr(from)) : name;
}

// The folder entries are written relative to, absolute; empty when none is set.
std::string RootOf(const Options& options, const std::string& base) {
  return options.RelativeTo.empty() ? std::string() : ResolvedAgainst(options.RelativeTo, base);
}

void ListGathered(TRunPlan& plan) {
  plan.Gathered.reserve(plan.Files);
  for (const TPlannedPlaylist& playlist : plan.Playlists) {
    for (const TPlannedEntry& entry : playlist.Entries) {
      if (entry.Gathered) plan.Gathered.push_back(entry.File);
    }
  }
}

}  // namespace

bool RunReadsFiles(const Options& options) {
  return IsExtended(options) || options.OrderByTags;
}

size_t TPlannedPlaylist::Count() const {
  return static_cast<size_t>(std::count_if(Entries.begin(), Entries.end(),
                                           [](const TPlannedEntry& e) { return e.Place != 0; }));
}

std::string ResolvedAgainst(const std::string& path, const std::string& base) {
  return WithoutTrailingSeparators(IsAbsolutePath(path) ? path : base + kHostSeparator + path);
}

TRunPlan PlanRun(const Options& options, const TFileList& files, const std::string& base,
                 TEngineEvents* events, const TLeftAsItIs& same) {
  return options.Consolidated ? PlanConsolidated(options, files, base)
                              : PlanPerFolder(options, files, base, events, same);
}

TPlanFormat FormatOf(const Options& options) {
  TPlanFormat format;
  format.Form = options.ExtendedMode;
  format.Fields = options.FieldOrder;
  format.OrderByTags = options.OrderByTags;
  format.Extension = PlaylistExtension(options);
  return format;
}

TRunPlan PlanConsolidated(const Options& options, const TFileList& files, const std::string& base) {
  TRunPlan plan;
  plan.Format = FormatOf(options);
  plan.Base = base;
  plan.Consolidated = true;
  plan.Files = files.size();
  // An empty list writes nothing, not even an empty playlist.
  if (files.empty()) return plan;
  TPlannedPlaylist playlist;
  playlist.Name = ConsolidatedPlaylistName(options);
  playlist.Path = ResolvedAgainst(playlist.Name, base);
  TFolderCheck check;
  PlanEntries(options, true, files, 0, files.size(), playlist, check, RootOf(options, base),
              plan.Texts);
  plan.Playlists.push_back(std::move(playlist));
  ListGathered(plan);
  return plan;
}

TRunPlan PlanPerFolder(const Options& options, const TFileList& files, const std::string& base,
                       TEngineEvents* events, const TLeftAsItIs& same) {
  TRunPlan plan;
  plan.Format = FormatOf(options);
  plan.Prune = options.Prune;
  plan.Base = base;
  plan.Files = files.size();
  if (options.StoreInDirectory) plan.Directory = ResolvedAgainst(options.PlaylistDirectory, base);

  // A playlist holds one folder, told by its whole path as found, so two
  // folders of one name never share one; the last group ends with the list.
  std::vector<TPlaylistFolder> folders;
  std::vector<size_t> firsts;  // each group's first entry
  // Views of the list's own bytes: the folder parts of the last paths.
  std::string_view lastFound;
  std::vector<std::string> listedFolders;  // with discs merged: each group's, as named
  std::string lastListed;                  // the folder part the last name was made from
  TPlaylistFolder folder;                  // what the last listed folder part gives
  // Named after the folder as the entries list it: from the medium's root with cut.
  const bool cut = options.PathMode == TPathMode::pmCut;
  TMediumCut medium;
  std::string cutText;
  const int total = static_cast<int>(files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    if (events != nullptr) {
      events->RunProgress(TRunPhase::rpFolders, static_cast<int>(i), total, {});
      events->Idle();
    }
    // A group is its first file's: the others only tell where it ends.
    const TFoundFile file = files[i];
    const std::string_view found = file.FoundPath.substr(0, LastSeparator(file.FoundPath));
    if (!folders.empty() && found == lastFound) continue;
    std::string_view listed = file.Listed;
    if (cut) {
      cutText = medium.Of(listed, file.FoundPath);
      listed = cutText;
    }
    // It depends on the folder part alone, which neighbours mostly share.
    const std::string_view listedFolder = listed.substr(0, LastSeparator(listed));
    if (i == 0 || listedFolder != lastListed) {
      folder = PlaylistFolderOf(std::string(listed));
      lastListed.assign(listedFolder);
    }
    folders.push_back(folder);
    firsts.push_back(i);
    if (options.MergeDiscs) listedFolders.emplace_back(listedFolder);
    lastFound = found;
  }
  std::vector<TMergedGroup> groups;
  if (options.MergeDiscs) {
    std::vector<std::string> foundFolders;
    foundFolders.reserve(firsts.size());
    for (const size_t first : firsts) foundFolders.push_back(FolderPath(files[first].FoundPath));
    groups = MergedDiscGroups(foundFolders);
    std::vector<TPlaylistFolder> named;
    named.reserve(groups.size());
    for (const TMergedGroup& group : groups) {
      const size_t g = group.Parts.front();
      // An album is named as its first disc's folder would be, one up.
      named.push_back(group.Album ? PlaylistFolderOf(WithoutTrailingSeparators(listedFolders[g]))
                                  : folders[g]);
    }
    folders = std::move(named);
  } else {
    groups.reserve(firsts.size());
    for (size_t g = 0; g < firsts.size(); ++g) groups.push_back({{g}, false});
  }
  const std::vector<std::string> stems = PerFolderPlaylistNames(options, folders);

  TFolderCheck check;
  const std::string root = RootOf(options, base);
  for (size_t k = 0; k < groups.size(); ++k) {
    const TMergedGroup& group = groups[k];
    const size_t g = group.Parts.front();
    const std::string found(files[firsts[g]].FoundPath);
    TPlannedPlaylist playlist;
    playlist.Stem = stems[k];
    std::string foundFolder = FolderPath(found);
    const std::string_view listed = files[firsts[g]].Listed;
    const size_t separator = LastSeparator(listed);
    std::string listedFolder(listed.substr(0, separator == 0 ? 0 : separator - 1));
    // An album's playlist goes where its discs lie, beside their folders.
    playlist.Name =
        PerFolderPlaylistPath(options, playlist.Stem, group.Album ? foundFolder : found);
    if (group.Album) {
      for (const size_t part : group.Parts) {
        playlist.DiscFolders.push_back(FolderPath(files[firsts[part]].FoundPath));
      }
      foundFolder = FolderPath(foundFolder);
      listedFolder = FolderPath(listedFolder);
    }
    playlist.Shown = ShownFolder(foundFolder, listedFolder, base, folders[k].Name);
    playlist.Path = ResolvedAgainst(playlist.Name, base);
    playlist.MusicFolder = foundFolder;
    if (HoldsLineBreak(playlist.Stem)) {
      playlist.LeftOut = TLeftOut::lLineBreakInFolderName;
    }
    const auto endOf = [&](size_t part) {
      return part + 1 < firsts.size() ? firsts[part + 1] : files.size();
    };
    if (same && same(playlist)) {
      playlist.LeftAsItIs = true;
      for (const size_t part : group.Parts) playlist.Unplanned += endOf(part) - firsts[part];
    } else {
      for (const size_t part : group.Parts) {
        PlanEntries(options, false, files, firsts[part], endOf(part), playlist, check, root,
                    plan.Texts);
      }
    }
    plan.Playlists.push_back(std::move(playlist));
  }
  ListGathered(plan);
  return plan;
}

}  // namespace ondrill
