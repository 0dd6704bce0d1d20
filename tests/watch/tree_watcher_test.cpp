#include "watch/tree_watcher.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "support/temp_dir.h"
#include "watch/watch_schedule.h"

namespace ondrill {
namespace {

namespace fs = std::filesystem;
using Clock = TWatchSchedule::Clock;
using std::chrono::milliseconds;

bool Mp3(const std::string& name) {
  return fs::path(name).extension() == ".mp3";
}

TEST(WatchSchedule, SettlesAfterTheLastChangeAndRescansOnlyWhenAsked) {
  TWatchSchedule schedule(milliseconds(300), milliseconds(5000));
  const Clock::time_point t0{};
  EXPECT_EQ(schedule.TimeoutMs(t0), -1);  // quiet: wait for events only
  schedule.Changed(t0);
  schedule.Changed(t0 + milliseconds(200));  // a later change restarts the settle time
  EXPECT_FALSE(schedule.Due(t0 + milliseconds(400)));
  EXPECT_EQ(schedule.TimeoutMs(t0 + milliseconds(400)), 100);
  EXPECT_TRUE(schedule.Due(t0 + milliseconds(500)));
  schedule.Updated(t0 + milliseconds(500));
  EXPECT_EQ(schedule.TimeoutMs(t0 + milliseconds(500)), -1);

  schedule.Changed(t0);
  schedule.Overflowed(t0 + milliseconds(10));  // lost events: at once
  EXPECT_TRUE(schedule.Due(t0 + milliseconds(10)));
  schedule.Updated(t0 + milliseconds(10));

  schedule.StartPeriodic(t0);
  EXPECT_EQ(schedule.TimeoutMs(t0), 5000);
  schedule.Changed(t0 + milliseconds(100));
  EXPECT_EQ(schedule.TimeoutMs(t0 + milliseconds(100)), 300);  // the earlier of the two
  schedule.Updated(t0 + milliseconds(400));
  EXPECT_EQ(schedule.TimeoutMs(t0 + milliseconds(400)), 5000);  // and again after each update
}

class TreeWatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteFile(dir / "m/a.mp3", "");
    test::WriteFile(dir / "m/Rock/Live/b.mp3", "");
    test::MakeDirs(dir / "m/Pop");
  }
  test::TempDir dir;
  std::string root = dir / "m";
};

TEST_F(TreeWatcherTest, WatchesEveryFolderAndTellsChangesFromOtherFiles) {
  TTreeWatcher watcher(root, Mp3);
  watcher.WatchTree();
  EXPECT_EQ(watcher.WatchCount(), 4u);
  EXPECT_EQ(watcher.Rescan(), TRescanReason::rrNone);
  EXPECT_FALSE(watcher.ReadEvents().Changed);

  // A playlist written next to the songs: no change, but where one happened.
  test::WriteFile(root + "/Rock/Live/list.m3u", "x");
  const TWatchNews other = watcher.ReadEvents();
  EXPECT_FALSE(other.Changed);
  EXPECT_EQ(other.Others, std::vector<std::string>{root + "/Rock/Live"});
  EXPECT_TRUE(other.Folders.empty());
  test::WriteFile(root + "/Rock/Live/c.mp3", "x");
  EXPECT_TRUE(watcher.ReadEvents().Changed);

  // A folder made later, with a file copied in before its watch was set.
  fs::create_directories(root + "/New/Disc 1");
  test::WriteFile(root + "/New/Disc 1/d.mp3", "x");
  EXPECT_TRUE(watcher.ReadEvents().Changed);
  EXPECT_EQ(watcher.WatchCount(), 6u);
  test::WriteFile(root + "/New/Disc 1/e.mp3", "x");
  EXPECT_TRUE(watcher.ReadEvents().Changed);

  // Moved out of the tree: its watches end, and what happens there later is no change.
  fs::rename(root + "/New", dir / "out");
  EXPECT_TRUE(watcher.ReadEvents().Changed);
  EXPECT_EQ(watcher.WatchCount(), 4u);
  test::WriteFile(dir / "out/Disc 1/f.mp3", "x");
  EXPECT_FALSE(watcher.ReadEvents().Changed);

  fs::remove_all(root + "/Rock");
  const TWatchNews gone = watcher.ReadEvents();
  EXPECT_TRUE(gone.Changed);
  EXPECT_FALSE(gone.RootGone);
  EXPECT_EQ(watcher.WatchCount(), 2u);

  fs::remove_all(root);
  EXPECT_TRUE(watcher.ReadEvents().RootGone);
}

// A link to a folder elsewhere that is there before watching starts is
// watched as a folder of the tree: a change inside it is news of that path.
TEST_F(TreeWatcherTest, AFolderLinkedBeforeWatchingStartsIsWatched) {
  test::WriteFile(dir / "album/1.mp3", "");
  fs::create_directory_symlink(dir / "album", root + "/Linked");
  TTreeWatcher watcher(root, Mp3);
  watcher.WatchTree();
  EXPECT_EQ(watcher.WatchCount(), 5u);
  EXPECT_FALSE(watcher.Aliased());
  test::WriteFile(dir / "album/2.mp3", "x");
  const TWatchNews news = watcher.ReadEvents();
  EXPECT_TRUE(news.Changed);
  EXPECT_EQ(news.Folders, std::vector<std::string>{root + "/Linked"});
}

TEST_F(TreeWatcherTest, AnOverflowIsNewsOfItsOwn) {
  TTreeWatcher watcher(root, Mp3);
  watcher.WatchTree();
  inotify_event overflow{};
  overflow.wd = -1;
  overflow.mask = IN_Q_OVERFLOW;
  const TWatchNews news =
      watcher.Interpret(reinterpret_cast<const char*>(&overflow), sizeof overflow);
  EXPECT_TRUE(news.Overflow);
  EXPECT_TRUE(news.Changed);
}

TEST_F(TreeWatcherTest, FallsBackToRescansAtTheWatchLimitAndOnNetworkShares) {
  int added = 0;
  TWatchSeam limited;
  limited.AddWatch = [&](int fd, const std::string& path, uint32_t mask) {
    if (added == 2) {
      errno = ENOSPC;
      return -1;
    }
    ++added;
    return inotify_add_watch(fd, path.c_str(), mask);
  };
  TTreeWatcher atLimit(root, Mp3, limited);
  atLimit.WatchTree();
  EXPECT_EQ(atLimit.Rescan(), TRescanReason::rrWatchLimit);
  EXPECT_EQ(atLimit.WatchCount(), 2u);
  EXPECT_FALSE(atLimit.RescanFolder().empty());

  for (const int64_t type : {0x6969L, 0xFF534D42L, 0x65735546L}) {
    TWatchSeam share;
    share.FileSystemType = [type](const std::string&) { return type; };
    TTreeWatcher onShare(root, Mp3, share);
    onShare.WatchTree();
    EXPECT_EQ(onShare.Rescan(), TRescanReason::rrNetworkShare) << type;
    EXPECT_EQ(onShare.RescanFolder(), root);
    EXPECT_EQ(onShare.WatchCount(), 4u);  // local changes still come as events
  }
  EXPECT_FALSE(IsNetworkFileSystem(0xEF53));  // ext4
}

}  // namespace
}  // namespace ondrill
