#include "platform/thread_waits.h"

namespace ondrill {

// No count on Windows, so StepWideningOnWaits never starts helpers here.
std::optional<uint64_t> ThreadWaits() {
  return std::nullopt;
}

}  // namespace ondrill
