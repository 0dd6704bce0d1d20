/*
 * Builds of WatchAndUpdate for systems without folder watching: every call throws OndrillError at
 * once.
 */
#include "platform/error.h"
#include "watch/watch_loop.h"

namespace ondrill {

int WatchAndUpdate(const std::string&, const TWatchConfig&, const TWatchHooks&, const TStopToken&) {
  throw OndrillError("Watching folders is not available on this system");
}

}  // namespace ondrill
