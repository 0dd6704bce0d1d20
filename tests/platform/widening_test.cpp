#include "platform/widening.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

#include "platform/thread_waits.h"

namespace ondrill {
namespace {

// Items 0..count-1 taken once each by whichever thread asks; the first one
// taken waits, as a status query on a network share does.
struct TItems {
  explicit TItems(int count, bool firstWaits) : count(count), firstWaits(firstWaits) {}
  bool Step() {
    const int item = next++;
    if (item >= count) return false;
    if (item == 0 && firstWaits) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const std::lock_guard lock(mutex);
    taken.insert(item);
    threads.insert(std::this_thread::get_id());
    return true;
  }
  const int count;
  const bool firstWaits;
  std::atomic<int> next{0};
  std::mutex mutex;
  std::multiset<int> taken;
  std::set<std::thread::id> threads;
};

TEST(Widening, HelpersStartOnlyWhenWatchedStepsWait) {
  const struct {
    bool watch;
    bool firstWaits;
    int helpersStarted;
  } cases[] = {{true, false, 0}, {false, true, 0}, {true, true, 3}};
  for (const auto& c : cases) {
    if (c.helpersStarted > 0 && !ThreadWaits()) {
      GTEST_SKIP() << "this system does not count a thread's waits";
    }
    TItems items(2000, c.firstWaits);
    std::atomic<int> started{0};
    StepWideningOnWaits(
        c.watch, 3, [&] { return items.Step(); },
        [&] {
          ++started;
          while (items.Step()) {
          }
        });
    EXPECT_EQ(started.load(), c.helpersStarted) << c.watch << c.firstWaits;
    // Every item once, whoever took it; the helpers are done when it returns.
    EXPECT_EQ(items.taken.size(), 2000u);
    EXPECT_EQ(std::set<int>(items.taken.begin(), items.taken.end()).size(), 2000u);
  }
}

}  // namespace
}  // namespace ondrill
