#include "playlist/playlist_runs.h"

#include "platform/directory.h"
#include "platform/error.h"
#include "platform/path_style.h"
#include "platform/text_file.h"
#include "playlist/entry_format.h"
#include "playlist/gather_track_info.h"
#include "playlist/playlist_names.h"
#include "playlist/reader_set.h"
#include "search/path_helpers.h"

namespace ondrill {
namespace {

bool IsExtended(TExtendedMode form) {
  return form != TExtendedMode::emNone;
}

// Leading and trailing characters of codes 0 to 32 removed.
std::string TrimControls(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
  return text.substr(begin, end - begin);
}

TrackInfo Gather(const TFoundFile& file, const std::string& listed, TReaderSet& readers,
                 const TPlaceholders& placeholders, TRunReport& report) {
  std::string tagError;
  TrackInfo info = GatherTrackInfo(listed, file.FoundPath, readers, placeholders, tagError);
  if (!tagError.empty()) report.TagErrors.push_back(file.FoundPath + ": " + tagError);
  return info;
}

// An entry whose path, as written, holds a line break would add lines of its own.
bool LeaveOut(const std::string& entry, TRunReport& report) {
  if (!HoldsLineBreak(entry)) return false;
  report.Skipped.push_back(ShownInReport(entry) + ": left out, the path holds a line break");
  return true;
}

}  // namespace

TConsolidatedRunner::TConsolidatedRunner() : readers_(std::make_unique<TReaderSet>()) {}
TConsolidatedRunner::~TConsolidatedRunner() = default;

TRunReport TConsolidatedRunner::btnCreateSingleClick(OptionState& state, TFileList mp3List,
                                                     TLineList& musicList, TWindowPort& port) {
  TRunReport report;
  readers_->Ogg.Clear();
  musicList.clear();
  if (mp3List.empty()) return report;

  // Built apart and handed over whole, so a second run started through the
  // event pump never shares the buffer with this one.
  TLineList lines;
  const TExtendedMode form = state.ExtendedMode;
  AddHeaderLines(lines, form);
  int written = 0;
  for (const TFoundFile& file : mp3List) {
    const std::string path = TrimControls(file.Listed);
    port.PumpEvents();
    const std::string entry = state.PathMode == TPathMode::pmRemove ? BareFileName(path) : path;
    if (LeaveOut(entry, report)) continue;
    TrackInfo info;
    if (IsExtended(form)) info = Gather(file, path, *readers_, kConsolidatedPlaceholders, report);
    AddEntryLines(lines, form, state.FieldOrder, entry, ++written, info);
  }
  AddTrailerLines(lines, form, written);
  musicList = lines;

  const std::string name = ConsolidatedPlaylistName(state);
  SetCurrentDir(state.ScanRoot);
  WriteLinesToFile(name, lines);
  report.Written.push_back(name);
  port.SetStatusText(2, "Playlist stored in " + name);
  readers_->Ogg.Clear();
  return report;
}

TPerFolderRunner::TPerFolderRunner() : readers_(std::make_unique<TReaderSet>()) {}
TPerFolderRunner::~TPerFolderRunner() = default;

bool TPerFolderRunner::btnCreateAllClick(const OptionState& state) {
  if (!state.StoreInDirectory) return true;
  if (state.PlaylistDirectory.empty()) return false;
  if (!DirectoryExists(state.PlaylistDirectory)) throw OndrillError("Error, Check Directory Name");
  return true;
}

TRunReport TPerFolderRunner::FormActivate(const OptionState& state, TFileList mp3List,
                                          TWindowPort& port) {
  TRunReport report;
  TProgressPort& progress = port.Progress();
  readers_->Mpeg.Clear();
  readers_->Ogg.Clear();

  SetCurrentDir(state.ScanRoot);

  // First pass: the folder of each entry. A playlist holds one folder, told by
  // its whole path as found, so two folders of one name never share one.
  const int n = static_cast<int>(mp3List.size());
  std::vector<std::string> folderNames;  // as the progress window shows them
  std::vector<size_t> groupOf;           // entry -> playlist
  std::vector<TPlaylistFolder> groups;
  std::string lastFolder;
  if (n > 0) {
    folderBarMax_ = n + 19;
    for (int i = 0; i < n; ++i) {
      progress.SetFolderBar(folderBarMax_, i + 20);
      const TFoundFile& file = mp3List[static_cast<size_t>(i)];
      port.PumpEvents();
      TPlaylistFolder folder = PlaylistFolderOf(file.Listed);
      folderNames.push_back(folder.Name);
      const std::string found = DirectoryPart(file.FoundPath);
      if (groups.empty() || found != lastFolder) {
        groups.push_back(std::move(folder));
        lastFolder = found;
      }
      groupOf.push_back(groups.size() - 1);
    }
  }
  std::vector<std::string> names;
  if (state.StoreInDirectory) {
    names = UniquePlaylistNames(groups);
  } else {
    for (const auto& group : groups) names.push_back(group.Name);
  }
  progress.SetListBar(folderBarMax_, 0);
  progress.SetListBarVisible(true);

  const TExtendedMode form = state.ExtendedMode;
  TLineList playlist;
  AddHeaderLines(playlist, form);
  int entryNumber = 0;
  for (int i = 0; i < n; ++i) {
    const size_t at = static_cast<size_t>(i);
    const TFoundFile& file = mp3List[at];
    progress.SetListBar(folderBarMax_, i + 1);
    const std::string path = TrimControls(file.Listed);
    port.PumpEvents();
    progress.SetDisplayText("Creating " + folderNames[at]);
    const std::string entry = state.PathMode == TPathMode::pmRemove ? BareFileName(file.Listed)
                              : IsExtended(form)                    ? path
                                                                    : file.Listed;
    if (!LeaveOut(entry, report)) {
      TrackInfo info;
      if (IsExtended(form)) info = Gather(file, path, *readers_, kPerFolderPlaceholders, report);
      AddEntryLines(playlist, form, state.FieldOrder, entry, ++entryNumber, info);
      if (form == TExtendedMode::emNone) port.PumpEvents();
    }

    // The last group ends with the list, whatever its folder is called.
    const bool groupEnds = i + 1 == n || groupOf[at + 1] != groupOf[at];
    if (!groupEnds) continue;
    AddTrailerLines(playlist, form, entryNumber);
    const std::string& playlistName = names[groupOf[at]];
    const std::string extension = form == TExtendedMode::emPls ? ".pls" : ".m3u";
    // Next to the songs: the folder they were found in, which proper-casing
    // may have renamed in the listed text.
    const std::string name =
        state.StoreInDirectory ? state.PlaylistDirectory + kHostSeparator + playlistName + extension
                               : DirectoryPart(file.FoundPath) + playlistName + extension;
    if (HoldsLineBreak(playlistName)) {
      report.Skipped.push_back(ShownInReport(name) +
                               ": not written, the folder name holds a line break");
    } else {
      WriteLinesToFile(name, playlist);
      report.Written.push_back(name);
    }
    playlist.clear();
    entryNumber = 0;
    AddHeaderLines(playlist, form);
  }
  progress.SetListBar(folderBarMax_, folderBarMax_);
  progress.SetOkVisible(true);
  return report;
}

void TPerFolderRunner::FormClose(TWindowPort& port) {
  port.Progress().SetListBarVisible(false);
  port.Progress().SetOkVisible(false);
  readers_->Mpeg.Clear();
  readers_->Ogg.Clear();
}

}  // namespace ondrill
