/*
 * Drives a session through searches and playlist runs over a three-file tree. Its front end queues
 * what it is handed and shows it only when the test thread takes it. Each test starts a job and
 * waits for its end through UntilEnded or Wait. It then checks the session's state, the files
 * written and the log of front-end calls. Stops come through the worker pause hook, either from
 * the worker itself or held on a mutex until the test thread has asked for one.
 */
#include "session/session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>

#include "support/temp_dir.h"

namespace ondrill {
namespace {

using namespace std::chrono_literals;

// A front end stand-in: what it is handed waits in a queue until the test,
// on its own thread as a window would, takes it; each call it then gets is
// written down.
class RecordingFront : public TSessionFront {
 public:
  // This may be called from any thread that hands over a call; the lock guards the queue, and the
  // notify wakes a TakeOne that is waiting.
  void Deliver(std::function<void()> show) override {
    const std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(show));
    ready_.notify_one();
  }
  void DeliverPending() override {
    // A zero wait makes TakeOne return false as soon as the queue is empty, so this drains the
    // queue and never blocks.
    while (TakeOne(0ms)) {
    }
  }
  // Shows what is handed over until the job has ended; false after 10 s.
  bool UntilEnded() {
    const auto end = std::chrono::steady_clock::now() + 10s;
    // Each take waits at most 50 ms, so the deadline is checked regularly even when nothing comes.
    while (!ended_) {
      if (std::chrono::steady_clock::now() > end) return false;
      TakeOne(50ms);
    }
    // Reset so the next call waits for the next job's end.
    ended_ = false;
    return true;
  }

  void FilesListed(const TFileList& batch, int32_t count) override {
    listed += batch.size();
    Log.push_back("listed " + std::to_string(count));
  }
  void JobEnded(TJobKind kind) override {
    ended_ = true;
    Log.push_back("ended " + std::to_string(static_cast<int>(kind)));
  }
  void SearchStarted() override { Log.push_back("search started"); }
  void SearchEnded(int32_t found, bool halted) override {
    Log.push_back("search ended " + std::to_string(found) + (halted ? " halted" : ""));
  }
  void PlaylistWritten(const std::string& name) override { Log.push_back("written " + name); }
  void RunEnded(bool halted) override { Log.push_back(halted ? "run halted" : "run ended"); }

  std::vector<std::string> Log;
  size_t listed = 0;

 private:
  bool TakeOne(std::chrono::milliseconds wait) {
    std::function<void()> show;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // The predicate also covers a queue that is already filled and spurious wakeups; on timeout
      // the queue is still empty.
      ready_.wait_for(lock, wait, [&] { return !queue_.empty(); });
      if (queue_.empty()) return false;
      show = std::move(queue_.front());
      queue_.pop_front();
    }
    // Run after the lock is released, so a shown call that hands over more does not block on the
    // mutex.
    show();
    return true;
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> queue_;
  bool ended_ = false;
};

bool Has(const std::vector<std::string>& log, const std::string& entry) {
  return std::find(log.begin(), log.end(), entry) != log.end();
}

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"Rock/a.mp3", "Rock/b.mp3", "Pop/c.mp3"}) {
      test::WriteFile(music / name, "");
    }
    session.Values().FormatFlags.Mp3 = true;
    session.Values().TrackCache = false;
  }

  test::TempDir music;
  RecordingFront front;
  TSession session{front};
};

TEST_F(SessionTest, ASearchFillsTheListOnTheFrontEndsThreadAndEnds) {
  EXPECT_EQ(session.StartSearch(music.Path()), "");
  EXPECT_TRUE(session.Busy());
  EXPECT_EQ(session.Job(), TJobKind::jkSearch);
  ASSERT_TRUE(front.UntilEnded());
  EXPECT_FALSE(session.Busy());
  EXPECT_EQ(session.Found().size(), 3u);
  EXPECT_EQ(front.listed, 3u);
  EXPECT_EQ(session.ScanRoot(), music.Path());
  EXPECT_FALSE(session.SearchHalted());
  EXPECT_EQ(front.Log.front(), "search started");
  EXPECT_TRUE(Has(front.Log, "search ended 3"));
  // Job kinds show as numbers: 1 for a search here, and 2 and 3 for the consolidated and
  // per-folder runs below.
  EXPECT_EQ(front.Log.back(), "ended 1");
}

