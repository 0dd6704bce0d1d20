#pragma once

#include <string>

#include "playlist/run_plan.h"

namespace ondrill {

// --dry-run: the plan as lines, in the run's order. Each playlist the run
// would write as "NAME: N entries", NAME as the run reports it; each entry
// and playlist left out as the run would report it ("PATH: left out, ...").
std::string PlanListing(const TRunPlan& plan);

}  // namespace ondrill
