#include "driver/atom_cells.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "driver/generation.h"
#include "language/builder.h"
#include "support/library_test.h"
#include "support/probability_files.h"

namespace duxel {
namespace {

class AtomCellsTest : public quorv::testing::LibraryTest {};

std::unique_ptr<quorv::GenericRV> Build(const std::string& text) {
  auto rv = quorv::DistributionFromText(text);
  EXPECT_TRUE(rv && rv->Initialized) << text;
  return rv;
}

/// The p-value of n draws of `drawn` (from the default seeds) tested against the cells of `tested`.
double FitPOfDraws(quorv::GenericRV& drawn, quorv::GenericRV& tested, int32_t n) {
  AtomCells cells;
  cells.SetUp(tested, n);
  for (int32_t i = 0; i < n; ++i) cells.Add(drawn.Random());
  return FitPValue(cells.ChiSquare(n), cells.DegreesOfFreedom());
}

TEST_F(AtomCellsTest, SupportValuesArePooledUntilEachCellExpectsFive) {
  // Binomial(10,0.3) at 100 values: 0 and 1 expect 2.8 and 12.1, so they form
  // one cell; 6 to 10 expect 4.7 together, too few, and join the cell of 5.
  // scipy.stats.binom(10, 0.3): cdf(1), pmf(2), pmf(3), pmf(4), sf(4).
  const double expected[] = {0.14930834589999992, 0.2334744405000001, 0.26682793199999977, 0.2001209489999999,
                             0.15026833259999992};
  auto binomial = Build("Binomial(10,0.3)");
  AtomCells cells;
  cells.SetUp(*binomial, 100);
  ASSERT_EQ(cells.Cells(), 5u);
  EXPECT_EQ(cells.DegreesOfFreedom(), 4);
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(cells.CellProbability(i), expected[i], 1e-12) << i;
  // A value's cell: the last cell takes the whole upper tail.
  const std::pair<double, size_t> placed[] = {{0, 0}, {1, 0}, {2, 1}, {4, 3}, {5, 4}, {10, 4}, {11, 4}};
  for (const auto& [value, cell] : placed) {
    AtomCells one = cells;
    one.Add(value);
    EXPECT_EQ(one.CellCount(cell), 1) << value;
  }
}

TEST_F(AtomCellsTest, MixedMarginalHasItsAtomsAndEqualBinsOverItsContinuousPart) {
  // Half the mass at 0.5, half uniform on [0, 1]: 1000 values give the atom's
  // cell and 100 bins of 0.005 each over the uniform part. The atom's cell is
  // a window of 1e-6 of the span on either side, and the bin it lies in gives
  // it what the uniform part has there.
  auto mixture = Build("Mixture(0.5,Constant(0.5),Uniform(0,1))");
  AtomCells cells;
  cells.SetUp(*mixture, 1000);
  ASSERT_EQ(cells.Cells(), 101u);
  double atom = 0;
  for (size_t i = 0; i < cells.Cells(); ++i) {
    const double p = cells.CellProbability(i);
    if (p > 0.1) {
      atom = p;
    } else {
      EXPECT_NEAR(p, 0.005, 1.1e-6) << i;
    }
  }
  EXPECT_NEAR(atom, 0.5 + 0.5 * 2e-6, 1e-12);
  AtomCells one = cells;
  one.Add(0.5);
  size_t hit = 0;
  for (size_t i = 0; i < one.Cells(); ++i) hit += one.CellCount(i) == 1 && one.CellProbability(i) > 0.1;
  EXPECT_EQ(hit, 1u);
}

TEST_F(AtomCellsTest, CorrectSamplesFitAndAWrongMarginalIsRejected) {
  quorv::testing::ScratchFile bins(quorv::testing::BinsFileText(0, 100, {0.05, 0.15, 0.3, 0.3, 0.15, 0.05}));
  quorv::testing::ScratchFile vals(
      quorv::testing::ValsFileText({{2, 1 / 36.0}, {3, 2 / 36.0}, {4, 3 / 36.0}, {5, 4 / 36.0}, {6, 5 / 36.0},
                                    {7, 6 / 36.0}, {8, 5 / 36.0}, {9, 4 / 36.0}, {10, 3 / 36.0}, {11, 2 / 36.0},
                                    {12, 1 / 36.0}}));
  const std::string specifications[] = {
      "Poisson(3)",
      "Binomial(10,0.3)",
      "Binomial(100,0.3)",
      "Bins(" + bins.Name() + ")",
      "Vals(" + vals.Name() + ")",
      "Constant(2)",
      "YNdPrime(20,0.6915,20,0.3085,0.5)",
      "ZfromP(20,0.5,0)",
      "Mixture(0.5,Constant(0.5),Uniform(0,1))",
      "Mixture(0.3,Poisson(2),0.7,Normal(0,1))",
  };
  for (const std::string& text : specifications) {
    for (int32_t n : {500, 100000}) {
      quorv::ResetQuorvForTests();
      auto rv = Build(text);
      EXPECT_GT(FitPOfDraws(*rv, *rv, n), 0.01) << text << " at " << n;
    }
  }
  quorv::ResetQuorvForTests();
  auto drawn = Build("Poisson(3)");
  auto tested = Build("Poisson(3.3)");
  EXPECT_LT(FitPOfDraws(*drawn, *tested, 100000), 1e-6);
}

}  // namespace
}  // namespace duxel
