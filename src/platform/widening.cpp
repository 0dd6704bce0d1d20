#include "platform/widening.h"

#include <cstdint>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/thread_waits.h"

namespace ondrill {

// Runs steps on the calling thread and starts helper threads beside it once a watched first step
// made the thread wait.
void StepWideningOnWaits(bool watch, size_t helpers, const std::function<bool()>& step,
                         const std::function<void()>& helper) {
  std::vector<std::jthread> more;  // joined at the end
  for (;;) {
    const std::optional<uint64_t> before = watch ? ThreadWaits() : std::nullopt;
    if (!step()) return;
    if (!before) continue;
    // Only the first step is measured; later steps skip the counter.
    watch = false;
    const std::optional<uint64_t> after = ThreadWaits();
    // An unchanged count means the step was served without waiting, for example from cache.
    if (!after || *after == *before) continue;
    try {
      while (more.size() < helpers) more.emplace_back(helper);
    } catch (const std::system_error&) {
      // Those started take their share.
    }
  }
}

}  // namespace ondrill
