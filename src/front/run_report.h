#pragma once

#include <string>
#include <vector>

#include "app/engine_events.h"
#include "app/found_file.h"

namespace ondrill {

// What a run did, as its events told it (TRunCollector).
struct TRunReport {
  // Files whose ID3v2 tag could not be read ("path: message"); their entries
  // were written with the values found without it.
  std::vector<std::string> TagErrors;
  // Entries and playlists left out ("path: reason").
  std::vector<std::string> Skipped;
  // The playlist files written, in order, those left as they were included.
  std::vector<std::string> Written;
  // Playlists with entries outside the folder entries are relative to,
  // written with their full paths.
  std::vector<std::string> FullPaths;
  // Playlists written under another name than their own, which the medium
  // refused ("path written as name").
  std::vector<std::string> Renamed;
  // Those of them that already held what the run would write.
  std::vector<std::string> Unchanged;
  // Stale playlists removed.
  std::vector<std::string> Removed;
  // What the track cache had to say.
  std::vector<std::string> CacheNotes;
  // Per-folder playlists that could not be written, each with why, and
  // their names; the run went on.
  std::vector<std::string> Failed;
  std::vector<std::string> FailedNames;
  // The consolidated playlist's lines.
  TLineList Lines;
  // The message of the failure that ended the run early; empty when it did not.
  std::string Error;
  // A stop ended the run before its work was done.
  bool Halted = false;
};

// Builds the report of a run from its events, and hands every event on to
// `next` as it comes: the runs report only through events, and a front end
// that wants a report puts this between the run and its own observer.
class TRunCollector : public TEngineEvents {
 public:
  // `keepLines`: whether the report holds a copy of the consolidated
  // playlist's lines (a front end that shows them).
  explicit TRunCollector(TEngineEvents& next, bool keepLines = true)
      : next_(next), keepLines_(keepLines) {}

  const TRunReport& Report() const { return report_; }
  TRunReport TakeReport() { return std::move(report_); }

  void Idle() override { next_.Idle(); }
  void SearchStarted() override { next_.SearchStarted(); }
  void FolderEntered(const std::string& folder) override { next_.FolderEntered(folder); }
  void FilesFound(int32_t count) override { next_.FilesFound(count); }
  void ProperCaseSkipped() override { next_.ProperCaseSkipped(); }
  void SearchEnded(int32_t found, bool halted) override { next_.SearchEnded(found, halted); }
  void SearchFailed(int32_t found, const std::string& message) override {
    next_.SearchFailed(found, message);
  }
  void RunProgress(TRunPhase phase, int done, int total, const std::string& folder) override {
    next_.RunProgress(phase, done, total, folder);
  }
  void PlaylistBytes(std::string_view bytes, std::string_view lineEnding) override;
  void PlaylistWritten(const std::string& name) override;
  void PlaylistRenamed(const std::string& asked, const std::string& written) override;
  void PlaylistUnchanged(const std::string& name) override;
  void PlaylistRemoved(const std::string& name) override;
  void CacheNote(const std::string& message) override;
  void TagSkipped(const std::string& file, const std::string& message) override;
  void LeftOut(TLeftOut why, const std::string& path) override;
  void KeptFullPaths(const std::string& name, size_t count) override;
  void FolderUnreadable(const std::string& folder, const std::string& reason) override {
    next_.FolderUnreadable(folder, reason);
  }
  void PlaylistFailed(const std::string& name, const std::string& message) override;
  void RunFailed(const std::string& message) override;
  void RunEnded(bool halted) override;

 private:
  TEngineEvents& next_;
  bool keepLines_;
  TRunReport report_;
};

}  // namespace ondrill
