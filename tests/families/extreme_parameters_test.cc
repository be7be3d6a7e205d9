// Families at the ends of the double range: what each refuses at Init and
// why, and that what it accepts has the right moments and quantiles although
// their squares overflow or underflow.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "language/builder.h"
#include "support/library_test.h"

namespace quorv {
namespace {

using testing::CapturedStderr;

class ExtremeParametersTest : public testing::LibraryTest {};

/// A specification refused at Init with a level-3 warning (its text checked).
struct RefusalCase {
  std::string text;
  std::string reason;  // the part of the level-3 message that names the limit
};

TEST_F(ExtremeParametersTest, RefusedAtInitWithTheLimitNamed) {
  const std::string gammaMass = "over 1e-6 of its mass below 1e-8, where its support starts";
  const std::string kWidthBeyond = "whose range from Min to Max exceeds the largest double (1.8E308)";
  const std::vector<RefusalCase> cases = {
      // Ranges and deviations too small to scale a quantile, or too small
      // beside their location to resolve one.
      {"Uniform(1,1.000000000000001)", "Max - Min below 1e-12 * max(|Min|, |Max|) or 2.2e-308"},
      {"Uniform(0,4.9e-324)", "Max - Min below 1e-12 * max(|Min|, |Max|) or 2.2e-308"},
      {"Uniform(-1e300,-0.9999999999999e300)", "Max - Min below 1e-12 * max(|Min|, |Max|)"},
      {"Normal(0,1e-320)", "Sigma below 1e-12 * |Mu| or 2.2e-308"},
      {"Normal(1e10,1e-3)", "Sigma below 1e-12 * |Mu| or 2.2e-308"},
      // Tails or draws past the largest double (normal deviates reach 13.3,
      // exponential ones 43.7): at 2e307 the support's ends are still finite.
      {"Normal(0,1e308)", "|Mu| + 13.3 Sigma beyond the largest double"},
      {"Normal(0,2e307)", "|Mu| + 13.3 Sigma beyond the largest double"},
      {"Normal(1.7e308,1e307)", "|Mu| + 13.3 Sigma beyond the largest double"},
      {"Exponential(4.9e-324)", "largest draw, 43.67 / Rate, above 1.8e308"},
      {"Exponential(2.4e-307)", "largest draw, 43.67 / Rate, above 1.8e308"},
      {"Gamma(2,4.8e-307)", "largest draw, 43.67 N / Rate, above 1.8e308"},
      {"RNGamma(0.5,3e-307)", "largest draw, 87.34 max(N, 1) / Rate, above 1.8e308"},
      // Mass below the support's start at 1e-8: shapes near 0, rates far above
      // 1. Gamma(1,184) and RNGamma(0.039,1) are the last accepted.
      {"Gamma(1,185)", gammaMass},
      {"RNGamma(0.038,1)", gammaMass},
      {"Gamma(1,1e8)", gammaMass},
      {"Gamma(2,1e20)", gammaMass},
      {"RNGamma(1,1e9)", gammaMass},
      {"RNGamma(1e-5,1)", gammaMass},
      {"RNGamma(1e-20,1)", gammaMass},  // LnGamma loses the shape altogether
      // Shapes whose incomplete gamma integral takes too long and whose search cannot resolve them.
      {"RNGamma(1e15,1)", "N > 1e7"},
      {"RNGamma(1e20,1)", "N > 1e7"},
      // Values or moments past the double range.
      {"LogNormal(0,50)", "Mu + Sigma^2 above 709"},
      {"LogNormal(0,27)", "Mu + Sigma^2 above 709"},  // mean e^364.5, SD about e^729
      {"LogNormal(800,1)", "Mu - 5.6 Sigma below -708 or Mu + 5.6 Sigma above 709"},
      {"LogNormal(705,1)", "Mu - 5.6 Sigma below -708 or Mu + 5.6 Sigma above 709"},
      {"LogNormal(-800,1)", "Mu - 5.6 Sigma below -708 or Mu + 5.6 Sigma above 709"},
      {"LogNormal(0,1e-13)", "Sigma below 1e-12 * max(1, |Mu|)"},
      {"LogNormal(100,1e-11)", "Sigma below 1e-12 * max(1, |Mu|)"},
      // Supports whose ends or width leave the double range: every search,
      // grid and draw over them would meet Inf.
      {"Uniform(-1e308,1e308)", kWidthBeyond},
      // A draw maps the exponential deviate 43.67, past the upper bound's 18.4.
      {"Weibull(5e306,1,0)", "its largest draw, Origin + Scale * 43.67^(1/Power), above 1.8e308"},
      {"Weibull(2e305,0.5,0)", "its largest draw, Origin + Scale * 43.67^(1/Power), above 1.8e308"},
      {"Rayleigh(1e308)", kWidthBeyond},
      {"Laplace(0,1e308)", kWidthBeyond},
      {"Logistic(0,1e308)", kWidthBeyond},
      {"Logistic(0,1e307)", kWidthBeyond},
      {"ExtremeVal(0,1e308)", kWidthBeyond},
      {"Cauchy(0,1e306)", kWidthBeyond},
      {"ConvolutionIID(2,Uniform(0,1e308))", kWidthBeyond},
      {"ConvolutionIID(3,Exponential(2.5e-307))", kWidthBeyond},
      {"Convolution(Uniform(1e308,1.7e308),Uniform(1e308,1.7e308))", kWidthBeyond},
      {"Mixture(0.5,Uniform(1e307,1.7e308),Uniform(-1.7e308,-1e307))", kWidthBeyond},
  };
  for (const RefusalCase& c : cases) {
    std::unique_ptr<GenericRV> rv;
    const std::string errors = CapturedStderr([&] { rv = DistributionFromText(c.text); });
    ASSERT_NE(rv, nullptr) << c.text;
    EXPECT_FALSE(rv->Initialized) << c.text;
    EXPECT_NE(errors.find(c.reason), std::string::npos) << c.text << ": " << errors;
  }
}

struct MomentCase {
  std::string text;
  double mean;
  double sd;
};

TEST_F(ExtremeParametersTest, ScalesWhoseVarianceLeavesTheRangeKeepAFiniteSD) {
  // The variances here overflow (1e310, 1.1e616, ...) or underflow (1e-340);
  // the deviations do not. Relative tolerance: rounding only.
  const std::vector<MomentCase> cases = {
      {"Normal(0,1e155)", 0, 1e155},
      {"Normal(-3e300,1e300)", -3e300, 1e300},
      {"Normal(0,1e-170)", 0, 1e-170},
      {"Uniform(-8e307,8e307)", 0, 4.618802153517006e307},  // python3: 1.6e308 / 12**0.5
      // python3: math.sqrt(2) * 1e300; math.pi / math.sqrt(3) * 1e300;
      // math.sqrt(math.pi / 2) * 1e300, math.sqrt(2 - math.pi / 2) * 1e300;
      // 0.577216e300 (the family's mean takes Euler's constant to six
      // places), math.pi / math.sqrt(6) * 1e300
      {"Laplace(0,1e300)", 0, 1.4142135623730952e300},
      {"Logistic(0,-1e300)", 0, 1.8137993642342178e300},
      {"Rayleigh(1e300)", 1.2533141373155002e300, 6.5513637756203364e299},
      {"ExtremeVal(0,1e300)", 5.77216e299, 1.2825498301618642e300},
      {"Weibull(1e300,1,0)", 1e300, 1e300},
      {"Uniform(0,1e-300)", 5e-301, 2.886751345948129e-301},
      {"Exponential(1e-300)", 1e300, 1e300},
      {"Exponential(1e300)", 1e-300, 1e-300},
      {"Gamma(2,1e-300)", 2e300, 1.4142135623730952e300},
      {"RNGamma(4.5,1e-200)", 4.5e200, 2.1213203435596424e200},
      // python3: math.exp(700.5), math.exp(701) * math.sqrt(-math.expm1(-1))
      {"LogNormal(700,1)", 1.6721859620674984e304, 2.1919556958112571e304},
  };
  for (const MomentCase& c : cases) {
    std::unique_ptr<GenericRV> rv = DistributionFromText(c.text);
    ASSERT_TRUE(rv && rv->Initialized) << c.text;
    EXPECT_NEAR(rv->Mean(), c.mean, 1e-12 * std::fabs(c.mean)) << c.text;
    EXPECT_NEAR(rv->SD(), c.sd, 1e-12 * c.sd) << c.text;
  }
}

TEST_F(ExtremeParametersTest, CompositesWhoseVarianceOverflowsFormTheirSDWithoutSquaring) {
  // Their moments are numerical: the SD comes from the quantiles in units of
  // the deviation. Relative tolerance 2e-6: the integrator's 1e-7 per piece
  // and the tails beyond 1e-8 that the support leaves out.
  const std::vector<MomentCase> cases = {
      // python3: math.sqrt(0.5) * 1e300
      {"Mixture(0.5,Normal(0,1e300),Normal(0,1))", 0, 7.0710678118654757e299},
      // python3: 1e300 * math.sqrt(1 / 6 - 1 / 16)
      {"Mixture(0.5,Uniform(0,1e300),Uniform(0,1))", 2.5e299, 3.227486121839514e299},
      {"Convolution(Normal(0,1e300),Normal(0,1))", 0, 1e300},
      // The least of three exponentials of rate 1e-300 is exponential of rate 3e-300.
      {"OrdExp(1,3,1e-300)", 1 / 3e-300, 1 / 3e-300},
  };
  for (const MomentCase& c : cases) {
    std::unique_ptr<GenericRV> rv;
    CapturedStderr([&] { rv = DistributionFromText(c.text); });
    ASSERT_TRUE(rv && rv->Initialized) << c.text;
    EXPECT_NEAR(rv->Mean(), c.mean, 2e-6 * c.sd) << c.text;
    EXPECT_NEAR(rv->SD(), c.sd, 2e-6 * c.sd) << c.text;
  }
}

TEST_F(ExtremeParametersTest, LastAcceptedBesideTheSupportStartHaveTheirQuantiles) {
  // Gamma(1,184): 1.84e-6 of the mass lies below 1e-8, but the search's
  // resolution, 1e-7 of its far end 0.1001, is above 1e-8: its quantiles come
  // out within that. RNGamma(0.039,1): just under half its mass lies there.
  for (const char* text : {"Gamma(1,184)", "RNGamma(1,184)", "RNGamma(0.039,1)"}) {
    std::unique_ptr<GenericRV> rv = DistributionFromText(text);
    ASSERT_TRUE(rv && rv->Initialized) << text;
    const double resolution = 2e-7 * (rv->Max - rv->Min);
    for (double p : {1e-6, 1e-3, 0.5}) {
      const double q = rv->InverseCDF(p);
      EXPECT_LE(rv->CDF(q - resolution), p) << text << " at " << p;
      EXPECT_GE(rv->CDF(q + resolution), p) << text << " at " << p;
    }
  }
}

TEST_F(ExtremeParametersTest, OrdinarySDsAreTheRootOfTheVarianceAsBefore) {
  // Where the variance is an ordinary double the SD must be its root to the
  // last bit, so that summaries of ordinary runs stay byte-identical.
  for (const char* text : {"Normal(100,15)", "Normal(-3,0.25)", "Uniform(0,10)", "Uniform(-5,5)", "Exponential(3)",
                           "Exponential(0.5)", "Gamma(3,2)", "Gamma(200,0.01)", "RNGamma(2.5,1.5)", "RNGamma(0.3,2)",
                           "LogNormal(0,0.5)", "LogNormal(1,0.75)"}) {
    std::unique_ptr<GenericRV> rv = DistributionFromText(text);
    ASSERT_TRUE(rv && rv->Initialized) << text;
    EXPECT_EQ(rv->SD(), std::sqrt(rv->Variance())) << text;
  }
}

TEST_F(ExtremeParametersTest, UniformWiderThanTheLargestDoubleHasItsQuantiles) {
  // Max - Min = 1.7e308 is still a double; the quantiles, the CDF and the
  // density must be those of the uniform distribution.
  std::unique_ptr<GenericRV> rv = DistributionFromText("Uniform(-8.5e307,8.5e307)");
  ASSERT_TRUE(rv && rv->Initialized);
  EXPECT_EQ(rv->InverseCDF(0), -8.5e307);
  EXPECT_EQ(rv->InverseCDF(1), 8.5e307);
  EXPECT_DOUBLE_EQ(rv->InverseCDF(0.75), 4.25e307);
  EXPECT_DOUBLE_EQ(rv->CDF(4.25e307), 0.75);
  EXPECT_DOUBLE_EQ(static_cast<double>(rv->PDF(0)), 1 / 1.7e308);
  for (int i = 0; i < 100; ++i) {
    const double x = rv->Random();
    ASSERT_TRUE(x >= -8.5e307 && x <= 8.5e307) << x;
  }
}

TEST_F(ExtremeParametersTest, NarrowUniformFarFromZeroKeepsItsMeanAndSD) {
  // The difference quotient (Max^2 - Min^2) / Range / 2 cancelled to a mean
  // off by 2 at 1e8, and the variance from raw moments to a negative one (an
  // SD of NaN). Tolerances: the spacing of doubles at the mean.
  struct Case {
    const char* text;
    double mean;
    double range;  // of the doubles the text gives
  };
  for (const Case& c : {Case{"Uniform(100000000,100000000.0001)", 100000000.00005, 100000000.0001 - 1e8},
                        Case{"Uniform(-1000000000000,-999999999999)", -999999999999.5, 1}}) {
    std::unique_ptr<GenericRV> rv = DistributionFromText(c.text);
    ASSERT_TRUE(rv && rv->Initialized) << c.text;
    EXPECT_NEAR(rv->Mean(), c.mean, 2e-4) << c.text;
    EXPECT_NEAR(rv->SD(), c.range / std::sqrt(12.0), 1e-12) << c.text;
  }
}

TEST_F(ExtremeParametersTest, FastExponentialStartsItsSupportAtItsOwnQuantile) {
  // At rate 1e8, 63% of the mass lies below 1e-8; a support starting there
  // would give CDF(1e-8) = 0. Up to rate 100 it still starts at 1e-8 itself.
  std::unique_ptr<GenericRV> fast = DistributionFromText("Exponential(1e8)");
  ASSERT_TRUE(fast && fast->Initialized);
  EXPECT_NEAR(fast->Min, 1e-16, 1e-24);
  EXPECT_NEAR(fast->CDF(1e-8), -std::expm1(-1.0), 1e-15);
  EXPECT_NEAR(fast->CDF(fast->InverseCDF(1e-3)), 1e-3, 1e-12);
  std::unique_ptr<GenericRV> ordinary = DistributionFromText("Exponential(100)");
  EXPECT_EQ(ordinary->Min, 1e-8);
}

TEST_F(ExtremeParametersTest, GammaConditionalMomentNearTheRangeEnd) {
  // Gamma(1, 3e-307) is accepted, but the Gamma(2, 3e-307) its conditional
  // moment is formed with is not (its largest draw passes 1.8e308): the
  // moment comes from the generic integral instead, without a warning.
  // Closed form of the exponential: 1/r - b e^(-rb) / (1 - e^(-rb)).
  std::unique_ptr<GenericRV> rv = DistributionFromText("Gamma(1,3e-307)");
  ASSERT_TRUE(rv && rv->Initialized);
  const double r = 3e-307, b = 1e306;
  const double expected = 1 / r - b * std::exp(-r * b) / -std::expm1(-r * b);
  double moment = 0;
  EXPECT_EQ(CapturedStderr([&] { moment = rv->ConditionalRawMoment(0, b, 1); }), "");
  EXPECT_NEAR(moment, expected, 1e-6 * expected);
}

TEST_F(ExtremeParametersTest, LargestRealShapeKeepsItsDistribution) {
  // scipy.special.gammainc(1e7, 1e7) = 0.5000420522087237 and
  // gammainc(1e7, 1e7 + sqrt(1e7)) = 0.8413447501005069; AS 32 is good to 1e-7.
  std::unique_ptr<GenericRV> rv = DistributionFromText("RNGamma(1e7,1)");
  ASSERT_TRUE(rv && rv->Initialized);
  EXPECT_NEAR(rv->CDF(1e7), 0.5000420522087237, 1e-7);
  EXPECT_NEAR(rv->CDF(1e7 + std::sqrt(1e7)), 0.8413447501005069, 1e-7);
  EXPECT_DOUBLE_EQ(rv->SD(), std::sqrt(1e7));
  // The search resolves 1e-7 of 18.4e7: 18.4, or 0.006 standard deviations.
  EXPECT_NEAR(rv->InverseCDF(0.5000420522087237), 1e7, 20);
}

}  // namespace
}  // namespace quorv
