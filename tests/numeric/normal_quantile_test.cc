#include "numeric/normal_quantile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorv {
namespace {

TEST(NormalQuantileTest, MatchesTheReferenceToDoublePrecisionOverTheWholeRange) {
  // Each z is scipy.special.ndtri(p), checked against mpmath.findroot of
  // log(ncdf(z)) = log(p) at 50 digits (both agree within 3e-16). The rows
  // cover the centre, both splits of the algorithm (|p - 0.5| = 0.425 and
  // sqrt(-ln p) = 5, near p = 1.4e-11) and the far tails down to the smallest
  // double. The relative tolerance 1e-15 is a few units in the last place of both.
  struct Case {
    double p, z;
  };
  const Case cases[] = {
      {5e-324, -38.467405617144344},
      {2.2250738585072014e-308, -37.5193793471445},
      {1e-300, -37.0470962993612},
      {1e-200, -30.20559417957964},
      {1e-100, -21.273453560965322},
      {1e-50, -14.933337534788487},
      {1e-20, -9.262340089798409},
      {1e-11, -6.706023155495137},   // ndtri(1e-11): beyond the second split
      {2e-11, -6.604077590405635},  // ndtri(2e-11): just inside it
      {1e-10, -6.361340902404056},
      {1e-08, -5.612001244174789},
      {1.0000000050247593e-08, -5.612001243305505},  // 1 - 0.99999999, the support's tail
      {1e-05, -4.264890793922825},
      {0.001, -3.090232306167813},
      {0.02425, -1.972961051311885},
      {0.074, -1.4466320671589785},  // ndtri(0.074): below the first split
      {0.075, -1.4395314709384563},  // ndtri(0.075): just above it
      {0.2, -0.8416212335729142},
      {0.25, -0.6744897501960817},
      {0.3, -0.5244005127080409},
      {0.45, -0.12566134685507402},
      {0.4999999999, -2.506628482030354e-10},
      {0.6, 0.2533471031357997},
      {0.75, 0.6744897501960817},
      {0.8, 0.8416212335729143},
      {0.9, 1.2815515655446004},
      {0.975, 1.959963984540054},
      {0.99, 2.3263478740408408},
      {0.999, 3.090232306167813},
      {0.99999, 4.264890793923841},
      {0.99999999, 5.612001243305505},
      {0.999999999999, 7.0344869100478356},
      {0.9999999999999999, 8.209536151601387},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(StandardNormalQuantile(c.p), c.z, 1e-15 * std::fabs(c.z)) << "p = " << c.p;
  }
}

TEST(NormalQuantileTest, TheMedianIsZeroAndTheTailsAreMirrored) {
  EXPECT_EQ(StandardNormalQuantile(0.5), 0);
  // 1 - p is exact for these p, so the upper tail is the lower one mirrored.
  for (double p : {0.001, 0.0625, 0.25, 0.4375}) {
    EXPECT_EQ(StandardNormalQuantile(1 - p), -StandardNormalQuantile(p)) << "p = " << p;
  }
}

}  // namespace
}  // namespace quorv
