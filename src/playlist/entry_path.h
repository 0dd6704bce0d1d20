#pragma once

#include <string>

#include "app/options.h"

namespace ondrill {

// The path a playlist line gets for a found file, for every path mode: the
// bare file name with "remove", otherwise the path as listed. `listed` is the
// entry's text as the run holds it.
std::string EntryPath(const Options& options, const std::string& listed);

}  // namespace ondrill
