#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "numeric/binomial_coefficient.h"
#include "numeric/gamma_integral.h"
#include "numeric/half_step_gamma_ratio.h"
#include "numeric/incomplete_beta.h"
#include "numeric/ln_gamma.h"
#include "numeric/logistic_map.h"
#include "numeric/power_of.h"
#include "support/library_test.h"
#include "platform/exit_codes.h"

namespace quorv {
namespace {

using testing::CapturedStderr;
using testing::ExitCodeOf;

// ---- HalfStepGammaRatio ----

TEST(HalfStepGammaRatioTest, MatchesMpmathAtWholeAndHalfArguments) {
  struct Case {
    long double b, expected;
  };
  // mpmath (dps 25): gamma(b - 0.5) / gamma(b).
  const std::vector<Case> cases = {
      {1, 1.772453850905516027298167L},           {1.5, 1.128379167095512573896159L},
      {5, 0.4846553498569770387143427L},          {7.5, 0.3847686537148867384847375L},
      {16383.5, 0.007812798039823152787559075L},  {16384, 0.007812678819618850209410107L},
  };
  // 16383 multiplications of extended numbers: a few 1e-16 of the ratio.
  for (const Case& c : cases) EXPECT_LT(std::fabs(HalfStepGammaRatio(c.b) / c.expected - 1), 1e-15L) << c.b;
}

TEST(HalfStepGammaRatioTest, OutsideItsArgumentsIsNaN) {
  for (long double b : {0.5L, 0.0L, -1.0L, 1.25L}) EXPECT_TRUE(std::isnan(HalfStepGammaRatio(b))) << b;
}

// ---- PowerOf ----

TEST(PowerOfTest, SignsAndZeros) {
  struct Case {
    long double base, power, expected;
  };
  const std::vector<Case> cases = {
      {-2, 3, -8},     {-2, 2, 4},       {0, 0, 1},       {0, -1, 0},    {5, 0, 1},
      {-2, -1, -0.5L}, {-0.5L, -3, -8},  {2, 0.5L, std::numbers::sqrt2_v<long double>},
      {9, 1.5L, 27},   {1, 1e6L, 1},
  };
  for (const auto& c : cases) {
    // exp(power·ln base) in extended: a few units in the last place of a double.
    EXPECT_NEAR(static_cast<double>(PowerOf(c.base, c.power)), static_cast<double>(c.expected),
                1e-15 * std::fabs(static_cast<double>(c.expected)))
        << c.base << "^" << c.power;
  }
}

TEST(PowerOfTest, BadExpressionsEndTheRunWithTheirLine) {
  struct Case {
    long double base, power;
    const char* text;
  };
  const std::vector<Case> cases = {
      {-8, 1.0L / 3,
       "Invalid PowerOf expression: Base, Power = -8.00000000000000E+0000  3.33333333333333E-0001\n"},
      {10, 5000, "Overflow in PowerOf expression\n"},    // 5000·ln 10 ≈ 11513
      {-10, 5001, "Overflow in PowerOf expression\n"},   // overflow is tested before the sign
      {0.1L, -5000, "Overflow in PowerOf expression\n"},
  };
  for (const auto& c : cases) {
    std::string text;
    EXPECT_EQ(ExitCodeOf([&] { PowerOf(c.base, c.power); }, &text), kExitNumerical);
    EXPECT_EQ(text, c.text);
  }
  // Just inside the limit: 11356/ln 10 ≈ 4931.9.
  EXPECT_GT(PowerOf(10, 4930), 1e4929L);
}

// ---- LnGamma ----

TEST(LnGammaTest, MatchesFactorialsAndHalfIntegers) {
  struct Case {
    double x, expected;
  };
  const double lnSqrtPi = 0.5 * std::log(std::numbers::pi);
  const std::vector<Case> cases = {
      {1, 0},
      {2, 0},
      {5, std::log(24.0)},
      {10, std::log(362880.0)},
      {0.5, lnSqrtPi},
      {1.5, lnSqrtPi - std::log(2.0)},
      {3.5, lnSqrtPi + std::log(15.0 / 8)},
      {0.1, 2.252712651734206},   // ln Γ(0.1), Abramowitz & Stegun table 6.1 (Γ(1.1)/0.1)
      {100, 359.1342053695754},   // ln 99!
  };
  for (const auto& c : cases) {
    // The six-term Lanczos series with its ten-digit coefficients is good to
    // about 2e-10 (2.1e-10 at worst near x = 15).
    EXPECT_NEAR(LnGamma(c.x), c.expected, 3e-10) << "x = " << c.x;
  }
}

TEST(LnGammaTest, NonPositiveArgumentsGivePlusInfinityNotNaN) {
  for (double x : {0.0, -0.5, -1.5, -3.0, -10.25}) {
    const double r = LnGamma(x);
    EXPECT_TRUE(std::isinf(r) && r > 0) << "x = " << x << " gives " << r;
  }
}

// ---- GammaIntegral ----

double PoissonTail(int a, double x) {
  // P(a, x) for integer a: 1 − e^−x Σ_{k<a} x^k/k!.
  double term = 1, sum = 0;
  for (int k = 0; k < a; ++k) {
    sum += term;
    term *= x / (k + 1);
  }
  return 1 - std::exp(-x) * sum;
}

TEST(GammaIntegralTest, MatchesClosedFormsOnBothBranches) {
  struct Case {
    double x, p, expected;
  };
  const std::vector<Case> cases = {
      {0, 2.5, 0},
      {1, 1, 1 - std::exp(-1.0)},  // series: x = 1 is not > 1
      {2, 1, 1 - std::exp(-2.0)},  // continued fraction
      {0.5, 3, PoissonTail(3, 0.5)},
      {2, 3, PoissonTail(3, 2)},    // series: x < p
      {5, 3, PoissonTail(3, 5)},    // continued fraction
      {12, 7, PoissonTail(7, 12)},
      {30, 20, PoissonTail(20, 30)},
      {0.3, 0.5, std::erf(std::sqrt(0.3))},  // P(1/2, x) = erf √x
      {4, 0.5, std::erf(2.0)},
      // Chi-square 95% points (published tables): P(df/2, χ²/2) = 0.95.
      {3.841459 / 2, 0.5, 0.95},
      {18.307038 / 2, 5, 0.95},
      {124.342113 / 2, 50, 0.95},
  };
  for (const auto& c : cases) {
    // AS 32 stops when a term or a change falls to 1e-7, so the result is
    // good to about 1e-7; the table points, given to six decimals, move the
    // probability by far less.
    EXPECT_NEAR(GammaIntegral(c.x, c.p, LnGamma(c.p)), c.expected, 2e-7)
        << "x = " << c.x << ", p = " << c.p;
  }
}

TEST(GammaIntegralTest, InfiniteEndsAreTheLimits) {
  EXPECT_EQ(GammaIntegral(INFINITY, 2, LnGamma(2)), 1.0);
  EXPECT_EQ(GammaIntegral(3, INFINITY, INFINITY), 0.0);
}

TEST(GammaIntegralTest, ArgumentsOutsideTheDomainEndTheRun) {
  struct Case {
    double x, p;
    const char* text;
  };
  const std::vector<Case> cases = {
      {1, 0, "GammaIntegral received p <= 0.\n"},
      {1, -2, "GammaIntegral received p <= 0.\n"},
      {-0.1, 2, "GammaIntegral received x < 0.\n"},
  };
  for (const auto& c : cases) {
    std::string text;
    EXPECT_EQ(ExitCodeOf([&] { GammaIntegral(c.x, c.p, 0); }, &text), kExitNumerical);
    EXPECT_EQ(text, c.text);
  }
}

// ---- BETAI, BETACF ----

TEST(BetaiTest, MatchesClosedFormsAndTables) {
  struct Case {
    double a, b, x, expected;
  };
  const std::vector<Case> cases = {
      {1, 1, 0.3, 0.3},
      {1, 1, 0.8, 0.8},
      {2.5, 1, 0.4, std::pow(0.4, 2.5)},  // I_x(a, 1) = x^a
      {2.5, 1, 0.9, std::pow(0.9, 2.5)},  // through the reflected branch
      {1, 3, 0.2, 1 - std::pow(0.8, 3)},  // I_x(1, b) = 1 − (1 − x)^b
      {2, 2, 0.25, 3 * 0.0625 - 2 * 0.015625},
      {2, 2, 0.7, 3 * 0.49 - 2 * 0.343},
      {3.7, 0.4, 0, 0},
      {3.7, 0.4, 1, 1},
      // Student's t, two-sided 5% points (published tables):
      // P(|T| > t) = I_{ν/(ν+t²)}(ν/2, 1/2) = 0.05.
      {5, 0.5, 10 / (10 + 2.228139 * 2.228139), 0.05},
      {15, 0.5, 30 / (30 + 2.042272 * 2.042272), 0.05},
  };
  for (const auto& c : cases) {
    // BETACF stops at a relative change of 3e-7; the six-decimal table points
    // move the probability by far less.
    EXPECT_NEAR(BETAI(c.a, c.b, c.x), c.expected, 3e-7)
        << "a = " << c.a << ", b = " << c.b << ", x = " << c.x;
  }
}

/// Points standard input at /dev/null for its lifetime.
class StdinFromDevNull {
 public:
  StdinFromDevNull() : saved_(dup(STDIN_FILENO)) {
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, STDIN_FILENO);
    close(null);
  }
  ~StdinFromDevNull() {
    dup2(saved_, STDIN_FILENO);
    close(saved_);
  }

