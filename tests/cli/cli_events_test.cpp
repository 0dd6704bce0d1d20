#include <gtest/gtest.h>

#include <csignal>

#include "cli/cli_events.h"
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
  InstallInterruptHandler(search.StopToken());
  Options options;
  search.Run(options, dir.Path(), interrupting);
  RestoreInterruptHandler();
  EXPECT_TRUE(search.Halted());
  EXPECT_FALSE(search.Active());
  EXPECT_TRUE(search.Found().empty());  // the stop is seen before the first file
  EXPECT_EQ(search.ScanRoot(), dir.Path());
}

}  // namespace
}  // namespace ondrill
