#include <gtest/gtest.h>

#include <csignal>

#include "cli/cli_port.h"
#include "search/folder_scan.h"
#include "support/temp_dir.h"

namespace ondrill {
namespace {

TEST(CliPort, CtrlCStopsTheSearchAsTheSearchButtonDoes) {
  test::TempDir dir;
  for (const char* f : {"a/1.mp3", "b/2.mp3"}) test::WriteFile(dir / f, "");
  OptionState state;
  state.SelectedFolder = dir.Path();
  TFileList list;
  TLineList music;
  TCliPort port(/*quiet=*/true, /*terminal=*/false);
  TMusicSearch search(state, list, music, port);
  int presses = 0;
  port.SetInterruptHandler([&] {
    ++presses;
    if (state.SearchActive) search.btnSearchForMusicClick();
  });
  InstallInterruptHandler();
  std::raise(SIGINT);  // caught: only noted until the next pump
  EXPECT_TRUE(InterruptRequested());
  search.btnSearchForMusicClick();
  RestoreInterruptHandler();
  EXPECT_EQ(presses, 1);
  EXPECT_TRUE(state.StopRequested);
  EXPECT_FALSE(state.SearchActive);
  EXPECT_TRUE(list.empty());  // the first pump comes before the first listing
}

}  // namespace
}  // namespace ondrill