TEST_F(SessionTest, BothRunsWriteWithTheOptionsOfTheirStartAndReport) {
  ASSERT_EQ(session.StartSearch(music.Path()), "");
  ASSERT_TRUE(front.UntilEnded());

  session.Values().ConsolidatedFileName = "all.m3u";
  ASSERT_EQ(session.StartRun(TJobKind::jkConsolidated), "");
  // Changed after the start, so the written name shows that the run used the options as they were
  // when it started.
  session.Values().ConsolidatedFileName = "changed meanwhile.m3u";
  ASSERT_TRUE(front.UntilEnded());
  EXPECT_EQ(session.LastRun().Written, std::vector<std::string>{"all.m3u"});
  EXPECT_EQ(session.LastRun().Lines.size(), 3u);
  EXPECT_TRUE(std::filesystem::exists(music / "all.m3u"));
  EXPECT_EQ(front.Log.back(), "ended 2");

  ASSERT_EQ(session.StartRun(TJobKind::jkPerFolder), "");
  ASSERT_TRUE(front.UntilEnded());
  EXPECT_EQ(session.LastRun().Written.size(), 2u);
  EXPECT_TRUE(std::filesystem::exists(music / "Rock/Rock.m3u"));
  EXPECT_TRUE(std::filesystem::exists(music / "Pop/Pop.m3u"));
  EXPECT_TRUE(Has(front.Log, "written " + music / "Pop/Pop.m3u"));
  EXPECT_EQ(front.Log.back(), "ended 3");
}

TEST_F(SessionTest, AStopDuringEachJobEndsItAndSaysSo) {
  // A press of the stop button at the search's first pause.
  session.SetWorkerPause([&](const TStopToken&) { session.RequestStop(); });
  ASSERT_EQ(session.StartSearch(music.Path()), "");
  ASSERT_TRUE(front.UntilEnded());
  EXPECT_TRUE(session.SearchHalted());
  EXPECT_LT(session.Found().size(), 3u);

  session.SetWorkerPause({});
  ASSERT_EQ(session.StartSearch(music.Path()), "");
  ASSERT_TRUE(front.UntilEnded());
  // Held at the run's first pause until the stop comes from the front end.
  std::mutex held;
  // While the test thread holds the lock, the worker blocks at its pause until the stop has been
  // asked for and the lock is let go.
  held.lock();
  session.SetWorkerPause([&](const TStopToken&) {
    held.lock();
    held.unlock();
  });
  for (const TJobKind run : {TJobKind::jkPerFolder, TJobKind::jkConsolidated}) {
    session.Values().ConsolidatedFileName = "all.m3u";
    ASSERT_EQ(session.StartRun(run), "");
    session.RequestStop();
    held.unlock();
    ASSERT_TRUE(front.UntilEnded());
    // Locked again before the next run so that its first pause is held as well.
    held.lock();
    EXPECT_TRUE(session.LastRun().Halted) << static_cast<int>(run);
    EXPECT_EQ(front.Log.back(), "ended " + std::to_string(static_cast<int>(run)));
  }
  held.unlock();
  // Neither halted run wrote the consolidated playlist.
  EXPECT_FALSE(std::filesystem::exists(music / "all.m3u"));
}

TEST_F(SessionTest, ARunRefusedByItsCheckSaysWhyAndStartsNothing) {
  ASSERT_EQ(session.StartSearch(music.Path()), "");
  ASSERT_TRUE(front.UntilEnded());
  front.Log.clear();
  // A name made only of blanks and quotes counts as no name.
  session.Values().ConsolidatedFileName = " \"\" ";
  EXPECT_EQ(session.StartRun(TJobKind::jkConsolidated),
            "Type a name for the consolidated playlist");
  session.Values().StoreInDirectory = true;
  session.Values().PlaylistDirectory = "";
  EXPECT_EQ(session.StartRun(TJobKind::jkPerFolder),
            "Type the directory to store the playlists in, or clear \"Store all created "
            "playlists in specific directory\"");
  EXPECT_EQ(session.SearchRefusal(""), "Select a folder to search");
  EXPECT_FALSE(session.Busy());
  EXPECT_TRUE(front.Log.empty());
  session.Values().PlaylistDirectory = music / "nope";
  // A missing playlist folder gets no refusal text: StartRun throws, and no job starts.
  EXPECT_THROW(session.StartRun(TJobKind::jkPerFolder), std::exception);
  EXPECT_FALSE(session.Busy());
}

// A window closing: the job stops, and what it handed over is shown before
// the window goes, the job's end last.
TEST_F(SessionTest, WaitStopsTheJobAndShowsItsLastEvents) {
  // Slows each pause so Wait comes while the search still runs, which ends it halted.
  session.SetWorkerPause([](const TStopToken&) { std::this_thread::sleep_for(1ms); });
  ASSERT_EQ(session.StartSearch(music.Path()), "");
  session.Wait();
  EXPECT_FALSE(session.Busy());
  EXPECT_TRUE(session.SearchHalted());
  EXPECT_EQ(front.Log.back(), "ended 1");
}

}  // namespace
}  // namespace ondrill
