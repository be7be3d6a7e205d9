#include "numeric/gauss_kronrod.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace quorv {
namespace {

TEST(GaussKronrodTest, IntegralsAgreeWithReferencesWithinTheirErrorEstimates) {
  struct Case {
    const char* name;
    double (*f)(double);
    double a, b, reference;
    bool adaptive;
  };
  const Case cases[] = {
      // e - 1.
      {"exp", [](double x) { return std::exp(x); }, 0, 1, std::numbers::e - 1, false},
      // An end singularity: integral of 1/sqrt(x) over [0, 1] is 2.
      {"1/sqrt", [](double x) { return 1 / std::sqrt(x); }, 0, 1, 2, true},
      // scipy.integrate.quad(lambda x: np.cos(30*x)*np.exp(-x), 0, 2, limit=200, epsabs=1e-15)
      {"oscillating", [](double x) { return std::cos(30 * x) * std::exp(-x); }, 0, 2, -0.00012059253246302949, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QuadratureResult r = c.adaptive ? AdaptiveGaussKronrod(c.f, c.a, c.b, 1e-10, 400) : GaussKronrod15(c.f, c.a, c.b);
    const double error = std::fabs(static_cast<double>(r.value) - c.reference);
    EXPECT_LE(error, std::max(r.error, 1e-15));
    EXPECT_LE(error, c.adaptive ? 1e-10 : 1e-15);
  }
}

TEST(GaussKronrodTest, AdaptiveStopsAtItsPieceLimitWhenTheToleranceCannotBeMet) {
  // A jump at an irrational point is never integrated to 1e-30; the estimate says so.
  auto step = [](double x) { return x < std::numbers::sqrt2 - 1 ? 0.0 : 1.0; };
  const QuadratureResult r = AdaptiveGaussKronrod(step, 0, 1, 1e-30, 50);
  EXPECT_NEAR(static_cast<double>(r.value), 2 - std::numbers::sqrt2, 1e-6);
  EXPECT_GT(r.error, 1e-30);
}

}  // namespace
}  // namespace quorv
