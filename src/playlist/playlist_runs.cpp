#include "playlist/playlist_runs.h"

#include <algorithm>

#include "platform/ascii.h"
#include "platform/directory.h"
#include "platform/error.h"
#include "platform/path_style.h"
#include "platform/text_file.h"
#include "playlist/entry_format.h"
#include "playlist/entry_path.h"
#include "playlist/playlist_names.h"
#include "playlist/track_gatherer.h"
#include "search/path_helpers.h"

namespace ondrill {
namespace {

bool IsExtended(TExtendedMode form) {
  return form != TExtendedMode::emNone;
}

// One playlist as it is built: its lines and the entries written so far.
class TPlaylistLines {
 public:
  explicit TPlaylistLines(const Options& options)
      : form_(options.ExtendedMode), order_(options.FieldOrder) {
    AddHeaderLines(lines_, form_);
  }
  void Add(const std::string& entryPath, const TrackInfo& info) {
    AddEntryLines(lines_, form_, order_, entryPath, ++count_, info);
  }
  TLineList Finish() {
    AddTrailerLines(lines_, form_, count_);
    TLineList lines = std::move(lines_);
    lines_.clear();
    count_ = 0;
    AddHeaderLines(lines_, form_);
    return lines;
  }

 private:
  TExtendedMode form_;
  TFieldOrder order_;
  TLineList lines_;
  int count_ = 0;
};

// Both runs build their entries alike: left out when the path would add
// lines, the track information gathered in the extended forms.
class TEntryMaker {
 public:
  TEntryMaker(const Options& options, TRunReport& report, TEngineEvents& events)
      : options_(options), report_(report), events_(events) {}

  // Whether the entry whose text as the run holds it is `listed` is gathered.
  bool Gathered(const std::string& listed) const {
    return IsExtended(options_.ExtendedMode) && !HoldsLineBreak(EntryPath(options_, listed));
  }

  // Adds entry `index`, whose text as the run holds it is `listed`, to
  // `playlist`; false when it was left out.
  bool Add(size_t index, const TFoundFile& file, const std::string& listed,
           TTrackGatherer& gatherer, TPlaylistLines& playlist) {
    const std::string entry = EntryPath(options_, listed);
    if (HoldsLineBreak(entry)) {
      const std::string text = ShownInReport(entry) + ": left out, the path holds a line break";
      report_.Skipped.push_back(text);
      events_.LeftOut(text);
      return false;
    }
    TrackInfo info;
    if (IsExtended(options_.ExtendedMode)) {
      TGathered gathered = gatherer.Take(index);
      if (!gathered.TagError.empty()) {
        report_.TagErrors.push_back(file.FoundPath + ": " + gathered.TagError);
        events_.TagSkipped(file.FoundPath, gathered.TagError);
      }
      info = std::move(gathered.Info);
    }
    playlist.Add(entry, info);
    return true;
  }

