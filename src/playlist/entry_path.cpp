#include "playlist/entry_path.h"

#include "search/path_helpers.h"

namespace ondrill {

std::string EntryPath(const Options& options, const std::string& listed) {
  return options.PathMode == TPathMode::pmRemove ? BareFileName(listed) : listed;
}

}  // namespace ondrill
