#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/engine_events.h"

namespace ondrill::test {

// Remembers what the engine reported; OnIdle runs at every pause (a click
// "during" a search).
class RecordingEvents : public TEngineEvents {
 public:
  struct Progress {
    TRunPhase Phase;
    int Done;
    int Total;
    std::string Folder;
    bool operator==(const Progress&) const = default;
  };

  void Idle() override {
    ++Idles;
    if (OnIdle) OnIdle();
  }
  void SearchStarted() override { Log.push_back("search started"); }
  void FolderEntered(const std::string& folder) override { Folders.push_back(folder); }
  void FilesFound(int32_t count) override { Counts.push_back(count); }
  void ProperCaseSkipped() override { ++ProperCaseNotes; }
  void SearchEnded(int32_t found, bool halted) override {
    Log.push_back("search ended " + std::to_string(found) + (halted ? " halted" : ""));
  }
  void RunProgress(TRunPhase phase, int done, int total, const std::string& folder) override {
    Steps.push_back({phase, done, total, folder});
  }
  void PlaylistWritten(const std::string& name) override { Written.push_back(name); }
  void TagSkipped(const std::string& file, const std::string& message) override {
    Tags.push_back(file + ": " + message);
  }
  void LeftOut(const std::string& text) override { LeftOuts.push_back(text); }
  void RunFailed(const std::string& message) override { Failures.push_back(message); }

  int Idles = 0;
  std::function<void()> OnIdle;
  std::vector<std::string> Log;
  std::vector<std::string> Folders;
  std::vector<int32_t> Counts;
  int ProperCaseNotes = 0;
  std::vector<Progress> Steps;
  std::vector<std::string> Written, Tags, LeftOuts, Failures;
};

}  // namespace ondrill::test
