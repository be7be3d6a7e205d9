// The five transformed families: reference values of known mappings, the
// faults of the literal formulas that are mended, and the refusals.
#include "families/derived/transformed_family.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "families/derived/order_family.h"
#include "framework/normal_rv.h"
#include "families/derived/built_quietly.h"
#include "language/builder.h"
#include "support/library_test.h"
#include "support/parameter_protocol.h"

namespace quorv::testing {
namespace {

class TransformedFamilyTest : public LibraryTest {};

/// One known value of a transformed distribution, with the distribution it
/// equals and the scipy call that gave the numbers.
struct ReferenceCase {
  const char* spec;
  double x;
  double cdf;
  double pdf;
  double tolerance;  // why: in the comment of each row
};

// Reference values from scipy.stats 1.10:
const ReferenceCase kReferences[] = {
    // norm(3,2).cdf(4), .pdf(4); the normal CDF (AS 66) is good to 1e-7.
    {"LinearTrans(Normal(0,1),2,3)", 4, 0.6914624612740131, 0.17603266338214973, 1e-7},
    // The same with the sign flipped: -2X + 3 is norm(3,2) too.
    {"LinearTrans(Normal(0,1),-2,3)", 4, 0.6914624612740131, 0.17603266338214973, 1e-7},
    // invgamma(4).cdf(0.5), .pdf(0.5): Gamma's CDF is a finite sum, exact to rounding.
    {"InverseTrans(Gamma(4,1))", 0.5, 0.857123460498547, 0.7217881772619344, 1e-9},
    // lognorm(1).cdf(2), .pdf(2): through the normal CDF, 1e-7.
    {"ExpTrans(Normal(0,1))", 2, 0.7558914042144173, 0.15687401927898112, 1e-7},
    // beta(0.5,1).cdf(0.25), .pdf(0.25): X^2 for X uniform on (0, 1), exact.
    {"PowerTrans(Uniform(0,1),2)", 0.25, 0.5, 1.0, 1e-12},
    // LnTrans of lognorm: back to norm(0,1).cdf(0.5), .pdf(0.5).
    {"LnTrans(LogNormal(0,1))", 0.5, 0.6914624612740131, 0.3520653267642995, 1e-7},
};

TEST_F(TransformedFamilyTest, MatchesTheDistributionItEquals) {
  for (const ReferenceCase& c : kReferences) {
    auto rv = BuiltQuietly(c.spec);
    ASSERT_TRUE(rv && rv->Initialized) << c.spec;
    EXPECT_NEAR(rv->CDF(c.x), c.cdf, c.tolerance) << c.spec;
    EXPECT_NEAR(static_cast<double>(rv->PDF(c.x)), c.pdf, c.tolerance) << c.spec;
  }
}

TEST_F(TransformedFamilyTest, LinearTransHasTheBasisMomentsScaled) {
  auto rv = BuiltQuietly("LinearTrans(Normal(0,1),2,3)");
  EXPECT_EQ(rv->Name, "LinearTrans(Normal(0,1),2,3)");
  EXPECT_DOUBLE_EQ(rv->Mean(), 3);
  EXPECT_DOUBLE_EQ(rv->Variance(), 4);
  NormalRV basis;
  basis.Init(0, 1);
  EXPECT_DOUBLE_EQ(rv->Min, 3 + 2 * basis.Min);
  EXPECT_DOUBLE_EQ(rv->Max, 3 + 2 * basis.Max);
  // A negative multiplier exchanges the bounds and keeps the quantiles increasing.
  auto flipped = BuiltQuietly("LinearTrans(Normal(0,1),-2,3)");
  EXPECT_DOUBLE_EQ(flipped->Min, 3 - 2 * basis.Max);
  EXPECT_DOUBLE_EQ(flipped->InverseCDF(0.1), basis.InverseCDF(0.9) * -2 + 3);
  EXPECT_LT(flipped->InverseCDF(0.1), flipped->InverseCDF(0.9));
}

// The literal inverse bisects over [1/Max, 1/Min] = [0.045, 1e8] with a
// tolerance of 10 and answers 3.03 for every p, and integrates a mean of
// 0.0105; the closed form and the basis-scale moments give invgamma(2).
TEST_F(TransformedFamilyTest, InverseTransQuantilesAndMomentsOnAWideSupport) {
  auto rv = BuiltQuietly("InverseTrans(Gamma(2,1))");
  ASSERT_TRUE(rv->Initialized);
  EXPECT_DOUBLE_EQ(rv->Max, 1e8);  // 1 over Gamma's Min of 1e-8
  // scipy invgamma(2).ppf([0.1, 0.5, 0.9]); Gamma's bisection leaves about 1e-6 relative.
  EXPECT_NEAR(rv->InverseCDF(0.1), 0.2570879, 1e-5);
  EXPECT_NEAR(rv->InverseCDF(0.5), 0.59582435, 1e-5);
  EXPECT_NEAR(rv->InverseCDF(0.9), 1.88036512, 1e-4);
  // E[1/X] = 1 for Gamma(2,1); the cut at 1e-8 and 1e-8 quantile changes it by 1e-8.
  EXPECT_NEAR(rv->Mean(), 1, 1e-6);
  // invgamma(4).mean(), .var(): 1/3 and 1/18.
  auto four = BuiltQuietly("InverseTrans(Gamma(4,1))");
  EXPECT_NEAR(four->Mean(), 1.0 / 3, 1e-7);
  EXPECT_NEAR(four->Variance(), 1.0 / 18, 1e-7);
}

TEST_F(TransformedFamilyTest, ExpTransMomentsAreThoseOfTheLognormalBetweenItsBounds) {
  auto rv = BuiltQuietly("ExpTrans(Normal(0,1))");
  // scipy lognorm(1).expect(x, lb, ub) between e^(-5.61) and e^5.61, the
  // normal's bounds: mean 1.6487179830, variance 4.6696625545 (the whole
  // lognormal's are 1.64872127 and 4.67077427).
  EXPECT_NEAR(rv->Mean(), 1.6487179830299319, 1e-6);
  EXPECT_NEAR(rv->Variance(), 4.669662554474998, 1e-4);  // the bounds differ from scipy's by 4e-4 SD
}

// A basis bound of exactly 0 has no inverse: the bound goes to 1 over the
// basis's quantile at 1e-8, as an unbounded family's would; the moments are
// those of the support so cut, found without a convergence warning although
// 1/x spans decades near 0.
TEST_F(TransformedFamilyTest, InverseTransPlacesABoundOfZeroInTheFarTail) {
  auto rv = BuiltQuietly("InverseTrans(PowerTrans(Uniform(0,1),2))");
  ASSERT_TRUE(rv->Initialized);
  EXPECT_DOUBLE_EQ(rv->Max, 1e16);  // 1/(1e-8)^2
  EXPECT_DOUBLE_EQ(rv->Min, 1);
  EXPECT_NEAR(rv->CDF(4), 0.5, 1e-15);  // P(1/U^2 <= 4) = P(U >= 1/2)
  double mean = 0;
  // E[1/U^2] on U >= 1e-8 is 1e8 - 1; on the negative side E[1/X] over
  // Uniform(-3,-1e-6) is -(ln 3 - ln 1e-6)/3 and E[1/X^2] = (1e6 - 1/3)/3.
  std::string text = CapturedStderr([&] { mean = rv->Mean(); });
  EXPECT_NEAR(mean, 1e8 - 1, 1);
  EXPECT_EQ(text, "");
  auto negative = BuiltQuietly("InverseTrans(Uniform(-3,-1e-6))");
  text = CapturedStderr([&] {
    EXPECT_NEAR(negative->Mean(), -(std::log(3.0) - std::log(1e-6)) / (3 - 1e-6), 1e-6);
    EXPECT_NEAR(negative->RawMoment(2), (1e6 - 1.0 / 3) / (3 - 1e-6), 1e-2);
  });
  EXPECT_EQ(text, "");
}

// PowerOf(0, -0.5) is 0, so the literal density B.PDF(0)/|2 PowerOf(0, 1)|
// divides by 0: Inf at 0 and a NaN mean. The density is 0 there.
TEST_F(TransformedFamilyTest, PowerTransDensityAtZeroIsFinite) {
  auto rv = BuiltQuietly("PowerTrans(Uniform(0,1),2)");
  EXPECT_EQ(rv->PDF(0), 0);
  // beta(0.5,1).mean(), .var()
  EXPECT_NEAR(rv->Mean(), 1.0 / 3, 1e-7);
  EXPECT_NEAR(rv->Variance(), 0.08888888888888889, 1e-7);
  EXPECT_NEAR(rv->InverseCDF(0.3), 0.09, 1e-12);
  // Power 1 reproduces the basis.
  auto same = BuiltQuietly("PowerTrans(Gamma(2,1),1)");
  EXPECT_DOUBLE_EQ(static_cast<double>(same->PDF(1.5)), static_cast<double>(BuiltQuietly("Gamma(2,1)")->PDF(1.5)));
}

TEST_F(TransformedFamilyTest, ArgumentsOutsideTheSupportAreAnsweredBeforeMapping) {
  struct Case {
    const char* spec;
    double below;
    double above;
  };
  const Case cases[] = {
      {"ExpTrans(Normal(0,1))", -1, 1e6},              // no ln of y <= 0
      {"PowerTrans(Uniform(0,1),0.5)", -2, 5},          // no power of a negative base
      {"InverseTrans(Uniform(1,2))", -1, 3},            // no 1/0 on the way back
      {"LnTrans(Gamma(2,1))", -50, 50},                 // no e^50 that the basis cannot hold
      {"LinearTrans(Normal(0,1),2,3)", -100, 100},
  };
  for (const Case& c : cases) {
    auto rv = BuiltQuietly(c.spec);
    ASSERT_TRUE(rv->Initialized) << c.spec;
    EXPECT_EQ(rv->PDF(c.below), 0) << c.spec;
    EXPECT_EQ(rv->PDF(c.above), 0) << c.spec;
    EXPECT_EQ(rv->CDF(c.below), 0) << c.spec;
    EXPECT_EQ(rv->CDF(c.above), 1) << c.spec;
    EXPECT_FALSE(rv->LegalValue(c.below)) << c.spec;
    EXPECT_EQ(rv->NearestLegal(c.below), rv->Min) << c.spec;
    EXPECT_EQ(rv->NearestLegal(c.above), rv->Max) << c.spec;
  }
}

/// A refused Init: its level and message, and an object left uninitialised.
struct RefusalCase {
  const char* spec;
  uint8_t level;
  const char* message;
};

const RefusalCase kRefusals[] = {
    {"LinearTrans(Normal(0,1),0,3)", 9, "Tried to initialize LinearTrans distrib. with Multiply = 0."},
    {"InverseTrans(Uniform(0,1))", 9, "Tried to initialize InverseTrans distrib. when PreTransRV.PDF(0) > 0."},
    {"InverseTrans(Uniform(-1,-0.5))", 0, nullptr},  // accepted: the basis lies below 0
    {"InverseTrans(Mixture(0.5,Uniform(-2,-1),0.5,Uniform(1,2)))", 9, "Tried to initialize InverseTrans distrib. spanning zero."},
    {"LnTrans(Uniform(0,1))", 9, "Tried to initialize LnTrans with PreTransRV basis having values <= 0."},
    {"PowerTrans(Uniform(0,1),0)", 9, "Power transformation cannot use Power equal 0."},
    {"PowerTrans(Uniform(0,1),-2)", 9, "Power transformation cannot use Power below 0."},
    {"PowerTrans(Uniform(-1,1),2)", 9, "Power transformation still limited to strictly positive BasisRVs."},
    // e^800 and 22^1000 overflow: refused before they are formed, never the end of the run.
    {"ExpTrans(Normal(800,1))", 9, "Tried to initialize ExpTrans distrib. with values beyond 1E154."},
    {"PowerTrans(Gamma(2,1),1000)", 9, "Tried to initialize PowerTrans distrib. with values beyond 1E154."},
    {"LinearTrans(Normal(0,1),1e200,0)", 9, "Tried to initialize LinearTrans distrib. with values beyond 1E154."},
    {"ExpTrans(Normal(0,-1))", 9, "Tried to initialize ExpTrans distrib. before its PreTransRV basis."},
};

TEST_F(TransformedFamilyTest, RefusesWhatItCannotDeliver) {
  for (const RefusalCase& c : kRefusals) {
    std::unique_ptr<GenericRV> rv;
    std::string text;
    int exitCode = ExitCodeOf([&] { rv = DistributionFromText(c.spec); }, &text);
    ASSERT_EQ(exitCode, -1) << c.spec << " ended the run";
    ASSERT_TRUE(rv) << c.spec;
    if (c.message == nullptr) {
      EXPECT_TRUE(rv->Initialized) << c.spec;
      continue;
    }
    EXPECT_FALSE(rv->Initialized) << c.spec;
    EXPECT_EQ(rv->Name, "UNKNOWN") << c.spec;
    EXPECT_NE(text.find(c.message), std::string::npos) << c.spec << " wrote: " << text;
    // The refused object keeps its basis, for its destructor to release.
    EXPECT_NE(dynamic_cast<TransformedRV&>(*rv).PreTransRV, nullptr) << c.spec;
  }
}

TEST_F(TransformedFamilyTest, ARefusedReInitKeepsTheEarlierState) {
  auto rv = BuiltQuietly("LinearTrans(Normal(0,1),2,3)");
  auto& linear = dynamic_cast<LinearTransRV&>(*rv);
  CapturedStderr([&] { EXPECT_FALSE(linear.Init(0, 1)); });
  EXPECT_TRUE(linear.Initialized);
  EXPECT_EQ(linear.Name, "LinearTrans(Normal(0,1),2,3)");
  EXPECT_DOUBLE_EQ(linear.Mean(), 3);
}

TEST_F(TransformedFamilyTest, NumericPositionsRefuseText) {
  for (const char* spec : {"LinearTrans(Normal(0,1),x,1)", "LinearTrans(Normal(0,1),2,Normal(0,1))",
                           "PowerTrans(Uniform(0,1),two)"}) {
    std::unique_ptr<GenericRV> rv;
    std::string text = CapturedStderr([&] { rv = DistributionFromText(spec); });
    EXPECT_EQ(rv, nullptr) << spec;
    EXPECT_NE(text.find("Nonnumeric parameters are not allowed!"), std::string::npos) << spec;
  }
  std::string text = CapturedStderr([] { EXPECT_EQ(DistributionFromText("ExpTrans(Nothing(1))"), nullptr); });
  EXPECT_NE(text.find("Error initializing pretransformed distribution."), std::string::npos);
}

// The transformed object owns its basis; a basis that observes another
// object's (an order statistic sharing its variate) leaves that to its owner,
// which outlives the transform. The sanitizer run would report a double free
// otherwise.
TEST_F(TransformedFamilyTest, ABasisThatSharesLeavesTheSharedObjectToItsOwner) {
  auto shared = std::make_unique<NormalRV>();
  shared->Init(0, 1);
  {
    auto sharer = std::make_unique<OrderIIDRV>();
    sharer->ShareBasis(*shared);
    ASSERT_TRUE(sharer->Init(1, 1));
    LinearTransRV rv;
    rv.PreTransRV = std::move(sharer);
    ASSERT_TRUE(rv.Init(2, 3));
    EXPECT_NEAR(rv.Mean(), 3, 1e-6);
  }
  EXPECT_DOUBLE_EQ(shared->Mean(), 0);
}

TEST_F(TransformedFamilyTest, NestedTransformsComposeTheirMaps) {
  // LnTrans(ExpTrans(B)) is B again; 2 e^X + 1 has the lognormal's quantiles moved.
  auto back = BuiltQuietly("LnTrans(ExpTrans(Normal(0,1)))");
  EXPECT_NEAR(back->CDF(0.5), 0.6914624612740131, 1e-7);
  auto outer = BuiltQuietly("LinearTrans(ExpTrans(Normal(0,1)),2,1)");
  EXPECT_NEAR(outer->InverseCDF(0.9), 2 * 3.6022244792791573 + 1, 1e-14 * 8.2);  // 2 scipy.stats.lognorm(1).ppf(0.9) + 1
  EXPECT_NEAR(outer->Mean(), 2 * 1.6487179830299319 + 1, 2e-6);
}

/// `count` draws of `spec` from the default seeds.
std::vector<double> DrawsFromTheDefaultSeeds(const std::string& spec, int count) {
  auto rv = BuiltQuietly(spec);
  EXPECT_TRUE(rv && rv->Initialized) << spec;
  ResetQuorvForTests();
  std::vector<double> draws;
  for (int i = 0; i < count; ++i) draws.push_back(rv->Random());
  return draws;
}

constexpr int kDrawsOfAStream = 100000;

// The basis's draws were clamped to its bounds of +-99.99999851: 623 of
// 100000 t(1) draws sat there, where t(1) itself gives -158.23 or 257.64.
TEST_F(TransformedFamilyTest, RandomMapsTheBasisDrawAsItComes) {
  std::vector<double> basis = DrawsFromTheDefaultSeeds("t(1)", kDrawsOfAStream);
  std::vector<double> linear = DrawsFromTheDefaultSeeds("LinearTrans(t(1),1,0)", kDrawsOfAStream);
  EXPECT_EQ(linear, basis);
  std::vector<double> scaled = DrawsFromTheDefaultSeeds("LinearTrans(t(1),-2,3)", kDrawsOfAStream);
  for (int i = 0; i < kDrawsOfAStream; ++i) ASSERT_EQ(scaled[static_cast<size_t>(i)], -2 * basis[static_cast<size_t>(i)] + 3) << i;
}

/// A map that fails for some of the basis's draws, and where its own value
/// stands for the draw.
struct GuardCase {
  const char* spec;
  const char* basis;
  double (*map)(double);    // the map written out
  bool (*fails)(double);    // where it overflows or leaves its domain
  bool toMin;               // the draw then goes to Min (else to Max)
};

// The t(1) basis draws far beyond its bounds of +-100: 0.01x + 2 and 0.01x + 1
// turn negative below -200 and -100, and e^x overflows above 709.78: about
// 0.16%, 0.32% and 0.045% of the draws.
const GuardCase kGuardCases[] = {
    {"LnTrans(LinearTrans(t(1),0.01,2))", "t(1)", [](double x) { return std::log(0.01 * x + 2); },
     [](double x) { return !(0.01 * x + 2 > 0); }, true},
    {"PowerTrans(LinearTrans(t(1),0.01,1),0.5)", "t(1)", [](double x) { return std::sqrt(0.01 * x + 1); },
     [](double x) { return 0.01 * x + 1 < 0; }, true},
    {"ExpTrans(t(1))", "t(1)", [](double x) { return std::exp(x); }, [](double x) { return !std::isfinite(std::exp(x)); }, false},
};

TEST_F(TransformedFamilyTest, RandomGuardsOnlyWhereTheMapFails) {
  for (const GuardCase& c : kGuardCases) {
    auto rv = BuiltQuietly(c.spec);
    ASSERT_TRUE(rv && rv->Initialized) << c.spec;
    std::vector<double> basis = DrawsFromTheDefaultSeeds(c.basis, kDrawsOfAStream);
    std::vector<double> draws = DrawsFromTheDefaultSeeds(c.spec, kDrawsOfAStream);
    for (int i = 0; i < kDrawsOfAStream; ++i) {
      double x = basis[static_cast<size_t>(i)];
      double y = draws[static_cast<size_t>(i)];
      if (c.fails(x)) {
        ASSERT_EQ(y, c.toMin ? rv->Min : rv->Max) << c.spec << " at " << x;
      } else {
        // The power goes through exp and ln in extended precision.
        ASSERT_NEAR(y, c.map(x), 1e-15 * std::max(1.0, std::fabs(y))) << c.spec << " at " << x;
      }
    }
  }
}

// A density beside a point mass: the moments are the components' weighted,
// each in its own scale, without an integral over the jump.
TEST_F(TransformedFamilyTest, MomentsOverAMixtureOfKinds) {
  std::unique_ptr<GenericRV> rv;
  std::string text = CapturedStderr([&] { rv = DistributionFromText("ExpTrans(Mixture(0.5,Normal(0,1),0.5,Constant(1)))"); });
  ASSERT_TRUE(rv && rv->Initialized);
  EXPECT_EQ(rv->Continuous, kMixed);
  double mean = 0;
  text = CapturedStderr([&] { mean = rv->Mean(); });
  // Half the cut lognormal's mean (scipy, see above) and half of e.
  EXPECT_NEAR(mean, 0.5 * 1.6487179830299319 + 0.5 * std::exp(1.0), 1e-6);
  EXPECT_EQ(text, "");
}


// A set that the transform refuses keeps it as it was; the basis's set clears LastWarning first.
TEST_F(TransformedFamilyTest, ARefusedSetKeepsTheObject) {
  const ParameterProtocolCase kCases[] = {
      {"LinearTrans(Normal(0,1),2,1)", {0, 1, 0, 1}, true, WarningLevel::kUndefinedOperation},
      // Refused by the bounds the new map gives, after the map is known.
      {"LinearTrans(Normal(0,1),2,1)", {0, 1, 1e160, 0}, true, WarningLevel::kUndefinedOperation},
      {"PowerTrans(Uniform(1,2),2)", {1, 2, 1e-300}, true, WarningLevel::kUndefinedOperation},
      {"PowerTrans(Uniform(1,2),2)", {1, 2, -1}, true, WarningLevel::kUndefinedOperation},
  };
  for (const auto& c : kCases) ExpectParameterProtocol(c);
}

}  // namespace
}  // namespace quorv::testing
