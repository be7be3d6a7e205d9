#include "families/continuous/studentized_range.h"

#include <gtest/gtest.h>

#include "support/library_test.h"

namespace quorv {
namespace {

class StudentizedRangeTest : public testing::LibraryTest {};

TEST_F(StudentizedRangeTest, IsZeroUpToZero) {
  EXPECT_EQ(StudentizedRangeProbability(0, 10, 4), 0);
  EXPECT_EQ(StudentizedRangeProbability(-3, 10, 4), 0);
}

// The truncation of both integrations leaves the sum short of 1 at large q:
// the level the family scales its CDF by.
TEST_F(StudentizedRangeTest, LevelsOffBelowOne) {
  struct Case {
    double v;
    double r;
    double plateau;  // the algorithm's level, to the digits it is known
  };
  const Case kCases[] = {{5, 3, 0.9997}, {10, 4, 0.9998}};
  for (const Case& c : kCases) {
    double at100 = StudentizedRangeProbability(100, c.v, c.r);
    double at1000 = StudentizedRangeProbability(1000, c.v, c.r);
    EXPECT_NEAR(at1000, c.plateau, 5e-5) << c.v << " " << c.r;
    EXPECT_NEAR(at100, at1000, 1e-6) << c.v << " " << c.r;
  }
}

// Its early exits depend on q, but every term grows with q: the sum never falls.
TEST_F(StudentizedRangeTest, NeverFallsAsTheRangeGrows) {
  for (double v : {1.0, 7.0, 300.0}) {
    double previous = 0;
    for (double q = 0.001; q < 30; q *= 1.01) {
      double p = StudentizedRangeProbability(q, v, 5);
      EXPECT_GE(p, previous) << v << " " << q;
      previous = p;
    }
  }
}

}  // namespace
}  // namespace quorv
