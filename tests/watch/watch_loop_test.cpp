/*
 * Tests of WatchAndUpdate, the loop that watches a tree and calls an update hook, all driven
 * through Loop. Loop records what each update was given, what the loop said or warned, and its
 * exit code. A per-test callback runs inside each update and may change the tree or request a
 * stop. The tests cover: a burst of changes merged into one update, playlists reported as other
 * files, floods and timer rescans turned into whole searches, and the root or a subfolder deleted.
 */
#include "watch/watch_loop.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>

#include <cerrno>
#include <filesystem>
#include <thread>

#include "support/temp_dir.h"

namespace ondrill {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Runs the loop on a tree whose watches the seam shapes; `onUpdate` sees each
// update's number (1: the first run) and may change the tree or stop.
struct LoopRun {
  std::vector<std::string> warnings;
  std::vector<std::string> said;
  std::vector<TTreeChanges> changes;  // what each update was given
  // Counts the updates so far; the same number is handed to onUpdate, so it is 1 during the first
  // run.
  int updates = 0;
  // Stays -1 until WatchAndUpdate returns, so a value here shows the loop really ended.
  int exit = -1;
};

// Blocks until WatchAndUpdate returns: either onUpdate requests quit, or the loop ends by itself,
// as when the root is deleted. The hooks capture run and quit by reference, so they must not
// outlive this call.
LoopRun Loop(const std::string& root, TWatchSeam seam, TWatchConfig config,
             const std::function<void(int, TStopToken&)>& onUpdate) {
  LoopRun run;
  TStopToken quit;
  TWatchHooks hooks;
  hooks.Update = [&](const TTreeChanges& changes) {
    // Recorded before onUpdate runs, so changes[i] is what update i+1 was given, even when that
    // update stops the loop.
    run.changes.push_back(changes);
    onUpdate(++run.updates, quit);
  };
  hooks.Say = [&](const std::string& line) { run.said.push_back(line); };
  hooks.Warn = [&](const std::string& line) { run.warnings.push_back(line); };
  // Only .mp3 names are changes; others, such as the .m3u files below, come back as Others.
  hooks.Relevant = [](const std::string& name) { return fs::path(name).extension() == ".mp3"; };
  hooks.Seam = std::move(seam);
  run.exit = WatchAndUpdate(root, config, hooks, quit);
  return run;
}

class WatchLoopTest : public ::testing::Test {
 protected:
  void SetUp() override { test::WriteFile(root + "/Rock/a.mp3", ""); }
  test::TempDir dir;
  std::string root = dir / "m";
};

TEST_F(WatchLoopTest, OneUpdateForABurstOfChanges) {
  const LoopRun run =
      Loop(root, {}, {milliseconds(200), milliseconds(60000)}, [&](int update, TStopToken& quit) {
        if (update == 1) {
          // The twenty writes land well within the loop's settle time, so they must all arrive as
          // the second update.
          for (int i = 0; i < 20; ++i) {
            test::WriteFile(root + "/Rock/" + std::to_string(i) + ".mp3", "");
          }
        } else {
          quit.Request();
        }
      });
  EXPECT_EQ(run.exit, 0);
  EXPECT_EQ(run.updates, 2);
  EXPECT_TRUE(run.warnings.empty());
  // The first run searches the whole tree; the update only the folder that changed.
  ASSERT_EQ(run.changes.size(), 2u);
  EXPECT_TRUE(run.changes[0].Whole);
  EXPECT_FALSE(run.changes[1].Whole);
  EXPECT_EQ(run.changes[1].Folders, std::vector<std::string>{root + "/Rock"});
  EXPECT_TRUE(run.changes[1].Subtrees.empty());
}

// The playlists an update writes cause no update of their own, but the next
// one is told where they are: one deleted meanwhile is looked at.
TEST_F(WatchLoopTest, PlaylistsWrittenOrDeletedAreNoChangeButTheNextUpdateKnowsWhere) {
  fs::create_directories(root + "/Pop");
  const LoopRun run =
      Loop(root, {}, {milliseconds(200), milliseconds(60000)}, [&](int update, TStopToken& quit) {
        if (update == 1) {
          test::WriteFile(root + "/Rock/Rock.m3u", "#EXTM3U");
          test::WriteFile(root + "/Pop/a.mp3", "");
        } else if (update == 2) {
          fs::remove(root + "/Rock/Rock.m3u");
          test::WriteFile(root + "/Pop/b.mp3", "");
        } else {
          quit.Request();
        }
      });
  EXPECT_EQ(run.exit, 0);
  ASSERT_EQ(run.changes.size(), 3u);
  EXPECT_FALSE(run.changes[0].OthersKnown);  // the first run writes everything
  // Updates 2 and 3 each list Rock in Others: the playlist written during update 1 shows up in
  // update 2, and its deletion during update 2 shows up in update 3. Meanwhile the new .mp3 in Pop
  // makes Folders {Pop} each time.
  for (size_t update = 1; update < 3; ++update) {
    EXPECT_FALSE(run.changes[update].Whole) << update;
    EXPECT_TRUE(run.changes[update].OthersKnown) << update;
    EXPECT_EQ(run.changes[update].Others, std::vector<std::string>{root + "/Rock"}) << update;
    EXPECT_EQ(run.changes[update].Folders, std::vector<std::string>{root + "/Pop"}) << update;
  }
}

TEST_F(WatchLoopTest, AFloodOfChangesIsSearchedWhole) {
  // The folders made get no watch of their own: only the root's events count.
  TWatchSeam seam;
  int fakeWatch = 1 << 20;
  // Each subfolder gets its own made-up descriptor, so it counts as watched while no event ever
  // comes from it.
  seam.AddWatch = [&](int fd, const std::string& path, uint32_t mask) {
    return path == root ? inotify_add_watch(fd, path.c_str(), mask) : fakeWatch++;
  };
  // Creating 51 folders (i from 0 to 50) is one more than the 50 given as the config's third
  // value. The second update must then be Whole, not a list of subtrees.
  const LoopRun run = Loop(root, seam, {milliseconds(200), milliseconds(60000), 50},
                           [&](int update, TStopToken& quit) {
                             if (update == 1) {
                               for (int i = 0; i <= 50; ++i)
                                 fs::create_directory(root + "/" + std::to_string(i));
                             } else {
                               quit.Request();
                             }
                           });
  EXPECT_EQ(run.updates, 2);
  ASSERT_EQ(run.changes.size(), 2u);
  EXPECT_TRUE(run.changes[1].Whole);
  EXPECT_TRUE(run.changes[1].Subtrees.empty());
}

TEST_F(WatchLoopTest, AFolderWrittenToOverManyReadsIsOnePlace) {
  std::thread writer;
  // Here the third value is only 5, yet ten writes to one folder, read one by one, still come as
  // the single folder Rock and not as a whole search.
  const LoopRun run = Loop(root, {}, {milliseconds(400), milliseconds(60000), 5},
                           [&](int update, TStopToken& quit) {
                             if (update != 1) return quit.Request();
                             // Apart, so that the loop reads their events one by one.
                             writer = std::thread([&] {
                               for (int i = 0; i < 10; ++i) {
                                 test::WriteFile(root + "/Rock/" + std::to_string(i) + ".mp3", "");
                                 std::this_thread::sleep_for(milliseconds(30));
                               }
                             });
                           });
  // The writer captured locals by reference and is still joinable, so it must be joined before it
  // is destroyed, or std::terminate is called.
  writer.join();
  ASSERT_EQ(run.changes.size(), 2u);
  EXPECT_FALSE(run.changes[1].Whole);
  EXPECT_EQ(run.changes[1].Folders, std::vector<std::string>{root + "/Rock"});
}

TEST_F(WatchLoopTest, RescansOnATimerAtTheWatchLimitAndSaysSoOnce) {
  TWatchSeam seam;
  // Every watch fails with ENOSPC, the root's included.
  seam.AddWatch = [](int, const std::string&, uint32_t) {
    errno = ENOSPC;
    return -1;
  };
  // No watch at all: only the timer brings updates.
  const LoopRun run =
      Loop(root, seam, {milliseconds(100), milliseconds(100)}, [](int update, TStopToken& quit) {
        if (update == 3) quit.Request();
      });
  EXPECT_EQ(run.exit, 0);
  EXPECT_EQ(run.updates, 3);
  // Three updates came, yet the watch-limit warning appears only once.
  ASSERT_EQ(run.warnings.size(), 1u);
  EXPECT_NE(run.warnings[0].find("max_user_watches"), std::string::npos) << run.warnings[0];
  for (const TTreeChanges& changes : run.changes) EXPECT_TRUE(changes.Whole);
}

TEST_F(WatchLoopTest, RescansOnATimerOnANetworkShare) {
  TWatchSeam seam;
  // A file-system type the watcher reports as a network share; updates then also come from the 100
  // ms timer.
  seam.FileSystemType = [](const std::string&) { return int64_t{0x6969}; };
  const LoopRun run =
      Loop(root, seam, {milliseconds(100), milliseconds(100)}, [](int update, TStopToken& quit) {
        if (update == 2) quit.Request();
      });
  EXPECT_EQ(run.updates, 2);
  ASSERT_EQ(run.warnings.size(), 1u);
  EXPECT_NE(run.warnings[0].find("network file system"), std::string::npos) << run.warnings[0];
}

TEST_F(WatchLoopTest, TheRootDeletedEndsWithOne) {
  // The first update deletes the whole root; the loop must end by itself with 1, with no stop
  // requested and no second update.
  const LoopRun run = Loop(root, {}, {milliseconds(100), milliseconds(60000)},
                           [&](int, TStopToken&) { fs::remove_all(root); });
  EXPECT_EQ(run.exit, 1);
  EXPECT_EQ(run.updates, 1);
  ASSERT_EQ(run.warnings.size(), 1u);
  EXPECT_NE(run.warnings[0].find("was deleted"), std::string::npos);
}

TEST_F(WatchLoopTest, ASubfolderDeletedEndsItsWatchOnly) {
  const LoopRun run =
      Loop(root, {}, {milliseconds(100), milliseconds(60000)}, [&](int update, TStopToken& quit) {
        if (update == 1) fs::remove_all(root + "/Rock");
        if (update == 2) quit.Request();
      });
  EXPECT_EQ(run.exit, 0);
  EXPECT_EQ(run.updates, 2);
  // The second line said must be the end of Rock's watch; the root stays watched and the loop goes
  // on to update 2.
  ASSERT_EQ(run.said.size(), 2u);
  EXPECT_EQ(run.said[1], "Watch ended for " + root + "/Rock (deleted or unmounted)");
}

}  // namespace
}  // namespace ondrill
