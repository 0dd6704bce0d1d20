/*
 * Checks that ParseInt32 reads a whole text as a 32-bit integer or gives nothing. It allows a
 * sign, leading spaces and hexadecimal prefixes. ParseInt32Or uses its fallback only when parsing
 * fails.
 */
#include <gtest/gtest.h>

#include "platform/int_parse.h"

namespace ondrill {
namespace {

// Hexadecimal may use "0x", "x" or "$" and spans all 32 bits, so "$FFFFFFFF" wraps to -1. Decimal
// outside the int32 range fails. Leading spaces pass, but trailing ones fail.
TEST(ParseInt32, ParsesTheWholeTextOrNothing) {
  const struct {
    const char* text;
    std::optional<int32_t> expected;
  } cases[] = {
      {"0", 0},
      {"7", 7},
      {"-12", -12},
      {"+12", 12},
      {"  42", 42},
      {"0x3", 3},
      {"0X1f", 31},
      {"x10", 16},
      {"X10", 16},
      {"$ff", 255},
      {"-$10", -16},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"$FFFFFFFF", -1},
      {"$80000000", INT32_MIN},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"$100000000", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"abc", std::nullopt},
      {"12 ", std::nullopt},
      {"1a", std::nullopt},
      {"-", std::nullopt},
      {"0x", std::nullopt},
      {"$", std::nullopt},
      {"true", std::nullopt},
      {"1.5", std::nullopt},
      {"--1", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ParseInt32(c.text), c.expected) << "text: '" << c.text << "'";
}

// A text that parses to 0 still gives 0, not the fallback.
TEST(ParseInt32Or, FallsBackOnlyWhenTheTextDoesNotParse) {
  EXPECT_EQ(ParseInt32Or("abc", 9), 9);
  EXPECT_EQ(ParseInt32Or("0", 9), 0);
}

}  // namespace
}  // namespace ondrill
