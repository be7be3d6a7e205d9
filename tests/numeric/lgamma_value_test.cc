#include "numeric/lgamma_value.h"

#include <gtest/gtest.h>

#include <math.h>  // signgam

#include <cmath>

namespace quorv {
namespace {

// The families' values stay those of std::lgamma; only its sign output goes.
TEST(LgammaValueTest, GivesStdLgammaAndLeavesTheProcessSignAlone) {
  const long double kPoints[] = {0.25L, 0.5L, 1, 1.5L, 2, 3.75L, 11, 171.5L, 1e5L, -0.5L, -2.5L};
  for (long double x : kPoints) {
    const double d = static_cast<double>(x);
    (void)std::lgamma(-0.5);  // Gamma(-0.5) < 0: the process sign is -1
    ASSERT_EQ(signgam, -1);
    EXPECT_EQ(LgammaValue(x), std::lgamma(x)) << static_cast<double>(x);
    EXPECT_EQ(LgammaValue(d), std::lgamma(d)) << d;
    (void)std::lgamma(-0.5);
    (void)LgammaValue(x);
    (void)LgammaValue(d);
    EXPECT_EQ(signgam, -1) << "written for " << d;
  }
}

}  // namespace
}  // namespace quorv