 private:
  const Options& options_;
  TRunReport& report_;
  TEngineEvents& events_;
};

// The entries a run gathers, given the text it holds of each.
template <typename ListedOf>
std::vector<size_t> GatherPlan(const TEntryMaker& maker, size_t count, ListedOf listedOf) {
  std::vector<size_t> plan;
  for (size_t i = 0; i < count; ++i) {
    if (maker.Gathered(listedOf(i))) plan.push_back(i);
  }
  return plan;
}

int JobsOf(const TRunSettings& settings) {
  return settings.Jobs <= 0 ? kDefaultJobs : std::min(settings.Jobs, kMaxJobs);
}

void Write(const std::string& name, const TLineList& lines, TRunReport& report,
           TEngineEvents& events) {
  WriteLinesToFile(name, lines);
  report.Written.push_back(name);
  events.PlaylistWritten(name);
}

}  // namespace

TRunReport RunConsolidated(Options options, TFileList files, std::string scanRoot,
                           TEngineEvents& events, const TRunSettings& settings) {
  TRunReport report;
  if (files.empty()) return report;
  try {
    TPlaylistLines playlist(options);
    TEntryMaker maker(options, report, events);
    const auto listedOf = [&](size_t i) { return std::string(TrimControls(files[i].Listed)); };
    const std::vector<size_t> plan = GatherPlan(maker, files.size(), listedOf);
    {
      TTrackGatherer gatherer(files, plan, kConsolidatedPlaceholders, JobsOf(settings));
      const int total = static_cast<int>(files.size());
      for (int index = 0; index < total; ++index) {
        const size_t at = static_cast<size_t>(index);
        events.Idle();
        maker.Add(at, files[at], listedOf(at), gatherer, playlist);
        events.RunProgress(TRunPhase::rpEntries, index + 1, total, {});
      }
    }  // no worker is left reading when the scan root becomes current
    report.Lines = playlist.Finish();
    const std::string name = ConsolidatedPlaylistName(options);
    SetCurrentDir(scanRoot);
    Write(name, report.Lines, report, events);
  } catch (const OndrillError& error) {
    report.Error = error.what();
    events.RunFailed(report.Error);
  }
  return report;
}

bool PerFolderRunAllowed(const Options& options) {
  if (!options.StoreInDirectory) return true;
  if (options.PlaylistDirectory.empty()) return false;
  if (!DirectoryExists(options.PlaylistDirectory))
    throw OndrillError("Error, Check Directory Name");
  return true;
}

TRunReport RunPerFolder(Options options, TFileList files, std::string scanRoot,
                        TEngineEvents& events, const TRunSettings& settings) {
  TRunReport report;
  try {
    SetCurrentDir(scanRoot);

    // First pass: the folder of each entry. A playlist holds one folder, told
    // by its whole path as found, so two folders of one name never share one.
    const int total = static_cast<int>(files.size());
    std::vector<std::string> folderNames;  // as the progress shows them
    std::vector<size_t> groupOf;           // entry -> playlist
    std::vector<TPlaylistFolder> groups;
    std::string lastFolder;
    for (int i = 0; i < total; ++i) {
      events.RunProgress(TRunPhase::rpFolders, i, total, {});
      const TFoundFile& file = files[static_cast<size_t>(i)];
      events.Idle();
      TPlaylistFolder folder = PlaylistFolderOf(file.Listed);
      folderNames.push_back(folder.Name);
      const std::string found = DirectoryPart(file.FoundPath);
      if (groups.empty() || found != lastFolder) {
        groups.push_back(std::move(folder));
        lastFolder = found;
      }
      groupOf.push_back(groups.size() - 1);
    }
    const std::vector<std::string> names = PerFolderPlaylistNames(options, groups);
    events.RunProgress(TRunPhase::rpEntries, 0, total, {});

    const bool extended = IsExtended(options.ExtendedMode);
    // The plain form keeps the listed text as it is; the extended ones trim it.
    const auto listedOf = [&](size_t i) {
      const std::string& listed = files[i].Listed;
      return options.PathMode == TPathMode::pmRemove || !extended
                 ? listed
                 : std::string(TrimControls(listed));
    };
    TPlaylistLines playlist(options);
    TEntryMaker maker(options, report, events);
    const std::vector<size_t> plan = GatherPlan(maker, files.size(), listedOf);
    // Gone before the run ends, however it ends: a failed write stops the workers.
    TTrackGatherer gatherer(files, plan, kPerFolderPlaceholders, JobsOf(settings));
    for (int i = 0; i < total; ++i) {
      const size_t at = static_cast<size_t>(i);
      const TFoundFile& file = files[at];
      events.Idle();
      events.RunProgress(TRunPhase::rpEntries, i + 1, total, folderNames[at]);
      if (maker.Add(at, file, listedOf(at), gatherer, playlist) && !extended) events.Idle();

      // The last group ends with the list, whatever its folder is called.
      if (i + 1 < total && groupOf[at + 1] == groupOf[at]) continue;
      const std::string& playlistName = names[groupOf[at]];
      const std::string name = PerFolderPlaylistPath(options, playlistName, file.FoundPath);
      TLineList lines = playlist.Finish();
      if (HoldsLineBreak(playlistName)) {
        const std::string text =
            ShownInReport(name) + ": not written, the folder name holds a line break";
        report.Skipped.push_back(text);
        events.LeftOut(text);
      } else {
        Write(name, lines, report, events);
      }
    }
  } catch (const OndrillError& error) {
    report.Error = error.what();
    events.RunFailed(report.Error);
  }
  return report;
}

}  // namespace ondrill
