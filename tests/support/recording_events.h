/*
 * Records the engine's events for tests. Each callback appends to a list kept for its kind. Every
 * callback except RunEnded also goes through Note into `Sequence`, which counts calls made from
 * other threads. Tests read the public fields directly after a search or run, and may set OnIdle
 * to act at each pause.
 */
#pragma once

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/engine_events.h"
#include "front/event_texts.h"

namespace ondrill::test {

// Remembers what the engine reported; OnIdle runs at every pause (a click
// "during" a search). `Sequence` holds every event in the order reported, and
// `ForeignThreadEvents` counts those reported on a thread other than the one
// that made the recorder.
class RecordingEvents : public TEngineEvents {
 public:
  // One RunProgress call; the defaulted == lets tests compare whole `Steps` lists.
  struct Progress {
    TRunPhase Phase;
    int Done;
    int Total;
    std::string Folder;
    bool operator==(const Progress&) const = default;
  };

  void Idle() override {
    ++Idles;
    Note("idle");
    // Called after the idle is counted and noted, so events a handler reports follow this idle in
    // `Sequence`.
    if (OnIdle) OnIdle();
  }
  void SearchStarted() override {
    // `Log` holds only the starts, ends and failures of searches, in the same texts the session
    // test's front end logs.
    Log.push_back("search started");
    Note(Log.back());
  }
  void FolderEntered(const std::string& folder) override {
    Folders.push_back(folder);
    Note("folder " + folder);
  }
  void FilesFound(int32_t count) override {
    // Every total reported is kept, repeats included, so the exact sequence of reports can be
    // compared.
    Counts.push_back(count);
    Note("found " + std::to_string(count));
  }
  void ProperCaseSkipped() override {
    ++ProperCaseNotes;
    Note("proper case skipped");
  }
  void SearchEnded(int32_t found, bool halted) override {
    Log.push_back("search ended " + std::to_string(found) + (halted ? " halted" : ""));
    Note(Log.back());
  }
  void SearchFailed(int32_t found, const std::string& message) override {
    Log.push_back("search failed " + std::to_string(found) + ": " + message);
    Note(Log.back());
  }
  void RunProgress(TRunPhase phase, int done, int total, const std::string& folder) override {
    Steps.push_back({phase, done, total, folder});
    Note("progress " + std::to_string(static_cast<int>(phase)) + " " + std::to_string(done) + "/" +
         std::to_string(total) + " " + folder);
  }
  void PlaylistWritten(const std::string& name) override {
    Written.push_back(name);
    Note("written " + name);
  }
  void PlaylistRenamed(const std::string& asked, const std::string& written) override {
    Renamed.push_back(asked + " -> " + written);
    Note("renamed " + Renamed.back());
  }
  void PlaylistUnchanged(const std::string& name) override {
    Unchanged.push_back(name);
    Note("unchanged " + name);
  }
  // Removals are kept only in `Sequence`.
  void PlaylistRemoved(const std::string& name) override { Note("removed " + name); }
  void CacheNote(const std::string& message) override {
    CacheNotes.push_back(message);
    Note("cache " + message);
  }
  void TagSkipped(const std::string& file, const std::string& message) override {
    Tags.push_back(file + ": " + message);
    Note("tag skipped " + Tags.back());
  }
  void LeftOut(TLeftOut why, const std::string& path) override {
    // Stored as the text LeftOutText gives for the reason and path.
    LeftOuts.push_back(LeftOutText(why, path));
    Note("left out " + LeftOuts.back());
  }
  void FolderUnreadable(const std::string& folder, const std::string& reason) override {
    Unreadable.push_back(folder + ": " + reason);
    Note("unreadable " + Unreadable.back());
  }
  void PlaylistFailed(const std::string&, const std::string& message) override {
    PlaylistFailures.push_back(message);
    Note("playlist failed " + message);
  }
  void RunFailed(const std::string& message) override {
    Failures.push_back(message);
    Note("failed " + message);
  }
  // Kept apart from `Sequence`, whose last entry tells how a run ended.
  void RunEnded(bool halted) override { Ends.push_back(halted ? "halted" : "ended"); }

  int Idles = 0;
  // Empty by default; Idle calls it only when it is set.
  std::function<void()> OnIdle;
  std::vector<std::string> Log;
  std::vector<std::string> Folders;
  std::vector<int32_t> Counts;
  int ProperCaseNotes = 0;
  std::vector<Progress> Steps;
  std::vector<std::string> Written, Renamed, Unchanged, CacheNotes, Tags, LeftOuts, Failures, Ends;
  std::vector<std::string> Unreadable, PlaylistFailures;
  std::vector<std::string> Sequence;
  int ForeignThreadEvents = 0;

 private:
  void Note(std::string event) {
    // `owner_` is the thread that built the recorder; calls from any other thread are counted and
    // still recorded.
    if (std::this_thread::get_id() != owner_) ++ForeignThreadEvents;
    Sequence.push_back(std::move(event));
  }

  std::thread::id owner_ = std::this_thread::get_id();
};

}  // namespace ondrill::test
