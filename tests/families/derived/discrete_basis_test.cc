// The derived families over discrete bases: probabilities pass through the
// maps unstretched, mapped points find their basis value, decreasing maps keep
// the value's own probability, and truncation and mixing work on the values.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "families/derived/built_quietly.h"
#include "language/builder.h"
#include "support/library_test.h"
#include "support/probability_files.h"

namespace quorv::testing {
namespace {

class DiscreteBasisTest : public LibraryTest {};

std::unique_ptr<GenericRV> Built(const std::string& text) {
  std::unique_ptr<GenericRV> rv = BuiltQuietly(text);
  EXPECT_TRUE(rv && rv->Initialized) << text;
  return rv;
}

// The literal B.PDF((y - d)/m)/|m| halves each probability (0.123 at 11) and
// ExpTrans's B.PDF(ln y)/y leaves probabilities that sum to 0.53, so its
// Mean ends the run; the probabilities pass through unchanged.
TEST_F(DiscreteBasisTest, ProbabilitiesPassThroughUnstretched) {
  auto linear = Built("LinearTrans(Binomial(10,0.5),2,1)");
  EXPECT_EQ(linear->Continuous, kDiscrete);
  EXPECT_EQ(linear->NValues, 11);
  EXPECT_DOUBLE_EQ(static_cast<double>(linear->PDF(11)), 0.24609375);  // scipy binom(10,0.5).pmf(5)
  EXPECT_EQ(linear->PDF(12), 0);  // between two values
  EXPECT_DOUBLE_EQ(linear->Mean(), 11);
  EXPECT_DOUBLE_EQ(linear->Variance(), 10);

  auto exp = Built("ExpTrans(Poisson(2))");
  long double total = 0;
  for (int32_t i = 1; i <= exp->NValues; ++i) total += exp->PDF(exp->IthValue(i));
  // Poisson(2) kept on 0 .. 15: poisson(2).pmf(range(16)).sum() = 0.99999999952.
  EXPECT_NEAR(static_cast<double>(total), 0.9999999995200317, 1e-12);
  std::unique_ptr<GenericRV>& rv = exp;
  double mean = 0;
  ASSERT_EQ(ExitCodeOf([&] { mean = rv->Mean(); }), -1);
  EXPECT_NEAR(mean, 31.074495534500784, 1e-9);  // sum of e^k poisson(2).pmf(k), k = 0 .. 15
}

TEST_F(DiscreteBasisTest, AMappedPointFindsItsBasisValue) {
  // (0.6 - 0.5)/0.1 is 0.9999999999999998: the value 1 all the same.
  auto rv = Built("LinearTrans(Binomial(10,0.5),0.1,0.5)");
  EXPECT_DOUBLE_EQ(static_cast<double>(rv->PDF(0.6)), 0.009765625);  // binom(10,0.5).pmf(1)
  EXPECT_TRUE(rv->LegalValue(0.6));
  EXPECT_FALSE(rv->LegalValue(0.65));
  EXPECT_NEAR(rv->NearestLegal(0.63), 0.6, 1e-15);
  EXPECT_DOUBLE_EQ(rv->CDF(0.6), 11.0 / 1024);
}

// 1 - B.CDF(x) leaves out P(X = x) for a decreasing map; it belongs to the CDF.
TEST_F(DiscreteBasisTest, ADecreasingMapKeepsTheValuesOwnProbability) {
  auto rv = Built("LinearTrans(Binomial(10,0.5),-1,0)");
  EXPECT_DOUBLE_EQ(rv->CDF(-5), 0.623046875);  // P(X >= 5), binom(10,0.5).sf(4)
  EXPECT_DOUBLE_EQ(rv->CDF(0), 1);
  EXPECT_DOUBLE_EQ(rv->CDF(-10), 1.0 / 1024);
  // The values still increase, walked from the basis's top.
  for (int32_t i = 1; i <= rv->NValues; ++i) EXPECT_DOUBLE_EQ(rv->IthValue(i), i - 11.0);
  EXPECT_EQ(rv->InverseCDF(0.5), -5);
  EXPECT_EQ(rv->InverseCDF(0.623046875), -5);  // exactly reached: the value itself
  EXPECT_EQ(rv->InverseCDF(0.6231), -4);

  auto inverse = Built("InverseTrans(LinearTrans(Binomial(10,0.5),1,1))");
  EXPECT_EQ(inverse->NValues, 11);
  EXPECT_DOUBLE_EQ(inverse->IthValue(1), 1.0 / 11);
  EXPECT_DOUBLE_EQ(inverse->IthValue(11), 1);
  EXPECT_DOUBLE_EQ(inverse->CDF(1.0 / 6), 0.623046875);  // P(X + 1 >= 6)
}

// A basis value of 0 with no probability has no inverse: the values skip it,
// on either side of 0.
TEST_F(DiscreteBasisTest, InverseTransSkipsAValueZeroWithoutProbability) {
  ScratchFile file(ValsFileText({{0, 0}, {1, 0.5}, {2, 0.5}}));
  auto above = Built("InverseTrans(Vals(" + file.Name() + "))");
  EXPECT_EQ(above->NValues, 2);
  EXPECT_EQ(above->Min, 0.5);
  EXPECT_EQ(above->Max, 1);
  EXPECT_EQ(above->IthValue(1), 0.5);
  EXPECT_EQ(above->IthValue(2), 1);
  EXPECT_EQ(above->InverseCDF(0.25), 0.5);
  EXPECT_DOUBLE_EQ(above->Mean(), 0.75);
  auto below = Built("InverseTrans(LinearTrans(Vals(" + file.Name() + "),-1,0))");
  EXPECT_EQ(below->NValues, 2);
  EXPECT_EQ(below->Min, -1);
  EXPECT_EQ(below->Max, -0.5);
  EXPECT_EQ(below->IthValue(2), -0.5);
}

TEST_F(DiscreteBasisTest, TruncationKeepsTheClosedIntervalOfValues) {
  auto rv = Built("Truncated(Binomial(10,0.5),2,5)");
  EXPECT_EQ(rv->NValues, 4);
  EXPECT_EQ(rv->IthValue(1), 2);
  EXPECT_EQ(rv->IthValue(4), 5);
  // binom(10,0.5).pmf(2) / pmf(2..5).sum(), and the conditional mean.
  EXPECT_NEAR(static_cast<double>(rv->PDF(2)), 0.07177033492822973, 1e-15);
  EXPECT_NEAR(static_cast<double>(rv->PDF(5)), 252 / 627.0, 1e-15);
  EXPECT_NEAR(rv->CDF(2), 0.07177033492822973, 1e-15);
  EXPECT_NEAR(rv->Mean(), 4.0669856459330145, 1e-12);
  EXPECT_EQ(rv->InverseCDF(0), 2);
  EXPECT_EQ(rv->InverseCDF(1), 5);
  for (int i = 0; i < 200; ++i) {
    double x = rv->Random();
    ASSERT_TRUE(x == 2 || x == 3 || x == 4 || x == 5) << x;
  }
  // Bounds between two values move to the values inside.
  auto inner = Built("Truncated(Binomial(10,0.5),1.5,5.5)");
  EXPECT_EQ(inner->Min, 2);
  EXPECT_EQ(inner->Max, 5);
  std::string text = CapturedStderr([] { DistributionFromText("Truncated(Binomial(10,0.5),2.2,2.8)"); });
  EXPECT_NE(text.find("Tried to initialize truncated distrib. with no probability between Min and Max."),
            std::string::npos);
}

TEST_F(DiscreteBasisTest, ADiscreteMixtureHasTheUnionOfItsComponentsValues) {
  auto rv = Built("Mixture(0.5,Poisson(2),0.5,Binomial(10,0.5))");
  EXPECT_EQ(rv->Continuous, kDiscrete);
  for (int32_t i = 2; i <= rv->NValues; ++i) EXPECT_LT(rv->IthValue(i - 1), rv->IthValue(i));
  // 0.5 poisson(2).cdf(k) + 0.5 binom(10,0.5).cdf(k) for k = 0, 3.
  EXPECT_NEAR(rv->CDF(0), 0.06815592, 1e-8);
  EXPECT_NEAR(rv->CDF(3), 0.51449923, 1e-8);
  // The quantile searches the values on the mixture's CDF (a PDF walk would
  // count each value's probability twice).
  EXPECT_EQ(rv->InverseCDF(0.5), 3);
  EXPECT_EQ(rv->InverseCDF(0.06), 0);
  EXPECT_DOUBLE_EQ(rv->Mean(), 0.5 * 2 + 0.5 * 5);
  // A Constant holds its value as a 6-byte real: 0.3 is 0.3 within 1e-12, one value.
  auto merged = Built("Mixture(0.5,Constant(0.3),0.5,LinearTrans(Binomial(1,0.5),0.1,0.2))");
  EXPECT_EQ(merged->NValues, 2);
  EXPECT_NEAR(static_cast<double>(merged->PDF(0.3)), 0.75, 1e-15);
  EXPECT_NEAR(merged->CDF(0.3), 1, 1e-15);
}

TEST_F(DiscreteBasisTest, NestedDiscreteCompositesWorkThrough) {
  auto rv = Built("Truncated(Mixture(0.5,Poisson(2),0.5,Constant(2.5)),1,3)");
  EXPECT_EQ(rv->NValues, 4);  // 1, 2, 2.5, 3
  EXPECT_EQ(rv->IthValue(3), 2.5);
  EXPECT_EQ(rv->InverseCDF(0.5), 2.5);
  auto back = Built("LnTrans(ExpTrans(Binomial(10,0.5)))");
  for (int32_t i = 1; i <= back->NValues; ++i) EXPECT_NEAR(back->IthValue(i), i - 1, 1e-14);
}

}  // namespace
}  // namespace quorv::testing
