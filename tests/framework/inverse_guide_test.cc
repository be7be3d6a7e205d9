// The guide table of the exact inverse on brackets near the ends of the
// double range: it is built, or refused, without leaving the range.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/inverse_guide.h"

namespace quorv {
namespace {

/// A bracket, the operation tabulated over it and whether a guide is built.
struct GuideCase {
  const char* label;
  double lo;
  double hi;
  InverseGuide::Operation operation;
  bool built;
};

TEST(InverseGuideTest, WideBracketsGetAFiniteGuideOrNone) {
  // 64 times the width of [0, 2.4e307] overflowed, and the first cell's
  // refinement then halved an infinite cell without end (a stack overflow).
  const double top = 2.4e307;
  const std::vector<GuideCase> cases = {
      {"a gamma-like CDF over [0, 2.4e307]", 0, top, [&](double x) { return -std::expm1(-x / (top / 20)); }, true},
      {"a step at the middle of [-1.7e308, 0]", -1.7e308, 0, [](double x) { return x < -8.5e307 ? 0.0 : 1.0; },
       true},
      {"a step beside 1.7e308", 1e308, 1.7e308, [](double x) { return x < 1.65e308 ? 0.0 : 1.0; }, true},
      {"a width of 3.4e308, no double", -1.7e308, 1.7e308, [](double x) { return x > 0 ? 1.0 : 0.0; }, false},
  };
  for (const GuideCase& c : cases) {
    SCOPED_TRACE(c.label);
    InverseGuide guide;
    // The finest width of the exact inverse: 64 bisection tolerances of the bracket.
    ASSERT_EQ(guide.Build(c.operation, c.lo, c.hi, (c.hi - c.lo) * 64e-7, true), c.built);
    if (!c.built) continue;
    for (double target : {1e-8, 0.25, 0.5, 0.999}) {
      const double guess = guide.Guess(target);
      EXPECT_TRUE(std::isfinite(guess) && guess >= c.lo && guess <= c.hi) << target << ": " << guess;
    }
  }
}

TEST(InverseGuideTest, RefinementStopsWhereTheDoublesCannotBeHalved) {
  // A jump between two adjacent doubles: the cell around it can never meet
  // the split test, and a finest width of 0 does not stop the halving.
  const double jump = 1.0 + 0x1p-52;
  InverseGuide guide;
  ASSERT_TRUE(guide.Build([&](double x) { return x < jump ? 0.0 : 1.0; }, 0, 2, 0, true));
  EXPECT_LE(guide.Guess(0.5), 2);
}

}  // namespace
}  // namespace quorv
