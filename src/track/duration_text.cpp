/*
 * Rounds seconds to whole-number text using the decimal digits of the value's scientific form. The
 * integer part's digits are kept, and the first dropped digit decides whether to add one.
 * Non-finite input gives "0", and negative zero results lose their sign.
 */
#include "track/duration_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace ondrill {
namespace {

// Adds one to a string of decimal digits.
void Increment(std::string& digits) {
  // The carry runs from the last digit: "199" becomes "200", and "99" needs a new leading "1" to
  // become "100".
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

}  // namespace

std::string DurationText(double seconds) {
  if (!std::isfinite(seconds)) return "0";
  char buffer[64];
  // Exact, as printf's "%.17e" is, at a fraction of its cost.
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer - 1, seconds, std::chars_format::scientific, 17);
  *written.ptr = '\0';
  // buffer: [-]d.ddddddddddddddddde[+-]X
  const char* p = buffer;
  const bool negative = *p == '-';
  if (negative) ++p;
  std::string digits;
  for (; *p != 'e' && *p != '\0'; ++p) {
    if (*p != '.') digits.push_back(*p);
  }
  // An exponent is always written after the 17 fraction digits; the 0 fallback only covers a
  // missing 'e'.
  const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;

  std::string whole;  // the integer part's digits
  int firstDropped = 0;
  if (exponent < 0) {
    whole = "0";
    // Exponent -1 means a value in [0.1, 1), whose first digit is tenths. For example, 0.5 rounds
    // to 1; smaller values round to 0.
    firstDropped = exponent == -1 ? digits[0] - '0' : 0;
  } else {
    const size_t wholeLength = static_cast<size_t>(exponent) + 1;
    whole = digits.substr(0, wholeLength);
    // With more than 18 integer digits, such as 1e20, zeros fill the places beyond the printed
    // precision.
    if (whole.size() < wholeLength) whole.append(wholeLength - whole.size(), '0');
    firstDropped = wholeLength < digits.size() ? digits[wholeLength] - '0' : 0;
  }
  if (firstDropped >= 5) Increment(whole);
  const size_t nonZero = whole.find_first_not_of('0');
  whole = nonZero == std::string::npos ? "0" : whole.substr(nonZero);
  // -0.4 gives "0" rather than "-0".
  return (negative && whole != "0") ? "-" + whole : whole;
}

}  // namespace ondrill
