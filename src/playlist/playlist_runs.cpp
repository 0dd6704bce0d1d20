#include "playlist/playlist_runs.h"

#include "platform/ascii.h"
#include "platform/directory.h"
#include "platform/error.h"
#include "platform/path_style.h"
#include "platform/text_file.h"
#include "playlist/entry_format.h"
#include "playlist/entry_path.h"
#include "playlist/gather_track_info.h"
#include "playlist/playlist_names.h"
#include "playlist/reader_set.h"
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
  TEntryMaker(const Options& options, const TPlaceholders& placeholders, TRunReport& report,
              TEngineEvents& events)
      : options_(options), placeholders_(placeholders), report_(report), events_(events) {}

  // Adds the entry of `file`, whose text as the run holds it is `listed`, to
  // `playlist`; false when it was left out.
  bool Add(const TFoundFile& file, const std::string& listed, TPlaylistLines& playlist) {
    const std::string entry = EntryPath(options_, listed);
    if (HoldsLineBreak(entry)) {
      const std::string text = ShownInReport(entry) + ": left out, the path holds a line break";
      report_.Skipped.push_back(text);
      events_.LeftOut(text);
      return false;
    }
    TrackInfo info;
    if (IsExtended(options_.ExtendedMode)) {
      std::string tagError;
      info = GatherTrackInfo(std::string(TrimControls(file.Listed)), file.FoundPath, readers_,
                             placeholders_, tagError);
      if (!tagError.empty()) {
        report_.TagErrors.push_back(file.FoundPath + ": " + tagError);
        events_.TagSkipped(file.FoundPath, tagError);
      }
    }
    playlist.Add(entry, info);
    return true;
  }

 private:
  const Options& options_;
  const TPlaceholders& placeholders_;
  TRunReport& report_;
  TEngineEvents& events_;
  TReaderSet readers_;  // reused from file to file, never shared between runs
};

void Write(const std::string& name, const TLineList& lines, TRunReport& report,
           TEngineEvents& events) {
  WriteLinesToFile(name, lines);
  report.Written.push_back(name);
  events.PlaylistWritten(name);
}

}  // namespace

TRunReport RunConsolidated(const Options& options, TFileList files, const std::string& scanRoot,
                           TEngineEvents& events) {
  TRunReport report;
  if (files.empty()) return report;
  try {
    TPlaylistLines playlist(options);
    TEntryMaker maker(options, kConsolidatedPlaceholders, report, events);
    const int total = static_cast<int>(files.size());
    for (int index = 0; index < total; ++index) {
      const TFoundFile& file = files[static_cast<size_t>(index)];
      events.Idle();
      maker.Add(file, std::string(TrimControls(file.Listed)), playlist);
      events.RunProgress(TRunPhase::rpEntries, index + 1, total, {});
    }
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

TRunReport RunPerFolder(const Options& options, TFileList files, const std::string& scanRoot,
                        TEngineEvents& events) {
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
    TPlaylistLines playlist(options);
    TEntryMaker maker(options, kPerFolderPlaceholders, report, events);
    for (int i = 0; i < total; ++i) {
      const size_t at = static_cast<size_t>(i);
      const TFoundFile& file = files[at];
      events.Idle();
      events.RunProgress(TRunPhase::rpEntries, i + 1, total, folderNames[at]);
      // The plain form keeps the listed text as it is; the extended ones trim it.
      const std::string listed = extended ? std::string(TrimControls(file.Listed)) : file.Listed;
      if (maker.Add(file, options.PathMode == TPathMode::pmRemove ? file.Listed : listed,
                    playlist) &&
          !extended) {
        events.Idle();
      }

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
