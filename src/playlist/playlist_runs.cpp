#include "playlist/playlist_runs.h"

#include <algorithm>

#include "platform/ascii.h"
#include "platform/directory.h"
#include "platform/error.h"
#include "platform/input_file.h"
#include "platform/int_parse.h"
#include "platform/path_style.h"
#include "platform/text_file.h"
#include "playlist/entry_format.h"
#include "playlist/entry_path.h"
#include "playlist/playlist_names.h"
#include "playlist/run_cache.h"
#include "playlist/track_gatherer.h"
#include "search/path_helpers.h"

namespace ondrill {
namespace {

bool IsExtended(TExtendedMode form) {
  return form != TExtendedMode::emNone;
}

// A disc or track number as tags give it ("3/12" is 3); 0 for what is no
// number above 0.
int32_t TagNumber(const std::string& text) {
  std::string_view number = TrimControls(text);
  number = number.substr(0, number.find('/'));
  return std::max(ParseInt32Or(number, 0), 0);
}

// A path made absolute (relative ones are taken from `base`), without a last separator.
std::string AbsolutePath(const std::string& path, const std::string& base) {
  return WithoutTrailingSeparators(IsAbsolutePath(path) ? path : base + kHostSeparator + path);
}

// The folder that holds a file, without its last separator (the root keeps it).
std::string FolderOf(const std::string& path) {
  return WithoutTrailingSeparators(DirectoryPart(path));
}

// One playlist as it is built: its lines and the entries written so far. With
// the order by tags, the entries of one folder wait until the folder ends and
// then go in by disc and track number; those without come after, and ties go
// by name (the walk lists a folder's files format by format).
class TPlaylistLines {
 public:
  explicit TPlaylistLines(const Options& options)
      : form_(options.ExtendedMode), order_(options.FieldOrder), byTags_(options.OrderByTags) {
    AddHeaderLines(lines_, form_);
  }
  // `foundPath` is where the file was found.
  void Add(std::string_view foundPath, const std::string& entryPath, const TrackInfo& info) {
    if (!byTags_) {
      AddEntryLines(lines_, form_, order_, entryPath, ++count_, info);
      return;
    }
    std::string folder = DirectoryPart(foundPath);
    if (folder != pendingFolder_) FlushFolder();
    pendingFolder_ = std::move(folder);
    pending_.push_back({entryPath, info, OrderKey(info), BareFileName(foundPath)});
  }
  TLineList Finish() {
    FlushFolder();
    AddTrailerLines(lines_, form_, count_);
    TLineList lines = std::move(lines_);
    lines_.clear();
    count_ = 0;
    AddHeaderLines(lines_, form_);
    return lines;
  }

 private:
  struct TPending {
    std::string EntryPath;
    TrackInfo Info;
    std::pair<int64_t, int64_t> Key;  // disc, track; numberless last
    std::string Name;                 // the file's name in its folder
  };

  static std::pair<int64_t, int64_t> OrderKey(const TrackInfo& info) {
    constexpr int64_t kNone = int64_t{1} << 40;
    const int32_t disc = TagNumber(info.Disc);
    const int32_t track = TagNumber(info.Track);
    return {disc > 0 ? disc : kNone, track > 0 ? track : kNone};
  }

  void FlushFolder() {
    std::stable_sort(pending_.begin(), pending_.end(), [](const TPending& a, const TPending& b) {
      return a.Key != b.Key ? a.Key < b.Key : NameOrderLess(a.Name, b.Name);
    });
    for (const TPending& entry : pending_) {
      AddEntryLines(lines_, form_, order_, entry.EntryPath, ++count_, entry.Info);
    }
    pending_.clear();
  }

  TExtendedMode form_;
  TFieldOrder order_;
  bool byTags_;
  TLineList lines_;
  int count_ = 0;
  std::string pendingFolder_;
  std::vector<TPending> pending_;
};

// Both runs build their entries alike: left out when the path would add
// lines, the track information gathered in the extended forms (and for the
// order by tags, in the plain form too).
class TEntryMaker {
 public:
  TEntryMaker(const Options& options, TRunReport& report, TEngineEvents& events, TRunCache& cache)
      : options_(options), report_(report), events_(events), cache_(cache) {}

