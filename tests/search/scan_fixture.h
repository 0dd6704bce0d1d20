#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "app/format_table.h"
#include "search/folder_scan.h"
#include "support/recording_events.h"
#include "support/temp_dir.h"

namespace ondrill::test {

// A search over a fresh folder, with events that remember what it reported.
class ScanFixture : public ::testing::Test {
 protected:
  // One slot per pattern; a format's pattern brings the wildcards its slot also lists.
  void SetPatterns(std::initializer_list<const char*> slots) {
    patterns.clear();
    for (const char* p : slots) {
      patterns.push_back({p});
      for (const TFormatInfo& format : kFormats) {
        if (format.Pattern == std::string(p) && format.AlsoListed != nullptr) {
          patterns.back().emplace_back(format.AlsoListed);
        }
      }
    }
  }
  // With `patterns`, or with the patterns of the options' formats.
  void Search(const std::string& folder) { search.Run(options, patterns, folder, events, stop); }
  void SearchFormats(const std::string& folder) { search.Run(options, folder, events, stop); }
  const TFileList& Found() const { return search.Found(); }

  TempDir dir;
  Options options;
  TSearchPatterns patterns = {{"*.mp3"}};
  TStopToken stop;
  RecordingEvents events;
  TMusicSearch search;
};

}  // namespace ondrill::test
