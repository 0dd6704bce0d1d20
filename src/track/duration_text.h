#pragma once

#include <string>

namespace ondrill {

// Seconds rounded to a whole number, halves away from zero, decided on the
// value's decimal expansion to 18 significant digits.
std::string DurationText(double seconds);

}  // namespace ondrill