  // Whether an entry whose line will hold `entry` is gathered.
  bool Gathered(const std::string& entry) const {
    return (IsExtended(options_.ExtendedMode) || options_.OrderByTags) && !HoldsLineBreak(entry);
  }

  // Adds entry `index`, whose line holds `entry`, to `playlist`; false when it
  // was left out.
  bool Add(size_t index, const TFoundFile& file, const std::string& entry, TTrackGatherer& gatherer,
           TPlaylistLines& playlist) {
    if (HoldsLineBreak(entry)) {
      const std::string text = ShownInReport(entry) + ": left out, the path holds a line break";
      report_.Skipped.push_back(text);
      events_.LeftOut(text);
      return false;
    }
    TrackInfo info;
    if (Gathered(entry)) {
      TGathered gathered = gatherer.Take(index);
      cache_.Keep(file.FoundPath, gathered);
      if (!gathered.TagError.empty()) {
        const std::string found(file.FoundPath);
        report_.TagErrors.push_back(found + ": " + gathered.TagError);
        events_.TagSkipped(found, gathered.TagError);
      }
      info = std::move(gathered.Info);
    }
    playlist.Add(file.FoundPath, entry, info);
    return true;
  }

 private:
  const Options& options_;
  TRunReport& report_;
  TEngineEvents& events_;
  TRunCache& cache_;
};

// The path each entry's line gets, worked out once per run (the relative mode
// looks at the disk), given the text the run holds of each and the folder of
// its playlist.
template <typename ListedOf, typename FolderOf>
std::vector<std::string> EntryPaths(const Options& options, const TFileList& files,
                                    ListedOf listedOf, FolderOf folderOf) {
  std::vector<std::string> entries;
  entries.reserve(files.size());
  // Only the relative mode looks at where the file lies and its playlist.
  const bool relative = options.PathMode == TPathMode::pmRelative;
  TFolderCheck check;
  for (size_t i = 0; i < files.size(); ++i) {
    entries.push_back(relative ? EntryPath(options, listedOf(i), std::string(files[i].FoundPath),
                                           folderOf(i), &check)
                               : EntryPath(options, listedOf(i), {}, {}));
  }
  return entries;
}

// The entries a run gathers.
std::vector<size_t> GatherPlan(const TEntryMaker& maker, const std::vector<std::string>& entries) {
  std::vector<size_t> plan;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (maker.Gathered(entries[i])) plan.push_back(i);
  }
  return plan;
}

int JobsOf(const TRunSettings& settings) {
  return settings.Jobs <= 0 ? kDefaultJobs : std::min(settings.Jobs, kMaxJobs);
}

// Whether the file at `path` holds exactly `bytes`.
bool FileHolds(const std::string& path, std::string_view bytes) {
  InputFile file(path);
  if (!file.IsOpen() || file.Size() != static_cast<int64_t>(bytes.size())) return false;
  std::string held(bytes.size(), '\0');
  return file.ReadAt(0, held.data(), held.size()) == held.size() && held == bytes;
}

// A playlist rewritten with its own bytes would still look new to sync tools
// and media servers: one that holds them already is left alone, inode and time
// and all. True when it did.
bool LeftAsItWas(const std::string& name, std::string_view bytes, TRunReport& report) {
  if (!FileHolds(name, bytes)) return false;
  report.Written.push_back(name);
  report.Unchanged.push_back(name);
  return true;
}

void Write(const std::string& name, const TLineList& lines, TRunReport& report,
           TEngineEvents& events) {
  if (LeftAsItWas(name, JoinLinesCrlf(lines), report)) {
    events.PlaylistUnchanged(name);
    return;
  }
  WriteLinesToFile(name, lines);
  report.Written.push_back(name);
  events.PlaylistWritten(name);
}

// A per-folder playlist, named after its folder: a name that a FAT or exFAT
// medium refuses ("AC:DC") is written once more with the characters such media
// refuse replaced, not made unwritable by a name the user did not choose.
// `runNames` are the names of all the run's playlists. The cache records what
// went where, for the stale playlists of later runs.
void WritePerFolder(const Options& options, const std::string& playlistName,
                    const std::vector<std::string>& runNames, const std::string& foundPath,
                    const TLineList& lines, TRunReport& report, TEngineEvents& events,
                    TRunCache& cache, const std::string& scanRoot) {
  const std::string bytes = JoinLinesCrlf(lines);
  const std::string folder = FolderOf(foundPath);
  const std::string name = PerFolderPlaylistPath(options, playlistName, foundPath);
  if (LeftAsItWas(name, bytes, report)) {
    events.PlaylistUnchanged(name);
    cache.Wrote(AbsolutePath(name, scanRoot), folder, bytes);
    return;
  }
  const uint32_t refused = WriteLinesUnlessNameRefused(name, lines);
  if (refused == 0) {
    report.Written.push_back(name);
    events.PlaylistWritten(name);
    cache.Wrote(AbsolutePath(name, scanRoot), folder, bytes);
    return;
  }
  const std::string safe = MediumSafeName(playlistName);
  if (safe == playlistName) throw OndrillError(CannotCreateMessage(name, refused));
  // Not over a playlist of this run that has that name ("AC_DC" beside "AC:DC"),
  // written already or still to come in the same directory.
  const auto taken = [&](const std::string& stem, const std::string& path) {
    return std::find(report.Written.begin(), report.Written.end(), path) != report.Written.end() ||
           (options.StoreInDirectory &&
            std::find(runNames.begin(), runNames.end(), stem) != runNames.end());
  };
  std::string stem = safe;
  std::string written = PerFolderPlaylistPath(options, stem, foundPath);
  for (int n = 2; taken(stem, written); ++n) {
    stem = safe + " (" + std::to_string(n) + ")";
    written = PerFolderPlaylistPath(options, stem, foundPath);
  }
  const bool unchanged = LeftAsItWas(written, bytes, report);
  if (!unchanged) {
    if (WriteLinesUnlessNameRefused(written, lines) != 0) {
      throw OndrillError(CannotCreateMessage(name, refused));
    }
    report.Written.push_back(written);
  }
  report.Renamed.push_back(ShownInReport(name) + " written as " + BareFileName(written));
  events.PlaylistRenamed(name, written);
  if (unchanged) {
    events.PlaylistUnchanged(written);
  } else {
    events.PlaylistWritten(written);
  }
  cache.Wrote(AbsolutePath(written, scanRoot), folder, bytes);
}

}  // namespace

