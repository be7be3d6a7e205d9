#include "numeric/mills_ratio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorv {
namespace {

// Q(w)/φ(w) in 40 digits, mpmath: erfc(w/sqrt(2))/2 / (exp(-w*w/2)/sqrt(2*pi)).
// The continued fraction is good to extended precision from w = 5 on; 1e-18
// relative is a few units in its last place.
TEST(MillsRatioTest, MatchesTheTailOverTheDensity) {
  struct Case {
    long double w, expected;
  } cases[] = {
      {5, 0.19280810471531576488L},  {7, 0.1401041834530502416L},     {10, 0.099028596471731921395L},
      {30, 0.033296419072497213382L}, {1000, 0.000999999000002999985L},
  };
  for (const Case& c : cases) {
    long double relativeError = std::fabs(MillsRatio(c.w) - c.expected) / c.expected;
    EXPECT_LT(static_cast<double>(relativeError), 1e-18) << static_cast<double>(c.w);
  }
}

// Far out it is 1/w; at infinity 0, never a NaN.
TEST(MillsRatioTest, FarTail) {
  EXPECT_NEAR(static_cast<double>(MillsRatio(1e300L)), 1e-300, 1e-315);
  EXPECT_EQ(MillsRatio(std::numeric_limits<long double>::infinity()), 0);
}

}  // namespace
}  // namespace quorv
