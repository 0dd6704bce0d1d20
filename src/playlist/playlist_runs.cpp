#include "playlist/playlist_runs.h"

#include "platform/directory.h"
#include "platform/error.h"
#include "platform/path_style.h"
#include "platform/text_file.h"
#include "playlist/entry_format.h"
#include "playlist/gather_track_info.h"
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

std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return text;
}

TrackInfo Gather(const TFoundFile& file, const std::string& listed, TReaderSet& readers,
                 const TPlaceholders& placeholders, TRunReport& report) {
  std::string tagError;
  TrackInfo info = GatherTrackInfo(listed, file.FoundPath, readers, placeholders, tagError);
  if (!tagError.empty()) report.TagErrors.push_back(file.FoundPath + ": " + tagError);
  return info;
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
  const int count = static_cast<int>(mp3List.size());
  for (int index = 0; index < count; ++index) {
    const TFoundFile& file = mp3List[static_cast<size_t>(index)];
    const std::string path = TrimControls(file.Listed);
    port.PumpEvents();
    const std::string bare = BareFileName(path);
    TrackInfo info;
    if (IsExtended(form)) info = Gather(file, path, *readers_, kConsolidatedPlaceholders, report);
    const std::string& entry = state.PathMode == TPathMode::pmRemove ? bare : path;
    AddEntryLines(lines, form, state.FieldOrder, entry, index + 1, info);
  }
  AddTrailerLines(lines, form, count);
  musicList = lines;

  // The directory field is shown only in per-folder mode with storing set.
  std::string name = (!state.Consolidated && state.StoreInDirectory) ? state.PlaylistDirectory
                                                                     : state.ConsolidatedFileName;
  std::erase(name, '"');
  const std::string lower = LowerAscii(name);
  if (form == TExtendedMode::emPls) {
    if (lower.find(".pls") == std::string::npos) name += ".pls";
  } else if (lower.find(".m3u") == std::string::npos) {
    name += ".m3u";
  }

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
  TLineList playlist;
  std::vector<std::string> folders, paths, songs;

  SetCurrentDir(state.ScanRoot);

  const int n = static_cast<int>(mp3List.size());
  if (n > 0) {
    folderBarMax_ = n + 19;
    for (int i = 0; i < n; ++i) {
      progress.SetFolderBar(folderBarMax_, i + 20);
      const std::string& item = mp3List[static_cast<size_t>(i)].Listed;
      port.PumpEvents();
      paths.push_back(DirectoryPart(item));
      songs.push_back(BareFileName(item));
      folders.push_back(FolderName(item));
    }
  }
  progress.SetListBar(folderBarMax_, 0);
  progress.SetListBarVisible(true);

  const TExtendedMode form = state.ExtendedMode;
  AddHeaderLines(playlist, form);
  int entryNumber = 0;
  for (int i = 0; i < n; ++i) {
    const size_t at = static_cast<size_t>(i);
    const TFoundFile& file = mp3List[at];
    ++entryNumber;
    progress.SetListBar(folderBarMax_, i + 1);
    const std::string path = TrimControls(file.Listed);
    port.PumpEvents();
    progress.SetDisplayText("Creating " + folders[at]);
    TrackInfo info;
    if (IsExtended(form)) info = Gather(file, path, *readers_, kPerFolderPlaceholders, report);
    const std::string& entry = state.PathMode == TPathMode::pmRemove ? songs[at]
                               : IsExtended(form)                    ? path
                                                                     : file.Listed;
    AddEntryLines(playlist, form, state.FieldOrder, entry, entryNumber, info);
    if (form == TExtendedMode::emNone) port.PumpEvents();

    // The last group ends with the list, whatever its folder is called.
    const bool groupEnds = i + 1 == n || folders[at + 1] != folders[at];
    if (!groupEnds) continue;
    AddTrailerLines(playlist, form, entryNumber);
    const std::string extension = form == TExtendedMode::emPls ? ".pls" : ".m3u";
    // Next to the songs: the folder they were found in, which proper-casing
    // may have renamed in the listed text on a case-sensitive file system.
    const std::string name =
        state.StoreInDirectory ? state.PlaylistDirectory + kHostSeparator + folders[at] + extension
                               : DirectoryPart(file.FoundPath) + folders[at] + extension;
    WriteLinesToFile(name, playlist);
    report.Written.push_back(name);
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
