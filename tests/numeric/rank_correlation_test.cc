// Mid-ranks and the rank correlations against scipy, ties included.
#include "numeric/rank_correlation.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorv {
namespace {

TEST(RankCorrelationTest, MidRanksShareTheMiddleOfTheirTies) {
  const std::vector<double> values = {5, 1, 5, 3, 5};
  EXPECT_EQ(MidRanks(values), (std::vector<double>{4, 1, 4, 2, 4}));
}

TEST(RankCorrelationTest, SpearmanAndKendallAgreeWithScipy) {
  struct Case {
    std::vector<double> x, y;
    double kendall, spearman;  // scipy.stats.kendalltau(x, y).statistic, scipy.stats.spearmanr(x, y).statistic
  };
  const Case cases[] = {
      {{1, 2, 2, 3, 5, 4, 7, 7, 7, 0}, {2, 1, 3, 3, 6, 5, 4, 8, 8, 1}, 0.7952384429746019, 0.8882158910624164},
      {{0.3, 1.7, -0.2, 2.5, 0.9, 1.1}, {0.1, 2.0, 0.4, 1.9, 0.2, 1.5}, 0.6, 0.7714285714285715},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(KendallOf(c.x, c.y), c.kendall, 1e-15);
    EXPECT_NEAR(SpearmanOf(c.x, c.y), c.spearman, 1e-15);
  }
  // A sample of one value has no rank correlation.
  const std::vector<double> same = {2, 2, 2}, other = {1, 2, 3};
  EXPECT_EQ(KendallOf(same, other), 0);
  EXPECT_EQ(SpearmanOf(same, other), 0);
}

}  // namespace
}  // namespace quorv
