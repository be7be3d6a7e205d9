#include "numeric/romberg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "support/library_test.h"
#include "platform/exit_codes.h"

namespace quorv {
namespace {

using testing::ExitCodeOf;

constexpr double kSystemTolerance = 1e-7;  // what every caller passes

/// An integrand from a lambda that counts its evaluations.
struct CountingFunc : FuncObj {
  explicit CountingFunc(std::function<double(double)> f) : f(std::move(f)) {}
  double Eval(double x) override {
    ++evaluations;
    return f(x);
  }
  std::function<double(double)> f;
  int evaluations = 0;
};

constexpr int kLevelFiveEvaluations = 17;         // 2 + 1 + 2 + 4 + 8
constexpr int kAllLevelsEvaluations = (1 << 19) + 1;

struct ConvergingCase {
  const char* name;
  std::function<double(double)> f;
  double a, b;
  double exact;
  double tolerance;
  int evaluations;  // 17: converged at the earliest level
};

TEST(RombergTest, ConvergesOnSmoothIntegrands) {
  const std::vector<ConvergingCase> cases = {
      // Trapezoid data of a quadratic extrapolates exactly: only rounding is left.
      {"x squared", [](double x) { return x * x; }, 0, 1, 1.0 / 3, 1e-12, kLevelFiveEvaluations},
      {"zero", [](double) { return 0.0; }, -2, 3, 0, 0, kLevelFiveEvaluations},
      {"zero width", [](double x) { return x; }, 1.5, 1.5, 0, 0, kLevelFiveEvaluations},
      // Smooth non-polynomials: the last extrapolation correction is within
      // 1e-7·|I|, and for smooth data the error is below that correction.
      {"exp", [](double x) { return std::exp(x); }, 0, 1, std::numbers::e - 1, 2e-7, -1},
      {"sin over a half period", [](double x) { return std::sin(x); }, 0, std::numbers::pi, 2,
       2e-7, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CountingFunc func(c.f);
    long double result = -1;
    EXPECT_TRUE(Romberg(c.a, c.b, kSystemTolerance, kSystemTolerance, result, func));
    EXPECT_NEAR(static_cast<double>(result), c.exact, c.tolerance);
    if (c.evaluations > 0) {
      EXPECT_EQ(func.evaluations, c.evaluations);
    }
  }
}

TEST(RombergTest, JumpDoesNotConvergeButGivesAnEstimate) {
  // A unit step at 1/π: the trapezoid error stays of the order of the step
  // width, so extrapolation cannot reach 1e-12 in 20 levels.
  const double jump = 1 / std::numbers::pi;
  CountingFunc func([jump](double x) { return x < jump ? 0.0 : 1.0; });
  long double result = -1;
  EXPECT_FALSE(Romberg(0, 1, 1e-12, 1e-12, result, func));
  EXPECT_EQ(func.evaluations, kAllLevelsEvaluations);
  // 2^19 intervals: the estimate is within a few step widths of 1 − 1/π.
  EXPECT_NEAR(static_cast<double>(result), 1 - jump, 1e-5);
}

TEST(RombergTest, NestedIntegrationsAreIndependent) {
  // ∫₀¹ ∫₀¹ (x + y) dy dx = 1: the inner call must not disturb the outer's
  // point counter.
  struct Inner : FuncObj {
    double x = 0;
    double Eval(double y) override { return x + y; }
  };
  struct Outer : FuncObj {
    double Eval(double x) override {
      Inner inner;
      inner.x = x;
      long double r = 0;
      Romberg(0, 1, kSystemTolerance, kSystemTolerance, r, inner);
      return static_cast<double>(r);
    }
  };
  Outer outer;
  long double result = 0;
  EXPECT_TRUE(Romberg(0, 1, kSystemTolerance, kSystemTolerance, result, outer));
  EXPECT_NEAR(static_cast<double>(result), 1.0, 1e-12);
}

TEST(PolIntTest, InterpolatesAPolynomialExactly) {
  // Through four points of p(x) = x³ − 2x + 1 the cubic is p itself.
  auto p = [](double x) { return x * x * x - 2 * x + 1; };
  const std::vector<double> xa = {-1, 0.5, 2, 3};
  std::vector<double> ya;
  for (double x : xa) ya.push_back(p(x));
  for (double x : {0.0, 1.25, -2.0, 2.9}) {
    long double y = 0;
    double dy = -1;
    PolInt(xa, ya, x, y, dy);
    EXPECT_NEAR(static_cast<double>(y), p(x), 1e-12) << "x = " << x;
  }
}

TEST(PolIntTest, CorrectionIsTheLastStepOfTheTableauPath) {
  // Through three points of a quadratic (f'' = 2) the path starts at the point
  // nearest X, widens to a line through points a and b, then to the whole
  // parabola; DY is the last step, f(X) − line(X) = (X − a)(X − b).
  auto f = [](double x) { return 1 + x + x * x; };
  const std::vector<double> xa = {1, 0.25, 0.0625};  // Romberg-like steps shrinking toward 0
  std::vector<double> ya;
  for (double x : xa) ya.push_back(f(x));
  struct Case {
    double x, a, b;
  };
  const Case cases[] = {
      {0, 0.25, 0.0625},  // start at the last point: the line takes the one before it
      {1.1, 1, 0.25},     // start at the first point: the line takes the one after it
      {0.3, 1, 0.25},     // start in the middle: the line reaches back to the first
  };
  for (const Case& c : cases) {
    long double y = 0;
    double dy = -1;
    PolInt(xa, ya, c.x, y, dy);
    EXPECT_NEAR(static_cast<double>(y), f(c.x), 1e-14) << c.x;
    EXPECT_NEAR(dy, (c.x - c.a) * (c.x - c.b), 1e-14) << c.x;
  }
}

TEST(PolIntTest, SinglePointGivesItsValueAndNoCorrection) {
  const std::vector<double> xa = {0.25};
  const std::vector<double> ya = {7.5};
  long double y = 0;
  double dy = 99;
  PolInt(xa, ya, 3.0, y, dy);
  EXPECT_EQ(y, 7.5L);
  EXPECT_EQ(dy, 0.0);
}

TEST(PolIntTest, EqualAbscissaeHalt) {
  const std::vector<double> xa = {0, 1, 1};
  const std::vector<double> ya = {0, 1, 2};
  std::string text;
  EXPECT_EQ(ExitCodeOf(
                [&] {
                  long double y = 0;
                  double dy = 0;
                  PolInt(xa, ya, 0.5, y, dy);
                },
                &text),
            kExitNumerical);
  EXPECT_EQ(text, "Halting in UFuncObj because: \n  Divided by zero in PolInt.\n");
}

TEST(TrapzdTest, RefinementBeforeTheFirstLevelHalts) {
  CountingFunc func([](double x) { return x; });
  std::string text;
  EXPECT_EQ(ExitCodeOf(
                [&] {
                  double s = 0;
                  int32_t points = 0;
                  Trapzd(0, 1, s, 2, points, func);
                },
                &text),
            kExitNumerical);
  EXPECT_EQ(text, "Halting in UFuncObj because: \n  Divided by zero in Trapzd.\n");
  EXPECT_EQ(func.evaluations, 0);
}

}  // namespace
}  // namespace quorv
