// The fixed-point text, the compact form and the fixed field against printf,
// the way they were written before: the same bytes for every value, except
// that a value below zero keeps its "-" when it rounds to zero.
#include "framework/fixed_point_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <bit>
#include <random>
#include <string>
#include <vector>

#include "framework/number_string.h"
#include "support/printf_number_text.h"

namespace quorv {
namespace {

using testing::PrintfFixed;
using testing::PrintfFixedPoint;
using testing::PrintfNumberString;

std::string FixedPoint(double x, int decimals) {
  std::vector<char> text(static_cast<size_t>(decimals) + 400);
  return std::string(text.data(), WriteFixedPoint(text.data(), text.size(), x, decimals));
}

/// Decimals every value is written with: all of the integer path, its edge
/// and the general path beyond it.
const int kDecimals[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 15, 17, 18, 19, 20, 21, 25, 40};

/// Every form of x against its printf text.
void ExpectAsPrintf(double x) {
  ASSERT_EQ(NumberString(x), PrintfNumberString(x)) << "compact form of " << x;
  for (int d : kDecimals) ASSERT_EQ(FixedPoint(x, d), PrintfFixedPoint(x, d)) << x << " to " << d << " decimals";
  ASSERT_EQ(Fixed(x, 12, 4), PrintfFixed(x, 12, 4)) << x;
}

void ExpectAllAsPrintf(const std::vector<double>& values) {
  for (double v : values) {
    ExpectAsPrintf(v);
    ExpectAsPrintf(-v);
  }
}

/// Values around a point: the point and its neighbouring doubles.
void AddAround(std::vector<double>& values, double x) {
  values.push_back(x);
  values.push_back(std::nextafter(x, 0.0));
  values.push_back(std::nextafter(x, std::numeric_limits<double>::infinity()));
}

TEST(FixedPointTextTest, EveryCompactMagnitudeAndItsEdgesAsPrintf) {
  std::vector<double> values = {0.25, 2, 1500, 0.000012, 0.0000123456, 1234.56, 1.0 / 3, 2.0 / 3, 7.77777777, 0.1};
  // The bounds where the compact form changes its decimals, and values that
  // round up across them: 9.9995 to 3 decimals, 0.099995 to 5.
  for (double bound : {1e-9, 1e-8, 5e-9, 1e-4, 1e-3, 1e-2, 1e-1, 1.0, 10.0, 100.0, 1000.0, 1e4}) AddAround(values, bound);
  for (double up : {0.0000999999995, 0.00099999995, 0.0099999995, 0.099995, 0.99995, 9.9995, 99.995, 999.95, 9999.5,
                    0.00009999, 0.09999999, 999.9999, 9.99949999, 9.99950001}) {
    AddAround(values, up);
  }
  ExpectAllAsPrintf(values);
}

TEST(FixedPointTextTest, TiesGoToTheEvenNeighbourAsPrintf) {
  EXPECT_EQ(FixedPoint(2.5, 0), "2");
  EXPECT_EQ(FixedPoint(3.5, 0), "4");
  EXPECT_EQ(FixedPoint(0.125, 2), "0.12");
  EXPECT_EQ(FixedPoint(0.375, 2), "0.38");
  EXPECT_EQ(NumberString(1234.5), "1234");
  EXPECT_EQ(NumberString(1235.5), "1236");
  // k / 2^(d+1) with k odd times 10^d is an odd multiple of one half: an exact tie at d decimals.
  std::mt19937_64 bits(20261224);
  std::vector<double> ties;
  for (int d = 0; d <= 19; ++d) {
    for (int i = 0; i < 200; ++i) {
      const uint64_t k = (bits() >> (i % 40 + 11)) | 1;
      ties.push_back(std::ldexp(static_cast<double>(k), -(d + 1)));
    }
  }
  ExpectAllAsPrintf(ties);
}

TEST(FixedPointTextTest, ValuesBelowZeroKeepTheirSignWhenTheyRoundToZero) {
  EXPECT_EQ(Fixed(-0.00001, 7, 4), "-0.0000");
  EXPECT_EQ(Fixed(-0.00001, 8, 4), " -0.0000");
  EXPECT_EQ(Fixed(-0.4, 3, 0), " -0");
  EXPECT_EQ(NumberString(-1e-9), "-0");
  EXPECT_EQ(NumberString(-0.000000004), "-0");
  EXPECT_EQ(FixedPoint(-1e-300, 25), "-0.0000000000000000000000000");
  EXPECT_EQ(FixedPoint(-std::numeric_limits<double>::denorm_min(), 3), "-0.000");
  // A zero has no sign, whichever its sign bit.
  EXPECT_EQ(NumberString(-0.0), "0");
  EXPECT_EQ(Fixed(-0.0, 7, 4), " 0.0000");
  EXPECT_EQ(FixedPoint(-0.0, 30), "0.000000000000000000000000000000");
  ExpectAllAsPrintf({1e-9, 4e-9, 5e-9, 6e-9, 0.00001, 0.00005, 0.4, 0.5, 0.49999999999999994, 1e-300, 0.0});
}

TEST(FixedPointTextTest, HugeAndTinyValuesAsPrintf) {
  std::vector<double> values = {std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::denorm_min(), 1e300, 1e22, 1e19, 1.8446744073709552e19,
                                1e17, 1e16, 4.5e15, 123456789012.345678, 1e-300, 1e-20};
  // 2^52 and 2^53 are where a double stops holding fractions and odd integers.
  for (double edge : {0x1p52, 0x1p53, 0x1p64, 0x1p117}) AddAround(values, edge);
  ExpectAllAsPrintf(values);
  // Every decimal of the smallest doubles, far past the integer path.
  for (double tiny : {std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min()}) {
    EXPECT_EQ(FixedPoint(tiny, 1100), PrintfFixedPoint(tiny, 1100));
    EXPECT_EQ(FixedPoint(-tiny, 1100), PrintfFixedPoint(-tiny, 1100));
  }
}

TEST(FixedPointTextTest, NotFiniteValuesAreWords) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(FixedPoint(nan, 4), "NaN");
  EXPECT_EQ(FixedPoint(-nan, 4), "NaN");
  EXPECT_EQ(FixedPoint(inf, 0), "Inf");
  EXPECT_EQ(FixedPoint(-inf, 30), "-Inf");
  EXPECT_EQ(Fixed(-inf, 7, 4), "   -Inf");
  EXPECT_EQ(NumberString(nan), "NaN");
  ExpectAllAsPrintf({inf, nan});
}

TEST(FixedPointTextTest, PseudoRandomDoublesOfAllMagnitudesAsPrintf) {
  std::mt19937_64 bits(88172645463325252ULL);
  std::uniform_real_distribution<double> exponent(-12, 20);
  std::uniform_real_distribution<double> mantissa(1, 10);
  std::uniform_int_distribution<int> decimals(0, 21);
  std::uniform_int_distribution<int> width(0, 30);
  for (int i = 0; i < 300000; ++i) {
    // Two in three spread evenly over the magnitudes data come in, the third
    // any bit pattern at all (every exponent, subnormals, NaN and infinities).
    const double x = i % 3 != 2 ? (i % 2 ? -1 : 1) * mantissa(bits) * std::pow(10.0, std::floor(exponent(bits)))
                                : std::bit_cast<double>(bits());
    ASSERT_EQ(NumberString(x), PrintfNumberString(x)) << x;
    const int d = decimals(bits);
    const int w = width(bits);
    ASSERT_EQ(Fixed(x, w, d), PrintfFixed(x, w, d)) << x << " as " << w << ":" << d;
  }
}

TEST(FixedPointTextTest, TextThatDoesNotFitItsRoomIsRefused) {
  // The text, padding included, needs its length and one spare byte, on every path.
  struct Case {
    double value;
    int decimals, width;
    const char* text;
  };
  const Case kCases[] = {{-1.5, 4, 0, "-1.5000"},
                         {-1.5, 4, 10, "   -1.5000"},
                         {-0.0, 2, 3, "0.00"},
                         {1e20, 1, 0, "100000000000000000000.0"},
                         {1e20, 1, 25, "  100000000000000000000.0"},
                         {1.5, 22, 26, "  1.5000000000000000000000"},
                         {-std::numeric_limits<double>::infinity(), 3, 0, "-Inf"},
                         {std::numeric_limits<double>::quiet_NaN(), 3, 5, "  NaN"}};
  for (const auto& c : kCases) {
    const size_t n = std::string(c.text).size();
    std::vector<char> out(n + 1, '#');
    EXPECT_EQ(WriteFixedPoint(out.data(), n, c.value, c.decimals, c.width), 0u) << c.text;
    ASSERT_EQ(WriteFixedPoint(out.data(), n + 1, c.value, c.decimals, c.width), n) << c.text;
    EXPECT_EQ(std::string(out.data(), n), c.text);
  }
  char one = '#';
  EXPECT_EQ(WriteFixedPoint(&one, 0, 2, 0), 0u);
  EXPECT_EQ(WriteFixedPoint(&one, 1, 2, 0), 0u);
}

}  // namespace
}  // namespace quorv