TRunReport RunConsolidated(Options options, TFileList files, std::string scanRoot,
                           TEngineEvents& events, const TRunSettings& settings) {
  TRunReport report;
  if (files.empty()) return report;
  TRunCache cache(settings.TrackCache, report, events);
  try {
    const std::string name = ConsolidatedPlaylistName(options);
    const std::string playlistFolder = FolderOf(AbsolutePath(name, scanRoot));
    TPlaylistLines playlist(options);
    TEntryMaker maker(options, report, events, cache);
    const auto listedOf = [&](size_t i) { return std::string(TrimControls(files[i].Listed)); };
    const auto folderOf = [&](size_t) { return playlistFolder; };
    const std::vector<std::string> entries = EntryPaths(options, files, listedOf, folderOf);
    const std::vector<size_t> plan = GatherPlan(maker, entries);
    {
      TTrackGatherer gatherer(files, plan, kConsolidatedPlaceholders, JobsOf(settings),
                              TTrackGatherer::kDefaultWindow, ThreadWaits,
                              cache.Known(files, plan));
      const int total = static_cast<int>(files.size());
      for (int index = 0; index < total; ++index) {
        const size_t at = static_cast<size_t>(index);
        events.Idle();
        maker.Add(at, files[at], entries[at], gatherer, playlist);
        events.RunProgress(TRunPhase::rpEntries, index + 1, total, {});
      }
    }  // no worker is left reading when the scan root becomes current
    report.Lines = playlist.Finish();
    SetCurrentDir(scanRoot);
    Write(name, report.Lines, report, events);
  } catch (const OndrillError& error) {
    report.Error = error.what();
    events.RunFailed(report.Error);
  }
  cache.Finish(files, scanRoot, report.Error.empty());
  return report;
}

bool PerFolderRunAllowed(const Options& options) {
  if (!options.StoreInDirectory) return true;
  if (options.PlaylistDirectory.empty()) return false;
  if (!DirectoryExists(options.PlaylistDirectory))
    throw OndrillError("Error, Check Directory Name: " + options.PlaylistDirectory);
  return true;
}

