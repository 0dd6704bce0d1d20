#pragma once

#include <cstdint>
#include <optional>

namespace ondrill {

// How often the calling thread has given up the processor to wait (for the
// disk, mostly); a cached read never waits. Empty where the system does not
// count it.
std::optional<uint64_t> ThreadWaits();

}  // namespace ondrill
