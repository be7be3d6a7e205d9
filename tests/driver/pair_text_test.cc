/*
 * Checks that LineText, which appends fields to a buffer of limited size, produces the same
 * characters as quorv::NumberString and quorv::Fixed. Those functions supply the expected text, so
 * a change in their format must be matched in LineText.
 */
#include "driver/pair_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "framework/number_string.h"

namespace duxel {
namespace {

/// Values at the edges of the compact form's decimal bands and of rounding.
const double kValues[] = {0,          -0.0,       0.25,       2,          1500,        -0.000012,   0.125,
                          2.5,        3.5,        -2.5,       0.00005,    -0.000000004, 0.000000005,
                          0.0001,     0.00009999, 0.09999999, 9.9995,     99.995,      999.95,
                          999.9999,   1e300,      -1e-300,    123456.5,   0.1,         1.0 / 3,
                          -7.77777777, std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};

TEST(PairTextTest, CompactFormEqualsNumberString) {
  for (double v : kValues) {
    LineText line;
    ASSERT_TRUE(line.AppendNumberString(v));
    EXPECT_EQ(std::string(line.data(), line.size()), quorv::NumberString(v)) << v;
  }
}

// Each pair is width and decimals. The list includes widths too small for the number, zero width
// and negative decimals, where the two must still agree.
TEST(PairTextTest, FixedFieldEqualsFixed) {
  const int kFormats[][2] = {{8, 4}, {3, 0}, {1, 2}, {12, 8}, {5, 1}, {0, 0}, {4, -1}, {20, 15}};
  for (double v : kValues) {
    for (const auto& f : kFormats) {
      LineText line;
      ASSERT_TRUE(line.AppendFixed(v, f[0], f[1]));
      EXPECT_EQ(std::string(line.data(), line.size()), quorv::Fixed(v, f[0], f[1])) << v << " " << f[0] << ":" << f[1];
    }
  }
}

// 1.5 with width 8 and 4 decimals is padded to "  1.5000"; the second number follows the separator
// without padding.
TEST(PairTextTest, TwoFieldsShareTheLine) {
  LineText line;
  ASSERT_TRUE(line.AppendFixed(1.5, 8, 4));
  line.Append(' ');
  ASSERT_TRUE(line.AppendNumberString(-0.000012));
  line.Append('\n');
  EXPECT_EQ(std::string(line.data(), line.size()), "  1.5000 -0.000012\n");
}

TEST(PairTextTest, FieldTooWideForTheBufferIsRefusedUntouched) {
  LineText line;
  line.Append('a');
  EXPECT_FALSE(line.AppendFixed(1.5, 5000, 2));
  // The width of 10 is harmless here; it is the 900 decimals that cannot fit, so checking the
  // width alone would not be enough.
  EXPECT_FALSE(line.AppendFixed(1e300, 10, 900));
  EXPECT_EQ(std::string(line.data(), line.size()), "a");
}

}  // namespace
}  // namespace duxel
