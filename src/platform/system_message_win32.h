#pragma once

#include <cstdint>
#include <string>

namespace ondrill {

// The system's own text for an error code, without the trailing line break.
std::string SystemMessage(uint32_t code);

}  // namespace ondrill
