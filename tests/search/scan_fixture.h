#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "search/folder_scan.h"
#include "support/recording_events.h"
#include "support/temp_dir.h"

namespace ondrill::test {

// A search over a fresh folder, with events that remember what it reported.
class ScanFixture : public ::testing::Test {
 protected:
  void SetPatterns(std::initializer_list<const char*> patterns) {
    options.SearchPatterns.Count = 0;
    for (const char* p : patterns) options.SearchPatterns.Slots[options.SearchPatterns.Count++] = p;
  }
  void Search(const std::string& folder) { search.Run(options, folder, events); }
  const TFileList& Found() const { return search.Found(); }

  TempDir dir;
  Options options;
  RecordingEvents events;
  TMusicSearch search;
};

}  // namespace ondrill::test
