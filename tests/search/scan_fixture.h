#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>

#include "search/folder_scan.h"
#include "support/recording_port.h"
#include "support/temp_dir.h"

namespace ondrill::test {

// A search command over a fresh folder, with a port that remembers what it showed.
class ScanFixture : public ::testing::Test {
 protected:
  void SetPatterns(std::initializer_list<const char*> patterns) {
    state.SearchPatterns.Count = 0;
    for (const char* p : patterns) state.SearchPatterns.Slots[state.SearchPatterns.Count++] = p;
  }
  void Search(const std::string& folder) {
    state.SelectedFolder = folder;
    search.btnSearchForMusicClick();
  }
  bool Showed(const std::string& text) const {
    return std::find(port.StatusLog.begin(), port.StatusLog.end(), text) != port.StatusLog.end();
  }

  TempDir dir;
  OptionState state;
  TFileList mp3List;
  TLineList musicList{"stale line"};
  RecordingPort port;
  TMusicSearch search{state, mp3List, musicList, port};
};

}  // namespace ondrill::test
