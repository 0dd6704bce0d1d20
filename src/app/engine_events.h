#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ondrill {

// The two passes of a per-folder run: telling the folders apart as its plan
// is made, then writing.
enum class TRunPhase { rpFolders, rpEntries };

// Why a run leaves an entry or a playlist out; lNone: it is written.
enum class TLeftOut : uint8_t {
  lNone,
  lLineBreakInPath,        // an entry: its path would add lines
  lLineBreakInFolderName,  // a per-folder playlist: its name would add lines
};

// What the search and the playlist runs report, as it happens. Each front end
// decides how it looks; every event has a default that shows nothing.
class TEngineEvents {
 public:
  virtual ~TEngineEvents() = default;

  // Between items: the front end may catch up (repaint, take a stop request).
  virtual void Idle() {}

  virtual void SearchStarted() {}
  virtual void FolderEntered(const std::string& /*folder*/) {}
  // The running count, after each file found and after each pattern's listing.
  virtual void FilesFound(int32_t /*count*/) {}
  // Proper Case kept some names as they were: their file system tells names
  // apart by case. Once a search.
  virtual void ProperCaseSkipped() {}
  // A folder the search could not list (no permission, an I/O error, gone
  // meanwhile) and the system's reason: its files are not in the list.
  virtual void FolderUnreadable(const std::string& /*folder*/, const std::string& /*reason*/) {}
  virtual void SearchEnded(int32_t /*found*/, bool /*halted*/) {}
  // Reported instead of SearchEnded when the walk fails (memory ran out): it
  // ended early, and the files found before stay listed.
  virtual void SearchFailed(int32_t /*found*/, const std::string& /*message*/) {}

  // Consolidated runs report rpEntries only. `done` counts the entries handled
  // so far: 0 as a pass begins, `total` once its last entry is handled.
  virtual void RunProgress(TRunPhase /*phase*/, int /*done*/, int /*total*/,
                           const std::string& /*folder*/) {}
  // The consolidated playlist's bytes, once whole, before it is written: its
  // lines, each ended by `lineEnding`.
  virtual void PlaylistBytes(std::string_view /*bytes*/, std::string_view /*lineEnding*/) {}
  virtual void PlaylistWritten(const std::string& /*name*/) {}
  // The medium refused the playlist's name `asked`: it was written as `written`,
  // that name with the characters such media refuse replaced.
  virtual void PlaylistRenamed(const std::string& /*asked*/, const std::string& /*written*/) {}
  // The playlist already held what the run would write: left as it was.
  virtual void PlaylistUnchanged(const std::string& /*name*/) {}
  // A playlist an earlier run wrote, for a folder that holds no listed file
  // any more, was removed.
  virtual void PlaylistRemoved(const std::string& /*name*/) {}
  // What the track cache had to say (moved aside, not used); each once a run.
  virtual void CacheNote(const std::string& /*message*/) {}
  // The entry was written with the values found without its ID3v2 tag.
  virtual void TagSkipped(const std::string& /*file*/, const std::string& /*message*/) {}
  // An entry or a playlist left out, and why: `path` is the entry's path or
  // the playlist's name.
  virtual void LeftOut(TLeftOut /*why*/, const std::string& /*path*/) {}
  // Entries of the playlist `name` lie outside the folder entries are written
  // relative to: they were written with their full paths.
  virtual void KeptFullPaths(const std::string& /*name*/, size_t /*count*/) {}
  // A per-folder playlist could not be written and the run went on; the old
  // file is as it was. `message` names it and says why.
  virtual void PlaylistFailed(const std::string& /*name*/, const std::string& /*message*/) {}
  virtual void RunFailed(const std::string& /*message*/) {}
  // A run's last event, also after RunFailed: `halted` when a stop ended it
  // before its work was done.
  virtual void RunEnded(bool /*halted*/) {}
};

}  // namespace ondrill
