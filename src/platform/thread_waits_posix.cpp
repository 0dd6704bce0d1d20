#include <sys/resource.h>

#include "platform/thread_waits.h"

namespace ondrill {

std::optional<uint64_t> ThreadWaits() {
#ifdef RUSAGE_THREAD
  struct rusage usage {};
  // Voluntary context switches count the times the thread gave up the processor to wait.
  if (::getrusage(RUSAGE_THREAD, &usage) == 0) return static_cast<uint64_t>(usage.ru_nvcsw);
#endif
  return std::nullopt;
}

}  // namespace ondrill
