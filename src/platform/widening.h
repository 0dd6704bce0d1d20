#pragma once

#include <cstddef>
#include <functional>

namespace ondrill {

// Calls `step` until it returns false. Where `watch` holds and the first step
// waited (each of its system calls a round trip, as on a network share), up
// to `helpers` threads are started beside it, each calling `helper`; they are
// joined before this returns. A thread that cannot be started is done without.
void StepWideningOnWaits(bool watch, size_t helpers, const std::function<bool()>& step,
                         const std::function<void()>& helper);

}  // namespace ondrill
