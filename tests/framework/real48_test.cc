#include "framework/real48.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "framework/real_array.h"
#include "support/library_test.h"

namespace quorv {
namespace {

using testing::ExitCodeOf;

// One unit in the last place of a 40-bit significand in [1, 2).
const double kUlpAtOne = std::ldexp(1.0, -39);

TEST(Real48Test, RoundsToFortyBitsTiesToEven) {
  struct Case {
    const char* name;
    double x, expected;
  };
  const double u = kUlpAtOne;
  const std::vector<Case> cases = {
      {"representable", 1 + u, 1 + u},
      {"tie to even below", 1 + u / 2, 1},             // 1 has an even last bit
      {"tie to even above", 1 + 3 * u / 2, 1 + 2 * u},  // 1 + u has an odd one
      {"above the tie", 1 + u / 2 + std::ldexp(1.0, -52), 1 + u},
      {"below the tie", 1 + u / 2 - std::ldexp(1.0, -52), 1},
      {"negative tie", -(1 + 3 * u / 2), -(1 + 2 * u)},
      {"carry into the exponent", 2 - u / 2, 2},  // 2 − u/2 ties with 2 (even) and 2 − u
      {"scaled", std::ldexp(1 + 3 * u / 2, 100), std::ldexp(1 + 2 * u, 100)},
      {"zero", 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Real48::Round(c.x), c.expected) << c.name;
    EXPECT_EQ(static_cast<double>(Real48(c.x)), c.expected) << c.name;
  }
}

TEST(Real48Test, DecimalsKeepElevenToTwelveDigits) {
  for (double x : {0.1, 1.0 / 3, 2.718281828459045, 123456.789, 6.02214076e23}) {
    const double r = Real48::Round(x);
    // Nearest: within half a unit of the 40-bit significand, 2^−40 relative.
    EXPECT_LE(std::fabs(r - x), std::ldexp(std::fabs(x), -40)) << x;
    EXPECT_NE(r, x) << x;  // none of these fits in 40 bits
    // And the result has no more than 40 significant bits.
    int e = 0;
    const double m = std::frexp(r, &e);
    const double scaled = std::ldexp(m, 40);
    EXPECT_EQ(scaled, std::trunc(scaled)) << x;
  }
}

TEST(Real48Test, TinyMagnitudesBecomeZero) {
  const std::vector<double> zero = {1e-39, -1e-39, 2.9e-39, 1e-300, std::ldexp(1.0, -129)};
  for (double x : zero) EXPECT_EQ(Real48::Round(x), 0.0) << x;
  const std::vector<double> kept = {Real48::kMinPositive, -Real48::kMinPositive, 3e-39};
  for (double x : kept) EXPECT_NEAR(Real48::Round(x), x, std::ldexp(std::fabs(x), -40)) << x;
}

TEST(Real48Test, RangeOfTheFormat) {
  struct Case {
    double x;
    bool fits;
  };
  const std::vector<Case> cases = {
      {1.7e38, true},
      {-1.7e38, true},
      {Real48::kMax, true},
      {1.71e38, false},
      {std::ldexp(1.0, 127), false},
      // Halfway between kMax (odd last bit) and 2^127: rounds up, out of range.
      {std::ldexp(1.0, 127) - std::ldexp(1.0, 86), false},
      {std::numeric_limits<double>::infinity(), false},
      {std::numeric_limits<double>::quiet_NaN(), false},
      {1e-45, true},  // becomes 0, which fits
  };
  for (const auto& c : cases) EXPECT_EQ(Real48::Fits(c.x), c.fits) << c.x;
  // A caller that stores an out-of-range value anyway sees an infinity.
  EXPECT_EQ(static_cast<double>(Real48(-2e38)), -std::numeric_limits<double>::infinity());
}

TEST(RealArrayTest, LargestArrayIsGivenAndOneMoreHalts) {
  RealArray array;
  ASSERT_TRUE(RealArAlloc(array, kRealArMaxIndex));
  EXPECT_EQ(array.HighestIndex(), 10921);
  EXPECT_EQ(static_cast<double>(array[0]), 0.0);
  EXPECT_EQ(static_cast<double>(array[10921]), 0.0);
  array[10921] = Real48(0.1);
  EXPECT_EQ(static_cast<double>(array[10921]), Real48::Round(0.1));
  RealArFree(array, kRealArMaxIndex);
  EXPECT_FALSE(array.Allocated());

  std::string text;
  RealArray tooBig;
  EXPECT_EQ(ExitCodeOf([&] { RealArAlloc(tooBig, kRealArMaxIndex + 1); }, &text), 1);
  EXPECT_EQ(text, "HALTING! -- Structure too big\nRealArAlloc\n");
  EXPECT_FALSE(tooBig.Allocated());
}

TEST(RealArrayTest, SmallestAndNegativeCounts) {
  RealArray one;
  ASSERT_TRUE(RealArAlloc(one, 0));
  EXPECT_EQ(one.HighestIndex(), 0);
  RealArray none;
  EXPECT_FALSE(RealArAlloc(none, -1));
  EXPECT_FALSE(none.Allocated());
}

}  // namespace
}  // namespace quorv