 private:
  int saved_;
};

TEST(BetaiTest, OutsideTheUnitIntervalPausesOnlyOnATerminalAndClamps) {
  StdinFromDevNull notATerminal;
  struct Case {
    double x, expected;
  };
  for (const Case& c : {Case{1.5, 1.0}, Case{-0.2, 0.0}}) {
    double r = -1;
    const std::string text = CapturedStderr([&] { r = BETAI(2, 3, c.x); });
    EXPECT_EQ(text, "pause in routine BETAI\n");
    EXPECT_EQ(r, c.expected) << "x = " << c.x;
  }
}

// With one shape tiny and the other huge the rounding of the leading factor
// carries the formula's value just past an end (-2.6e-10 and 1 + 4e-13 here).
TEST(BetaiTest, StaysAProbabilityAtExtremeShapes) {
  EXPECT_EQ(BETAI(1e6, 1e-10, 0.999999002), 0);
  EXPECT_EQ(BETAI(1e-10, 1e6, 3.38e-8), 1);
}

TEST(BetaiTest, ASuppliedShapeTermGivesTheSameValue) {
  for (double x : {1e-7, 0.3, 0.5, 0.999}) {
    EXPECT_EQ(BETAI(2.5, 7, x, BetaShapeTerm(2.5, 7)), BETAI(2.5, 7, x)) << x;
  }
}

TEST(BetacfTest, NonConvergenceWritesTwoLinesAndReturnsTheLastValue) {
  double r = 0;
  const std::string text = CapturedStderr([&] { r = BETACF(1e8, 1e8, 0.5); });
  EXPECT_EQ(text,
            "Problem in BETACF with a, b, x =  1.00000000000000E+0008  1.00000000000000E+0008 "
            " 5.00000000000000E-0001\n"
            "a or b too big, or itmax too small\n");
  EXPECT_TRUE(std::isfinite(r));
}

// ---- BinomialCoefficient ----

TEST(BinomialCoefficientTest, MatchesPascalsTriangle) {
  struct Case {
    int32_t n, k;
    long double expected;
  };
  const std::vector<Case> cases = {
      {5, 2, 10},  // the k <= n/2 loop
      {5, 4, 5},   // the k > n/2 loop
      {3, 5, 0},   {7, 0, 1},   {0, 0, 1},     {5, -1, 1},          {10, 5, 252},
      {30, 29, 30}, {52, 5, 2598960},
      {60, 30, 118264581564861424.0L},  // exact; 18 digits, just inside the 64-bit significand
  };
  for (const auto& c : cases) {
    // One rounding per step in extended precision.
    EXPECT_NEAR(static_cast<double>(BinomialCoefficient(c.n, c.k)), static_cast<double>(c.expected),
                1e-16 * static_cast<double>(c.expected) * 30)
        << "C(" << c.n << ", " << c.k << ")";
  }
}

// ---- LogisticMap, LogitMap ----

TEST(LogisticMapTest, LogitAndLogisticAreInverse) {
  const double twoLn3 = 2 * std::log(3.0);
  EXPECT_NEAR(LogitMap(0, 1, 0.5, 0.75), twoLn3, 1e-15);
  EXPECT_NEAR(LogisticMap(0, 1, 0.5, twoLn3), 0.75, 1e-15);
  for (double x : {-2.999, -1.0, 0.0, 2.0, 6.5, 6.9999}) {
    const double y = LogitMap(-3, 7, 1.3, x);
    // Close to the ends the logit's slope magnifies rounding: 1e-12 relative to the range.
    EXPECT_NEAR(LogisticMap(-3, 7, 1.3, y), x, 1e-11) << "x = " << x;
  }
  // Any real lands strictly inside the interval.
  for (double y : {-30.0, 0.0, 30.0}) {
    const double x = LogisticMap(2, 4, 0.5, y);
    EXPECT_GT(x, 2);
    EXPECT_LT(x, 4);
  }
}

}  // namespace
}  // namespace quorv
