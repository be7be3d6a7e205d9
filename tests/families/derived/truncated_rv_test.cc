// Truncated and TruncatedP: reference values, the closed-interval density,
// the refusals and the draws.
#include "families/derived/truncated_rv.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/normal_rv.h"
#include "families/derived/built_quietly.h"
#include "language/builder.h"
#include "support/library_test.h"
#include "support/parameter_protocol.h"

namespace quorv::testing {
namespace {

class TruncatedTest : public LibraryTest {};

TEST_F(TruncatedTest, ExponentialCutToAnIntervalIsTruncexpon) {
  auto rv = BuiltQuietly("Truncated(Exponential(1),1,3)");
  ASSERT_TRUE(rv->Initialized);
  EXPECT_EQ(rv->Name, "Truncated(Exponential(1),1,3)");
  // scipy truncexpon(b=2, loc=1): cdf(2), pdf(2), ppf(0.5), mean(), var().
  EXPECT_NEAR(rv->CDF(2), 0.7310585786300049, 1e-12);
  EXPECT_NEAR(static_cast<double>(rv->PDF(2)), 0.42545906411966083, 1e-12);
  EXPECT_NEAR(rv->InverseCDF(0.5), 1.5662191695169727, 1e-12);
  EXPECT_NEAR(rv->Mean(), 1.6869647145006688, 1e-7);
  EXPECT_NEAR(rv->Variance(), 0.2759383390336896, 1e-7);
}

// With a density of 0 at both ends Romberg's first estimates agree too soon
// and CenMoment(2) comes out 1e-5 off; B.PDF/D on the closed interval gives
// truncnorm(-1,1).var().
TEST_F(TruncatedTest, DensityHoldsAtBothEndsSoItsMomentsConverge) {
  auto rv = BuiltQuietly("Truncated(Normal(0,1),-1,1)");
  EXPECT_GT(rv->PDF(-1), 0);
  EXPECT_GT(rv->PDF(1), 0);
  EXPECT_NEAR(rv->CenMoment(2), 0.291125094772793, 1e-7);
}

TEST_F(TruncatedTest, BoundsBeyondTheBasisAreClipped) {
  NormalRV basis;
  basis.Init(0, 1);
  auto rv = BuiltQuietly("Truncated(Normal(0,1),0,1000)");
  EXPECT_EQ(rv->Max, basis.Max);
  EXPECT_EQ(rv->Name, "Truncated(Normal(0,1),0,5.612)");
  EXPECT_EQ(rv->CDF(0), 0);
  EXPECT_NEAR(rv->CDF(1), 2 * (basis.CDF(1) - 0.5), 1e-9);
}

TEST_F(TruncatedTest, TruncatedPCutsAtTheBasisQuantiles) {
  NormalRV basis;
  basis.Init(0, 1);
  auto rv = BuiltQuietly("TruncatedP(Normal(0,1),0.5,0.975)");
  auto& truncated = dynamic_cast<TruncatedRV&>(*rv);
  EXPECT_EQ(truncated.TMin, 0);
  EXPECT_EQ(truncated.TMax, basis.InverseCDF(0.975));
  EXPECT_EQ(rv->Name.rfind("Truncated(Normal(0,1),0,", 0), 0u) << rv->Name;
}

TEST_F(TruncatedTest, RefusesBoundsWithoutProbabilityBetween) {
  struct Case {
    const char* spec;
    const char* message;
  };
  const Case cases[] = {
      {"Truncated(Normal(0,1),1,-1)", "Tried to initialize truncated distrib. with Min >= Max."},
      {"Truncated(Uniform(0,1),2,3)", "Tried to initialize truncated distrib. with Min >= Max."},  // both above Max
      {"Truncated(Mixture(0.5,Uniform(0,1),0.5,Uniform(2,3)),1.2,1.8)",
       "Tried to initialize truncated distrib. with no probability between Min and Max."},
      {"Truncated(Normal(0,-1),0,1)", "Tried to initialize truncated distrib. before its untruncated basis."},
      // The basis of TruncatedP is asked for its quantiles only once it is initialised.
      {"TruncatedP(Normal(0,-1),0.1,0.9)", "Tried to initialize truncated distrib. before its untruncated basis."},
  };
  for (const Case& c : cases) {
    std::unique_ptr<GenericRV> rv;
    std::string text = CapturedStderr([&] { rv = DistributionFromText(c.spec); });
    ASSERT_TRUE(rv) << c.spec;
    EXPECT_FALSE(rv->Initialized) << c.spec;
    EXPECT_EQ(rv->Name, "UNKNOWN") << c.spec;
    EXPECT_NE(text.find(c.message), std::string::npos) << c.spec << " wrote: " << text;
    EXPECT_NE(dynamic_cast<TruncatedRV&>(*rv).Basis, nullptr) << c.spec;
  }
  std::string text = CapturedStderr([] { EXPECT_EQ(DistributionFromText("TruncatedP(Normal(0,1),-0.1,0.9)"), nullptr); });
  EXPECT_NE(text.find("Probabilities of TruncatedP must lie between 0 and 1."), std::string::npos);
  text = CapturedStderr([] { EXPECT_EQ(DistributionFromText("Truncated(Normal(0,1),a,1)"), nullptr); });
  EXPECT_NE(text.find("Nonnumeric parameters are not allowed!"), std::string::npos);
}

TEST_F(TruncatedTest, ARefusedReInitKeepsTheEarlierState) {
  auto rv = BuiltQuietly("Truncated(Exponential(1),1,3)");
  auto& truncated = dynamic_cast<TruncatedRV&>(*rv);
  CapturedStderr([&] { EXPECT_FALSE(truncated.Init(3, 1)); });
  EXPECT_TRUE(truncated.Initialized);
  EXPECT_EQ(truncated.TMin, 1);
  EXPECT_EQ(truncated.TMax, 3);
  EXPECT_EQ(truncated.Name, "Truncated(Exponential(1),1,3)");
}

// A deep tail holds 3e-7 of the normal: rejection would need millions of
// basis draws for each value; inversion draws it at once, inside the bounds.
TEST_F(TruncatedTest, ATinyProbabilityIsDrawnByInversion) {
  auto rv = BuiltQuietly("Truncated(Normal(0,1),5,5.5)");
  ASSERT_TRUE(rv->Initialized);
  for (int i = 0; i < 1000; ++i) {
    double x = rv->Random();
    ASSERT_GE(x, 5);
    ASSERT_LE(x, 5.5);
  }
  EXPECT_EQ(rv->InverseCDF(0), 5);
  EXPECT_EQ(rv->InverseCDF(1), 5.5);
}


// A refused set keeps the truncation as it was; the basis's set clears LastWarning first.
TEST_F(TruncatedTest, ARefusedSetKeepsTheObject) {
  const ParameterProtocolCase kCases[] = {
      {"Truncated(Normal(0,1),-1,1)", {0, 1, 1, -1}},
  };
  for (const auto& c : kCases) ExpectParameterProtocol(c);
}

}  // namespace
}  // namespace quorv::testing
