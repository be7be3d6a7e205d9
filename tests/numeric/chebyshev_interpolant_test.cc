/*
 * Samples a degree-11 polynomial at the Chebyshev nodes of [2, 2.5] and checks that interpolation
 * gives it back, at both ends and on a node too.
 */
#include "numeric/chebyshev_interpolant.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorv {
namespace {

TEST(ChebyshevInterpolantTest, ReproducesPolynomialsOfDegreeElevenUpToTheEnds) {
  auto poly = [](double x) {
    double v = 0;
    // Horner's scheme; the top coefficient, -0.25 * 11 = -2.75, is nonzero, so the degree is
    // exactly 11.
    for (int k = 11; k >= 0; --k) v = v * x + (k % 3 == 0 ? 1.5 : -0.25 * k);
    return v;
  };
  const double a = 2, b = 2.5;
  std::array<double, kChebyshevPoints> values{};
  for (size_t j = 0; j < kChebyshevPoints; ++j) values[j] = poly(ChebyshevNodeOn(j, a, b));
  for (double x : {2.0, 2.013, 2.25, 2.4999, 2.5}) {
    // The bound is relative because the values are large: poly(2) = -8109 allows about 8e-9.
    EXPECT_NEAR(ChebyshevInterpolate(values, a, b, x), poly(x), 1e-12 * std::fabs(poly(x))) << x;
  }
  EXPECT_NEAR(ChebyshevInterpolate(values, a, b, ChebyshevNodeOn(3, a, b)), values[3], 1e-12 * std::fabs(values[3]));
}

}  // namespace
}  // namespace quorv