TRunReport RunPerFolder(Options options, TFileList files, std::string scanRoot,
                        TEngineEvents& events, const TRunSettings& settings) {
  TRunReport report;
  TRunCache cache(settings.TrackCache, report, events);
  std::string directory;  // where the playlists go, when all go to one
  try {
    SetCurrentDir(scanRoot);

    // First pass: the folder of each entry. A playlist holds one folder, told
    // by its whole path as found, so two folders of one name never share one.
    const int total = static_cast<int>(files.size());
    std::vector<std::string> folderNames;  // as the progress shows them
    std::vector<size_t> groupOf;           // entry -> playlist
    std::vector<TPlaylistFolder> groups;
    std::string lastFolder;
    std::string lastListedFolder;  // the folder part of the last listed path
    TPlaylistFolder folder;        // what that part gives
    for (int i = 0; i < total; ++i) {
      events.RunProgress(TRunPhase::rpFolders, i, total, {});
      const TFoundFile file = files[static_cast<size_t>(i)];
      events.Idle();
      // It depends on the folder part alone, which neighbours mostly share.
      std::string listedFolder = DirectoryPart(file.Listed);
      if (i == 0 || listedFolder != lastListedFolder) {
        folder = PlaylistFolderOf(std::string(file.Listed));
        lastListedFolder = std::move(listedFolder);
      }
      folderNames.push_back(folder.Name);
      const std::string found = DirectoryPart(file.FoundPath);
      if (groups.empty() || found != lastFolder) {
        groups.push_back(folder);
        lastFolder = found;
      }
      groupOf.push_back(groups.size() - 1);
    }
    const std::vector<std::string> names = PerFolderPlaylistNames(options, groups);
    events.RunProgress(TRunPhase::rpEntries, 0, total, {});

    const bool extended = IsExtended(options.ExtendedMode);
    // The plain form keeps the listed text as it is; the extended ones trim it.
    const auto listedOf = [&](size_t i) {
      const std::string_view listed = files[i].Listed;
      return std::string(
          options.PathMode == TPathMode::pmRemove || !extended ? listed : TrimControls(listed));
    };
    if (options.StoreInDirectory) directory = AbsolutePath(options.PlaylistDirectory, scanRoot);
    const auto folderOf = [&](size_t i) {
      return options.StoreInDirectory ? directory : FolderOf(std::string(files[i].FoundPath));
    };
    TPlaylistLines playlist(options);
    TEntryMaker maker(options, report, events, cache);
    const std::vector<std::string> entries = EntryPaths(options, files, listedOf, folderOf);
    const std::vector<size_t> plan = GatherPlan(maker, entries);
    // Gone before the run ends, however it ends: a failed write stops the workers.
    TTrackGatherer gatherer(files, plan, kPerFolderPlaceholders, JobsOf(settings),
                            TTrackGatherer::kDefaultWindow, ThreadWaits, cache.Known(files, plan));
    for (int i = 0; i < total; ++i) {
      const size_t at = static_cast<size_t>(i);
      const TFoundFile file = files[at];
      events.Idle();
      events.RunProgress(TRunPhase::rpEntries, i + 1, total, folderNames[at]);
      if (maker.Add(at, file, entries[at], gatherer, playlist) && !extended) {
        events.Idle();
      }

      // The last group ends with the list, whatever its folder is called.
      if (i + 1 < total && groupOf[at + 1] == groupOf[at]) continue;
      const std::string& playlistName = names[groupOf[at]];
      const std::string name =
          PerFolderPlaylistPath(options, playlistName, std::string(file.FoundPath));
      TLineList lines = playlist.Finish();
      if (HoldsLineBreak(playlistName)) {
        const std::string text =
            ShownInReport(name) + ": not written, the folder name holds a line break";
        report.Skipped.push_back(text);
        events.LeftOut(text);
      } else {
        WritePerFolder(options, playlistName, names, std::string(file.FoundPath), lines, report,
                       events, cache, scanRoot);
      }
      if (settings.Stop != nullptr && settings.Stop->Requested() && i + 1 < total) {
        report.Halted = true;
        break;
      }
    }
  } catch (const OndrillError& error) {
    report.Error = error.what();
    events.RunFailed(report.Error);
  }
  cache.Finish(files, scanRoot, report.Error.empty() && !report.Halted);
  if (options.Prune && report.Error.empty() && !report.Halted) {
    cache.Prune(files, scanRoot, directory);
  }
  return report;
}

}  // namespace ondrill
