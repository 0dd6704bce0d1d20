#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/engine_events.h"
#include "app/found_file.h"

namespace ondrill {

// The jobs a session runs, one at a time.
enum class TJobKind { jkNone, jkSearch, jkConsolidated, jkPerFolder };

// What a front end implements to show a session. A job on the session's
// worker thread hands everything over through Deliver, which the front end
// runs on its own thread in the order handed; every other call reaches the
// front end on its own thread, the session's state already updated (a job
// run on the calling thread, as ondrill-cli runs them, reports directly).
class TSessionFront : public TEngineEvents {
 public:
  // Runs `show` on the front end's thread, after all handed over before it.
  virtual void Deliver(std::function<void()> show) = 0;
  // Runs at once what was handed over and has not run yet: the session has
  // waited for its job to end (a window closing).
  virtual void DeliverPending() {}

  // Files the search listed since the last batch, appended to the session's
  // list, and the count with them.
  virtual void FilesListed(const TFileList& /*batch*/, int32_t /*count*/) {}
  // The job has ended: the session is idle and holds what it did.
  virtual void JobEnded(TJobKind /*kind*/) {}
};

}  // namespace ondrill
