#include "numeric/normal_functions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorv {
namespace {

TEST(NormalFunctionsTest, QuantileRefinedFromACrudeStartMatchesReferences) {
  // scipy.special.ndtri(p); the start is off by 0.01, as a quantile good to a few digits.
  struct Case {
    double p, z;
  };
  const Case cases[] = {{1e-300, -37.0470962993612},  {1e-10, -6.361340902404056},   {0.3, -0.5244005127080409},
                        {0.975, 1.959963984540054}, {1 - 0x1p-40, 7.047700256664409}};
  for (const Case& c : cases) {
    EXPECT_NEAR(NormalQuantileRefined(c.p, c.z + 0.01), c.z, 4e-15 * std::fabs(c.z)) << c.p;
  }
}

TEST(NormalFunctionsTest, TailsAndIntervalsKeepTheirDigits) {
  // scipy.special.ndtr(-5.0); ndtr(7.5) - ndtr(1.0) (1 - ndtr(7.5) = 3.19e-14)
  EXPECT_NEAR(NormalLower(-5), 2.866515718791933e-07, 1e-21);
  EXPECT_NEAR(NormalUpper(5), 2.866515718791933e-07, 1e-21);
  EXPECT_NEAR(NormalBetween(1, 7.5), 0.1586552539314252, 3e-16);  // two units in the last place
  EXPECT_NEAR(NormalBetween(-7.5, -1), 0.1586552539314252, 3e-16);  // two units in the last place
  EXPECT_EQ(NormalBetween(-INFINITY, INFINITY), 1);
}

}  // namespace
}  // namespace quorv
