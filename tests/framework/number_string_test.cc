/*
 * Pins the exact text produced by the number formatters, comparing whole strings so that a changed
 * digit, blank or sign fails. The formatters are called as free functions and the tests share no
 * state, so their order does not matter.
 */
#include "framework/number_string.h"

#include <gtest/gtest.h>

namespace quorv {
namespace {

struct FormatCase {
  double value;
  const char* expected;
};

TEST(NumberStringTest, DecimalsFollowMagnitudeAndTrailingZerosGo) {
  // These cases keep about four significant digits: 1234.56 loses its decimals, while 0.0000123456
  // is rounded at the eighth. Rounding may carry into a new digit, as 999.96 does.
  const FormatCase kCases[] = {
      {0.5, "0.5"},          {2.25, "2.25"},       {100, "100"},
      {1234.56, "1235"},     {0.0000123456, "0.00001235"},
      {1e-9, "0"},           {-1e-9, "-0"},        {-0.25, "-0.25"},
      {0.25, "0.25"},        {2, "2"},             {1500, "1500"},
      {-0.000012, "-0.000012"}, {0, "0"},          {999.96, "1000"},
      {9.9996, "10"},        {0.00009999, "0.00009999"},
      // Exact binary ties go to the even neighbour.
      {1234.5, "1234"},      {1235.5, "1236"},     {0.125, "0.125"},
  };
  for (const auto& c : kCases) EXPECT_EQ(NumberString(c.value), c.expected) << c.value;
}

TEST(NumberStringTest, IntegersArePlain) {
  EXPECT_EQ(IntegerString(0), "0");
  EXPECT_EQ(IntegerString(-32768), "-32768");
  EXPECT_EQ(IntegerString(2147483647), "2147483647");
}

TEST(FixedTest, RightAlignsAndWidensWhenTooNarrow) {
  EXPECT_EQ(Fixed(0.5, 7, 4), " 0.5000");
  EXPECT_EQ(Fixed(1.5, 8, 4), "  1.5000");
  EXPECT_EQ(Fixed(-0.61234, 7, 4), "-0.6123");
  // The width is only a minimum: four decimals need ten characters here, so nothing is cut to fit
  // 7.
  EXPECT_EQ(Fixed(12345.678, 7, 4), "12345.6780");
  EXPECT_EQ(Fixed(-0.00001, 7, 4), "-0.0000");
  EXPECT_EQ(Fixed(3, 0, 0), "3");
}

TEST(Scientific23Test, HasTheFixedShape) {
  EXPECT_EQ(Scientific23(0.6), " 6.00000000000000E-0001");
  EXPECT_EQ(Scientific23(-0.6), "-6.00000000000000E-0001");
  EXPECT_EQ(Scientific23(0), " 0.00000000000000E+0000");
  EXPECT_EQ(Scientific23(12345.0), " 1.23450000000000E+0004");
  EXPECT_EQ(Scientific23(-2.5e-300), "-2.50000000000000E-0300");
  // Sign column 1, mantissa 16, E 1, signed exponent 5.
  EXPECT_EQ(Scientific23(1.0).size(), 23u);
}

}  // namespace
}  // namespace quorv
