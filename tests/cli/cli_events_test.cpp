#include <gtest/gtest.h>

#include <csignal>
#include <new>

#include "cli/cli_events.h"
#include "cli/stop_signals.h"
#include "search/folder_scan.h"
#include "support/temp_dir.h"

namespace ondrill {
namespace {

TEST(CliEvents, CtrlCStopsTheSearchAsTheSearchButtonDoes) {
  test::TempDir dir;
  for (const char* f : {"a/1.mp3", "b/2.mp3"}) test::WriteFile(dir / f, "");
  TMusicSearch search;
  // Ctrl+C arrives while the search lists the first folder.
  struct : TEngineEvents {
    void FolderEntered(const std::string&) override {
      if (!raised) std::raise(SIGINT);
      raised = true;
    }
    bool raised = false;
  } interrupting;
  Options options;
  options.FormatFlags.Mp3 = true;
  TStopToken stop;
  {
    const TStopSignals interrupt(stop, /*terminate=*/false);
    search.Run(options, dir.Path(), interrupting, stop);
  }
  EXPECT_TRUE(stop.Requested());
  EXPECT_TRUE(search.Halted());
  EXPECT_FALSE(search.Active());
  EXPECT_TRUE(search.Found().empty());  // the stop is seen before the first file
  EXPECT_EQ(search.ScanRoot(), dir.Path());
}

// Memory running out ends the search as a failure that names itself, after
// the count of what was found; no "Halted By User".
TEST(CliEvents, ASearchThatRunsOutOfMemorySaysSo) {
  test::TempDir dir;
  for (const char* f : {"a/1.mp3", "b/2.mp3"}) test::WriteFile(dir / f, "");
  struct Failing : TCliEvents {
    Failing() : TCliEvents(/*quiet=*/false, /*terminal=*/false) {}
    void Idle() override {
      if (++idles == 3) throw std::bad_alloc();  // in "b"
    }
    int idles = 0;
  } events;
  TMusicSearch search;
  Options options;
  options.FormatFlags.Mp3 = true;
  const TStopToken stop;
  testing::internal::CaptureStderr();
  search.Run(options, dir.Path(), events, stop);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Total  Found: 1\nondrill-cli: Out of memory: the search ended early\n");
  EXPECT_FALSE(search.Halted());
  EXPECT_EQ(search.Found().size(), 1u);
}

}  // namespace
}  // namespace ondrill
