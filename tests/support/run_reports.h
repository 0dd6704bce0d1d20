#pragma once

#include "front/run_report.h"

namespace ondrill::test {

// The report a collector makes of the events of `run`, called with the
// collector; every event goes on to `events` too.
template <typename Run>
TRunReport Collected(TEngineEvents& events, Run run) {
  TRunCollector collector(events);
  run(collector);
  return collector.TakeReport();
}

}  // namespace ondrill::test
