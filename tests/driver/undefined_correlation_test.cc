/*
 * Checks how a marginal's variance is classed as finite, infinite or undefined, and how that class
 * becomes the reason a Pearson correlation cannot be given. TakeMarginalMoments produces the class
 * from a distribution, and UndefinedCorrelationReason reads it from Marginals, with an empty
 * string meaning no objection.
 */
#include "driver/undefined_correlation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "framework/messages.h"
#include "framework/uniform_rv.h"
#include "language/builder.h"
#include "support/library_test.h"

namespace duxel {
namespace {

class UndefinedCorrelationTest : public quorv::testing::LibraryTest {};

/// A family whose variance cannot be formed: it warns at level 5 and gives a
/// NaN, which SD turns into a finite 0.
class NoVarianceRV : public quorv::UniformRV {
 public:
  double Variance() override {
    quorv::Warn(quorv::WarningLevel::kUndefinedMeasure, "NoVariance variance undefined.");
    return std::numeric_limits<double>::quiet_NaN();
  }
};

TEST_F(UndefinedCorrelationTest, VarianceKindOfEachMarginal) {
  struct Case {
    const char* spec;
    VarianceKind expected;
  };
  // t(2) and t(3) straddle the boundary, since a t variance exists only above 2 degrees of
  // freedom. The LinearTrans row shows that rescaling a Cauchy keeps its variance infinite.
  const Case cases[] = {
      {"Normal(0,1)", VarianceKind::Finite},
      {"Poisson(3)", VarianceKind::Finite},
      {"Cauchy(0,1)", VarianceKind::Infinite},
      {"t(2)", VarianceKind::Infinite},
      {"t(3)", VarianceKind::Finite},
      {"StudRng(1,3)", VarianceKind::Infinite},
      {"LinearTrans(Cauchy(0,1),2,1)", VarianceKind::Infinite},
  };
  for (const Case& c : cases) {
    std::unique_ptr<quorv::GenericRV> rv = quorv::DistributionFromText(c.spec);
    ASSERT_TRUE(rv && rv->Initialized) << c.spec;
    EXPECT_EQ(TakeMarginalMoments(*rv).Variance, c.expected) << c.spec;
  }
}

TEST_F(UndefinedCorrelationTest, AWarnedVarianceIsUndefinedEvenWhenSigmaIsFinite) {
  NoVarianceRV rv;
  rv.Init(0, 1);
  const MarginalMoments moments = TakeMarginalMoments(rv);
  // Sigma is finite here, so it cannot reveal the problem; the class has to come from the variance
  // itself.
  EXPECT_TRUE(std::isfinite(moments.Sigma));
  EXPECT_EQ(moments.Variance, VarianceKind::Undefined);
  Marginals m;
  m.X = std::make_unique<quorv::UniformRV>();
  m.Y = std::make_unique<NoVarianceRV>();
  m.Y->Name = "NoVariance(0,1)";
  // Only Y is given a class; X keeps its default, which must yield no reason.
  m.YVariance = moments.Variance;
  EXPECT_EQ(UndefinedCorrelationReason(m, 'X'), "");
  EXPECT_EQ(UndefinedCorrelationReason(m, 'Y'),
            "The Y distribution NoVariance(0,1) has no defined variance, so its Pearson correlation is undefined.");
}

}  // namespace
}  // namespace duxel
