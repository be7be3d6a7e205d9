#include "families/continuous/location_scale_family.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "families/continuous/closed_forms.h"
#include "framework/quorv_state.h"
#include "framework/random_source.h"
#include "language/builder.h"
#include "support/library_test.h"

namespace quorv {
namespace {

using testing::CapturedStderr;
using testing::ExitCodeOf;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = std::numbers::pi;

/// The two console lines of a warning.
std::string WarningText(const std::string& message) { return "   Warning from UQuorv1:\n     " + message + "\n"; }

/// The object a specification builds, which must have been accepted.
std::unique_ptr<GenericRV> Built(const std::string& text) {
  std::unique_ptr<GenericRV> rv;
  CapturedStderr([&] { rv = DistributionFromText(text); });
  EXPECT_TRUE(rv && rv->Initialized) << text << " was refused";
  return rv;
}

class LocationScaleFamilyTest : public testing::LibraryTest {};

// ------------------------------------------------------------ reference values

enum class Op { kPDF, kCDF, kInverseCDF, kMean, kVariance, kRelSkewness, kKurtosis };

double Evaluate(GenericRV& rv, Op op, double x) {
  switch (op) {
    case Op::kPDF: return static_cast<double>(rv.PDF(x));
    case Op::kCDF: return rv.CDF(x);
    case Op::kInverseCDF: return rv.InverseCDF(x);
    case Op::kMean: return rv.Mean();
    case Op::kVariance: return rv.Variance();
    case Op::kRelSkewness: return rv.RelSkewness();
    case Op::kKurtosis: return rv.Kurtosis();
  }
  return kNaN;
}

struct ReferenceCase {
  const char* spec;
  Op op;
  double x;  // the point or probability; unused by the moments
  double expected;
  double relativeTolerance;
};

// The closed forms are evaluated in double or extended precision: 1e-12
// relative leaves room for a few roundings in exp, log and tan. The
// six-figure constants (Euler's 0.577216, Rayleigh's 0.631111 and 3.24509)
// are good to 1e-6 relative. ExpoNo's CDF goes through AS 66, good to about
// 1e-9 absolute here.
constexpr double kClosed = 1e-12;
constexpr double kSixFigures = 1e-6;

const ReferenceCase kReferences[] = {
    // Weibull(S,P,O) is scipy.stats.weibull_min(c=P, loc=O, scale=S).
    {"Weibull(2,1.5,-1)", Op::kPDF, 0.0, 0.372391688219422, kClosed},  // weibull_min(1.5,-1,2).pdf(0)
    {"Weibull(2,1.5,-1)", Op::kPDF, 2.0, 0.1463042640445423, kClosed},
    {"Weibull(2,1.5,-1)", Op::kCDF, 0.0, 0.29781149867344037, kClosed},  // .cdf(0)
    {"Weibull(2,1.5,-1)", Op::kCDF, 2.0, 0.8407240915099786, kClosed},
    {"Weibull(2,1.5,-1)", Op::kInverseCDF, 0.1, -0.5538489487261657, kClosed},  // .ppf(0.1)
    {"Weibull(2,1.5,-1)", Op::kInverseCDF, 0.9, 2.487443027192823, kClosed},
    {"Weibull(2,1.5,-1)", Op::kMean, 0, 0.8054905859018671, kClosed},       // .mean()
    {"Weibull(2,1.5,-1)", Op::kVariance, 0, 1.5027611392557279, kClosed},   // .var()
    {"Weibull(2,1.5,-1)", Op::kRelSkewness, 0, 1.0719865728909583, kClosed},  // .stats(moments='s')
    {"Weibull(2,1.5,-1)", Op::kKurtosis, 0, 4.390403561595774, kClosed},      // .stats(moments='k') + 3
    {"Weibull(1,0.5,0)", Op::kPDF, 0.3, 0.5278815614351182, kClosed},       // weibull_min(0.5).pdf(0.3)
    {"Weibull(1,0.5,0)", Op::kCDF, 0.3, 0.42173472222187314, kClosed},
    {"Weibull(1,0.5,0)", Op::kInverseCDF, 0.99, 21.207592441913587, kClosed},
    {"Weibull(1,0.5,0)", Op::kMean, 0, 2.0, kClosed},
    {"Weibull(1,0.5,0)", Op::kVariance, 0, 20.0, kClosed},
    {"Weibull(1,0.5,0)", Op::kRelSkewness, 0, 6.618761213399378, kClosed},
    {"Weibull(1,0.5,0)", Op::kKurtosis, 0, 87.72, kClosed},
    {"Weibull(1,1,0)", Op::kRelSkewness, 0, 2, kClosed},  // the exponential
    {"Weibull(1,1,0)", Op::kKurtosis, 0, 9, kClosed},
    // Laplace(L,S) is scipy.stats.laplace(loc=L, scale=S).
    {"Laplace(1,2)", Op::kPDF, 3, 0.0919698602928606, kClosed},  // laplace(1,2).pdf(3)
    {"Laplace(1,2)", Op::kCDF, -2, 0.11156508007421491, kClosed},
    {"Laplace(1,2)", Op::kCDF, 4, 0.888434919925785, kClosed},
    {"Laplace(1,2)", Op::kInverseCDF, 0.1, -2.2188758248682006, kClosed},  // .ppf(0.1)
    {"Laplace(1,2)", Op::kInverseCDF, 0.95, 5.605170185988089, kClosed},
    {"Laplace(1,2)", Op::kVariance, 0, 8, kClosed},
    // Logistic(Mu,Beta) is scipy.stats.logistic(loc=Mu, scale=|Beta|).
    {"Logistic(1,2)", Op::kPDF, 3, 0.09830596662074091, kClosed},  // logistic(1,2).pdf(3)
    {"Logistic(1,2)", Op::kCDF, -2, 0.18242552380635635, kClosed},
    {"Logistic(1,2)", Op::kInverseCDF, 0.1, -3.3944491546724382, kClosed},  // .ppf(0.1)
    {"Logistic(1,2)", Op::kInverseCDF, 0.95, 6.888877958332879, kClosed},
    {"Logistic(1,2)", Op::kVariance, 0, 13.159472534785811, kClosed},  // .var()
    {"Logistic(1,-2)", Op::kPDF, 3, 0.09830596662074091, kClosed},     // the sign of Beta does not matter
    {"Logistic(1,-2)", Op::kCDF, -2, 0.18242552380635635, kClosed},
    {"Logistic(1,-2)", Op::kInverseCDF, 0.95, 6.888877958332879, kClosed},
    // Cauchy(L,S) is scipy.stats.cauchy(loc=L, scale=S).
    {"Cauchy(5,2)", Op::kPDF, 7, 0.07957747154594767, kClosed},  // cauchy(5,2).pdf(7)
    {"Cauchy(5,2)", Op::kCDF, 1, 0.14758361765043326, kClosed},
    {"Cauchy(5,2)", Op::kInverseCDF, 0.1, -1.1553670743505053, kClosed},  // .ppf(0.1)
    {"Cauchy(5,2)", Op::kInverseCDF, 0.95, 17.62750302935008, kClosed},
    // Rayleigh(Sigma) is scipy.stats.rayleigh(scale=Sigma).
    {"Rayleigh(2)", Op::kPDF, 1.5, 0.2830648507458778, kClosed},  // rayleigh(scale=2).pdf(1.5)
    {"Rayleigh(2)", Op::kCDF, 3, 0.6753475326416503, kClosed},
    {"Rayleigh(2)", Op::kInverseCDF, 0.3, 1.6892008618011831, kClosed},  // .ppf(0.3)
    {"Rayleigh(2)", Op::kMean, 0, 2.5066282746310002, kClosed},          // .mean()
    {"Rayleigh(2)", Op::kVariance, 0, 1.7168146928204138, kClosed},
    {"Rayleigh(2)", Op::kRelSkewness, 0, 0.6311106578189364, kSixFigures},  // .stats(moments='s')
    {"Rayleigh(2)", Op::kKurtosis, 0, 3.2450893006876385, kSixFigures},     // .stats(moments='k') + 3
    // ExtremeVal(Alpha,Beta) is scipy.stats.gumbel_r(loc=Alpha, scale=Beta).
    {"ExtremeVal(1,2)", Op::kPDF, 2, 0.16535214944520904, kClosed},  // gumbel_r(1,2).pdf(2)
    {"ExtremeVal(1,2)", Op::kCDF, 0, 0.19229564554796494, kClosed},
    {"ExtremeVal(1,2)", Op::kInverseCDF, 0.1, -0.6680648904959114, kClosed},  // .ppf(0.1)
    {"ExtremeVal(1,2)", Op::kInverseCDF, 0.9, 5.500734654624891, kClosed},
    {"ExtremeVal(1,2)", Op::kMean, 0, 2.1544313298030655, kSixFigures},  // .mean()
    {"ExtremeVal(1,2)", Op::kVariance, 0, 6.579736267392906, kClosed},   // .var()
    {"ExtremeVal(1,2)", Op::kKurtosis, 0, 5.4, kClosed},                 // .stats(moments='k') + 3
    // ExpoNo(Mu,Sigma): CDF(x) = norm.cdf((log(x/(1-x)) - Mu)/Sigma).
    {"ExpoNo(0.5,0.8)", Op::kCDF, 0.3, 0.04607901528060466, 1e-7},
    {"ExpoNo(0.5,0.8)", Op::kCDF, 0.7, 0.6679001929220025, 1e-8},
    {"ExpoNo(0.5,0.8)", Op::kCDF, 0.9, 0.9830614172863291, 1e-8},
    // Cosine: PDF cos x, CDF sin x, mean pi/2 - 1, variance pi - 3.
    {"Cosine", Op::kPDF, kPi / 3, 0.5, kClosed},
    {"Cosine", Op::kCDF, kPi / 6, 0.5, kClosed},
    {"Cosine", Op::kInverseCDF, 0.5, kPi / 6, 1e-6},  // bisection to 1e-7 of the width
    {"Cosine", Op::kMean, 0, kPi / 2 - 1, 1e-6},      // Romberg to 1e-7
    {"Cosine", Op::kVariance, 0, kPi - 3, 1e-5},  // E[X^2] = pi^2/4 - 2
};

TEST_F(LocationScaleFamilyTest, MatchReferenceValues) {
  for (const ReferenceCase& c : kReferences) {
    auto rv = Built(c.spec);
    if (!rv) continue;
    double value = Evaluate(*rv, c.op, c.x);
    EXPECT_NEAR(value, c.expected, c.relativeTolerance * std::fabs(c.expected))
        << c.spec << " op " << static_cast<int>(c.op) << " at " << c.x;
  }
}

// The values the families' description lists for their edge cases.
TEST_F(LocationScaleFamilyTest, DescribedEdgeCases) {
  const double ln2 = std::numbers::ln2;
  struct Case {
    const char* spec;
    Op op;
    double x;
    double expected;
  } cases[] = {
      {"Weibull(1,1,0)", Op::kCDF, 1.5, -std::expm1(-1.5)},
      {"Weibull(1,1,0)", Op::kInverseCDF, 0.5, ln2},
      {"Weibull(2,1,3)", Op::kPDF, 3, 0.5},
      {"Weibull(1,2,0)", Op::kPDF, 0, 0},
      {"Weibull(1,2,0)", Op::kCDF, 0, 0},
      {"ExpoNo(0,1)", Op::kCDF, 0.5, 0.5},
      {"Laplace(0,1)", Op::kPDF, 0, 0.5},
      {"Laplace(0,1)", Op::kCDF, 0, 0.5},
      {"Laplace(0,1)", Op::kInverseCDF, 0.75, ln2},
      {"Laplace(0,1)", Op::kInverseCDF, 0.25, -ln2},
      {"Laplace(0,1)", Op::kKurtosis, 0, 6},
      {"Logistic(0,1)", Op::kCDF, 0, 0.5},
      {"Logistic(0,1)", Op::kPDF, 0, 0.25},
      {"Logistic(0,1)", Op::kInverseCDF, 0.75, std::log(3.0)},
      {"Logistic(0,1)", Op::kVariance, 0, kPi * kPi / 3},
      {"Logistic(0,1)", Op::kKurtosis, 0, 4.2},
      {"Cauchy(0,1)", Op::kPDF, 0, 1 / kPi},
      {"Cauchy(0,1)", Op::kCDF, 1, 0.75},
      {"Cauchy(0,1)", Op::kInverseCDF, 0.75, 1},
      {"Cauchy(5,2)", Op::kPDF, 5, 1 / (2 * kPi)},
      {"Rayleigh(1)", Op::kMean, 0, std::sqrt(kPi / 2)},
      {"Rayleigh(1)", Op::kVariance, 0, 2 - kPi / 2},
      {"Rayleigh(1)", Op::kCDF, std::sqrt(2 * ln2), 0.5},
      {"Rayleigh(1)", Op::kInverseCDF, 0.5, std::sqrt(2 * ln2)},
      {"ExtremeVal(0,1)", Op::kCDF, 0, std::exp(-1.0)},
      {"ExtremeVal(0,1)", Op::kInverseCDF, std::exp(-1.0), 0},
      {"ExtremeVal(0,1)", Op::kMean, 0, 0.577216},
      {"ExtremeVal(0,1)", Op::kVariance, 0, kPi * kPi / 6},
      {"Cosine", Op::kPDF, 0, 1},
      {"Cosine", Op::kCDF, kPi / 2, 1},
  };
  for (const Case& c : cases) {
    auto rv = Built(c.spec);
    if (!rv) continue;
    EXPECT_NEAR(Evaluate(*rv, c.op, c.x), c.expected, 1e-14) << c.spec << " at " << c.x;
  }
  // InverseCDF at and above UpperTailProb is Max, about sqrt(2 ln 1e8).
  auto rayleigh = Built("Rayleigh(1)");
  EXPECT_NEAR(rayleigh->Max, std::sqrt(2 * std::log(1e8)), 1e-7);
  EXPECT_EQ(rayleigh->InverseCDF(0.99999999), rayleigh->Max);
  EXPECT_EQ(rayleigh->InverseCDF(0.999999999), rayleigh->Max);
  auto expono = Built("ExpoNo(0,1)");
  EXPECT_GT(expono->Min, 0);
  EXPECT_LT(expono->Max, 1);
  EXPECT_EQ(Built("Weibull(2,1,3)")->Min, 3);
}

TEST_F(LocationScaleFamilyTest, BuiltWithTheirNamesAndCodes) {
  struct Case {
    const char* spec;
    const char* name;
    int code;
  } cases[] = {
      {"Weibull(2,1.5,-1)", "Weibull(2,1.5,-1)", 22}, {"ExpoNo(0,0.5)", "ExpoNo(0,0.5)", 32},
      {"Laplace(-1,2)", "Laplace(-1,2)", 33},         {"Logistic(0,-1)", "Logistic(0,-1)", 34},
      {"Cauchy(0,1)", "Cauchy(0,1)", 35},             {"Rayleigh(0.25)", "Rayleigh(0.25)", 36},
      {"ExtremeVal(1,2)", "ExtremeVal(1,2)", 37},     {"Cosine", "Cosine", 38},
      {"Cos()", "Cosine", 38},
  };
  for (const Case& c : cases) {
    auto rv = Built(c.spec);
    if (!rv) continue;
    EXPECT_EQ(rv->Name, c.name);
    EXPECT_EQ(rv->FamilyCode, c.code) << c.spec;
    EXPECT_EQ(rv->Continuous, kContinuous);
  }
}

// ------------------------------------------------------------------- refusals

TEST_F(LocationScaleFamilyTest, RefuseParametersTheyCannotServe) {
  struct Case {
    std::function<bool()> init;
    const char* message;
  } cases[] = {
      {[] { return WeibullRV().Init(0, 1, 0); }, "Tried to initialize Weibull with Scale &/or Power <= 0."},
      {[] { return WeibullRV().Init(1, -1, 0); }, "Tried to initialize Weibull with Scale &/or Power <= 0."},
      // (-ln 1e-8)^(1/P) = 18.42^10000: the literal PowerOf would end the run here.
      {[] { return WeibullRV().Init(1, 1e-4, 0); },
       "Tried to initialize Weibull with a Power too small for its Scale: the upper bound overflows."},
      {[] { return ExpoNoRV().Init(0, 0); }, "Trying to initialize ExpoNo distrib. with negative standard deviation."},
      {[] { return LaplaceRV().Init(0, -1); }, "Trying to initialize Laplace distrib. with negative/zero scale."},
      {[] { return LogisticRV().Init(0, 0); }, "Trying to initialize Logistic distrib. with zero Beta."},
      {[] { return CauchyRV().Init(0, 0); }, "Trying to initialize Cauchy distrib. with negative/zero scale."},
      {[] { return RayleighRV().Init(-1); }, "Trying to initialize Rayleigh distrib. with negative Sigma."},
      {[] { return ExtremeValRV().Init(0, 0); }, "Trying to initialize ExtremeVal distrib. with Beta <= 0."},
      {[] { return ExtremeValRV().Init(0, -2); }, "Trying to initialize ExtremeVal distrib. with Beta <= 0."},
      {[] { return LaplaceRV().Init(0, kNaN); }, "Trying to initialize Laplace distrib. with negative/zero scale."},
  };
  for (const Case& c : cases) {
    bool accepted = true;
    std::string text = CapturedStderr([&] { accepted = c.init(); });
    EXPECT_FALSE(accepted) << c.message;
    EXPECT_EQ(text, WarningText(c.message));
    EXPECT_EQ(Quorv().LastWarning, WarningLevel::kRefusedParameters) << c.message;
  }
}

TEST_F(LocationScaleFamilyTest, RefusedInitKeepsThePreviousObject) {
  LaplaceRV laplace;
  ASSERT_TRUE(laplace.Init(1, 2));
  CapturedStderr([&] { EXPECT_FALSE(laplace.Init(0, 0)); });
  EXPECT_TRUE(laplace.Initialized);
  EXPECT_EQ(laplace.Name, "Laplace(1,2)");
  EXPECT_EQ(laplace.Scale, 2);
  EXPECT_EQ(laplace.HalfRate, 0.25);
}

// -------------------------------------------- the inverse at the ends of [0, 1]

// The normal method maps through StdNormal.CDF, which is exactly 0 or 1 beyond
// about +-5.61, so p = 0 and p = 1 reach every closed-form inverse.
TEST_F(LocationScaleFamilyTest, ClosedFormInverseAtAndBeyondTheEnds) {
  struct Case {
    const char* spec;
    const char* family;
    bool lowerEndIsZero;  // the formula is finite at p = 0: Rayleigh's 0 (Weibull's Origin is its Min)
  } cases[] = {
      {"Weibull(2,1.5,-1)", "Weibull", false}, {"Laplace(1,2)", "Laplace", false},
      {"Logistic(1,-2)", "Logistic", false},   {"Cauchy(5,2)", "Cauchy", false},
      {"Rayleigh(2)", "Rayleigh", true},       {"ExtremeVal(1,2)", "ExtremeVal", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec);
    auto rv = Built(c.spec);
    if (!rv) continue;
    double lowest = c.lowerEndIsZero ? 0 : rv->Min;
    std::string quiet = CapturedStderr([&] {
      EXPECT_EQ(rv->InverseCDF(0), lowest);
      EXPECT_EQ(rv->InverseCDF(1), rv->Max);
    });
    EXPECT_EQ(quiet, "");
    // Between an end and the far-tail probabilities the answers stay monotone
    // and within [lowest, Max]: Min is the quantile at 1 - UpperTailProb, a hair
    // above LowerTailProb, so a tiny p gets the end and never a value below it.
    for (double tiny : {1e-300, 1e-20, LowerTailProb()}) {
      double x = rv->InverseCDF(tiny);
      EXPECT_GE(x, lowest) << tiny;
      EXPECT_LE(x, rv->InverseCDF(1e-6)) << tiny;
    }
    for (double high : {UpperTailProb(), 1 - 1e-12, 1 - 1e-16}) {
      double x = rv->InverseCDF(high);
      EXPECT_LE(x, rv->Max) << high;
      EXPECT_GE(x, rv->InverseCDF(1 - 1e-6)) << high;
    }
    const std::string warning = WarningText(std::string("Illegal probability requested from ") + c.family + ".InverseCDF");
    struct Outside {
      double p;
      double expected;
    } outside[] = {{-0.5, lowest}, {1.5, rv->Max}, {-kInf, lowest}, {kInf, rv->Max}, {kNaN, rv->InverseCDF(0.5)}};
    for (const Outside& o : outside) {
      Quorv().LastWarning = 0;
      double x = 0;
      EXPECT_EQ(CapturedStderr([&] { x = rv->InverseCDF(o.p); }), warning) << o.p;
      EXPECT_EQ(x, o.expected) << o.p;
      EXPECT_EQ(Quorv().LastWarning, WarningLevel::kOutsideDomain);
    }
  }
}

/// Makes the next two words of the random source's W stream `low` and `high`,
/// so that the next UniformReal63 is (high mod 2^31)·2^-31 + low·2^-63.
void NextUniformWords(uint32_t low, uint32_t high) {
  RandomStream& w = Quorv().Random.W;
  w.Buffer[0] = low;
  w.Buffer[1] = high;
  w.Position = 0;
  w.Count = 2;
}

// The 63-bit uniform real is k·2^-63: k = 0 gives exactly 0, and k = 2^63 - 1
// becomes exactly 1 once StdUniform hands it on as a double.
TEST_F(LocationScaleFamilyTest, RandomAtUniformDeviatesOfExactlyZeroAndOne) {
  struct Case {
    const char* spec;
    bool lowerEndIsZero;
  } cases[] = {
      {"Laplace(1,2)", false}, {"Logistic(1,-2)", false}, {"Cauchy(5,2)", false},
      {"Rayleigh(2)", true},   {"ExtremeVal(1,2)", false}, {"Cosine", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec);
    auto rv = Built(c.spec);
    if (!rv) continue;
    double resolution = 1e-6 * (rv->Max - rv->Min);  // Cosine's inverse is a bisection
    NextUniformWords(0, 0);
    EXPECT_NEAR(rv->Random(), c.lowerEndIsZero ? 0 : rv->Min, resolution);
    NextUniformWords(0xFFFFFFFFu, 0x7FFFFFFFu);
    EXPECT_NEAR(rv->Random(), rv->Max, resolution);
  }
  // Weibull draws through the exponential, whose part of U = 0 is 0.
  auto weibull = Built("Weibull(2,0.5,0)");
  NextUniformWords(0, 0);
  EXPECT_EQ(weibull->Random(), 0);
  NextUniformWords(0xFFFFFFFFu, 0x7FFFFFFFu);
  const double e = std::ldexp(1.0, -63);  // -ln(1 - 2^-63) to 19 digits
  EXPECT_NEAR(weibull->Random(), 2 * e * e, 1e-12 * 2 * e * e);
}

// -------------------------------------------------------- faults in the formulas

// Romberg misses the spike of a large Power: the generic Mean of Weibull(1,300,0)
// comes out near 3e-6 without a warning.
TEST_F(LocationScaleFamilyTest, WeibullMomentsOfASharpSpike) {
  WeibullRV w;
  ASSERT_TRUE(w.Init(1, 300, 0));
  // scipy's weibull_min(300) forms the central moments as differences of gammas
  // in doubles, which keep only about 1e-16 * 300^k of them; the references are
  // those differences in 50 digits (mpmath, mp.dps = 50):
  // mu2 = gamma(1+2/P) - gamma(1+1/P)**2, mu3 / mu2**1.5, mu4 / mu2**2.
  EXPECT_NEAR(w.Mean(), 0.9980869038051827, 1e-14);  // weibull_min(300).mean()
  EXPECT_NEAR(w.Variance(), 1.8119107825345362e-05, 1e-12 * 1.81e-5);
  EXPECT_NEAR(w.RelSkewness(), -1.1197935047642261, 1e-12);
  EXPECT_NEAR(w.Kurtosis(), 5.3052791063327886, 1e-11);
  WeibullRV huge;
  ASSERT_TRUE(huge.Init(1, 1e6, 0));
  // gamma(1+2/P) - gamma(1+1/P)**2 in 50 digits (mpmath) at P = 1e6; the plain
  // difference in extended precision keeps only about 7 of these digits.
  EXPECT_NEAR(huge.Variance(), 1.6449297637827162e-12, 1e-12 * 1.645e-12);
}

TEST_F(LocationScaleFamilyTest, WeibullVarianceBeyondDoublesIsInfiniteWithAWarning) {
  WeibullRV w;
  ASSERT_TRUE(w.Init(1, 0.01, 0));
  EXPECT_NEAR(w.Mean(), 9.332621544394415e+157, 1e-12 * 9.332621544394415e+157);  // weibull_min(0.01).mean()
  double variance = 0;
  EXPECT_EQ(CapturedStderr([&] { variance = w.Variance(); }), WarningText("Weibull variance too large to represent."));
  EXPECT_EQ(variance, kInf);
  EXPECT_EQ(Quorv().LastWarning, WarningLevel::kUndefinedMeasure);
}

// With a small Power the powers leave the extended range at in-range arguments;
// PowerOf would end the run there. They saturate to 0 and infinity instead.
TEST_F(LocationScaleFamilyTest, WeibullPowersSaturateInsteadOfEndingTheRun) {
  WeibullRV small;
  ASSERT_TRUE(small.Init(1, 0.01, 0));
  EXPECT_EQ(ExitCodeOf([&] { EXPECT_EQ(small.InverseCDF(1e-200), 0); }), -1);  // 1e-200^100 underflows
  WeibullRV sharp;
  ASSERT_TRUE(sharp.Init(1, 1000, 0));
  EXPECT_EQ(ExitCodeOf([&] {
              EXPECT_EQ(sharp.CDF(1e20), 1);  // (1e20)^1000 overflows
              EXPECT_EQ(sharp.PDF(1e20), 0);
              EXPECT_EQ(sharp.CDF(1e-10), 0);  // (1e-10)^1000 underflows
              EXPECT_EQ(sharp.PDF(1e-10), 0);
            }),
            -1);
  EXPECT_EQ(SaturatingPower(0, 2), 0);
  EXPECT_EQ(SaturatingPower(0, 0), 1);
  EXPECT_EQ(SaturatingPower(0, -1), kInf);
  EXPECT_EQ(SaturatingPower(1e-300L, 1e5L), 0);
  EXPECT_EQ(SaturatingPower(1e300L, 1e5L), std::numeric_limits<long double>::infinity());
}

TEST_F(LocationScaleFamilyTest, WeibullDensityAtItsOrigin) {
  struct Case {
    double power;
    double density;  // 0 above 1, 1/Scale at 1; infinite below 1, given as 0
  } cases[] = {{0.5, 0}, {1, 0.5}, {2, 0}};
  for (const Case& c : cases) {
    WeibullRV w;
    ASSERT_TRUE(w.Init(2, c.power, 3));
    EXPECT_EQ(w.PDF(3), c.density) << c.power;
    EXPECT_EQ(w.PDF(2.999), 0);
    EXPECT_EQ(w.CDF(3), 0);
  }
}

// Romberg never resolves the peak over +-3e7 scales: the generic Mean of
// Cauchy(5,2) is about 118. The variance integral diverges.
TEST_F(LocationScaleFamilyTest, CauchyMomentsAreItsCentreAndInfinity) {
  CauchyRV c;
  ASSERT_TRUE(c.Init(5, 2));
  EXPECT_EQ(c.Mean(), 5);
  double sd = 0;
  EXPECT_EQ(CapturedStderr([&] { sd = c.SD(); }), WarningText("Cauchy variance is infinite."));
  EXPECT_EQ(sd, kInf);
  EXPECT_EQ(Quorv().LastWarning, WarningLevel::kUndefinedMeasure);
  EXPECT_EQ(CapturedStderr([&] { EXPECT_EQ(c.Kurtosis(), 0); }), WarningText("Cauchy kurtosis undefined."));
  EXPECT_EQ(CapturedStderr([&] { EXPECT_EQ(c.RelSkewness(), 0); }), WarningText("Cauchy skewness undefined."));
}

// e^v / (1 + e^v) is infinity over infinity once v passes about 709: with
// Sigma = 200 the bounds themselves would be NaN.
TEST_F(LocationScaleFamilyTest, ExpoNoFarFromZeroKeepsFiniteBoundsOrIsRefused) {
  ExpoNoRV wide;
  ASSERT_TRUE(wide.Init(0, 200));
  EXPECT_EQ(wide.Min, 0);
  EXPECT_EQ(wide.Max, 1);
  for (int i = 0; i < 100; ++i) {
    double x = wide.Random();
    EXPECT_TRUE(x >= 0 && x <= 1) << x;
  }
  ExpoNoRV nearOne;
  ASSERT_TRUE(nearOne.Init(30, 1));  // still distinct values below 1
  EXPECT_LT(nearOne.Min, nearOne.Max);
  EXPECT_LT(nearOne.Max, 1);
  // Outside (0, 1) the CDF is 0 or 1 without a logarithm.
  for (double x : {-1.0, 0.0}) EXPECT_EQ(nearOne.CDF(x), 0);
  for (double x : {1.0, 2.0}) EXPECT_EQ(nearOne.CDF(x), 1);
}

// A spread too small beside its location leaves both ends of the support on
// the same double: one number, whose CDF cannot come back to p.
TEST_F(LocationScaleFamilyTest, RefuseASupportThatRoundsToOneNumber) {
  struct Case {
    const char* spec;
    const char* family;
  } cases[] = {
      {"Weibull(1e-10,1,1e10)", "Weibull"}, {"ExpoNo(710,1)", "ExpoNo"},       {"ExpoNo(-1000,1)", "ExpoNo"},
      {"ExpoNo(0,1e-20)", "ExpoNo"},        {"Laplace(1e10,1e-10)", "Laplace"}, {"Logistic(1e10,-1e-10)", "Logistic"},
      {"Cauchy(1e20,1e-10)", "Cauchy"},     {"ExtremeVal(1e10,1e-10)", "ExtremeVal"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<GenericRV> rv;
    std::string text = CapturedStderr([&] { rv = DistributionFromText(c.spec); });
    ASSERT_NE(rv, nullptr) << c.spec;
    EXPECT_FALSE(rv->Initialized) << c.spec;
    EXPECT_EQ(text, WarningText(std::string("Trying to initialize ") + c.family +
                                " distrib. with a spread too small to show: all values round to one number."));
  }
}

// ---------------------------------------------------------- parameter lists

TEST_F(LocationScaleFamilyTest, ParameterListsCarryTheParametersInOrder) {
  struct Case {
    const char* spec;
    std::vector<double> reported;    // Unconstrained: square roots of the parameters above 0
    std::vector<double> replacement;  // set back, Unconstrained
    const char* name;                 // after the set
  } cases[] = {
      {"Weibull(4,9,-1)", {2, 3, -1}, {1, 2, 5}, "Weibull(1,4,5)"},
      {"ExpoNo(-1,4)", {-1, 2}, {0.5, 3}, "ExpoNo(0.5,9)"},
      {"Laplace(-1,4)", {-1, 2}, {2, 1}, "Laplace(2,1)"},
      {"Logistic(3,-2)", {3, -2}, {1, 5}, "Logistic(1,5)"},
      {"Cauchy(-1,4)", {-1, 2}, {0, 0.5}, "Cauchy(0,0.25)"},
      {"Rayleigh(9)", {3}, {2}, "Rayleigh(4)"},
      {"ExtremeVal(3,2)", {3, 2}, {-1, 4}, "ExtremeVal(-1,4)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec);
    auto rv = Built(c.spec);
    if (!rv) continue;
    ParameterList out;
    out.Unconstrained = true;
    rv->ReportParameters(out);
    ASSERT_EQ(out.ValueCursor, static_cast<int16_t>(c.reported.size()));
    for (size_t i = 0; i < c.reported.size(); ++i) EXPECT_DOUBLE_EQ(out.Values[i], c.reported[i]) << i;
    ParameterList in;
    in.Unconstrained = true;
    for (size_t i = 0; i < c.replacement.size(); ++i) in.Values[i] = c.replacement[i];
    Quorv().LastWarning = WarningLevel::kUndefinedOperation;
    rv->SetParameters(in);
    EXPECT_EQ(Quorv().LastWarning, 0);
    EXPECT_EQ(rv->Name, c.name);
  }
}

TEST_F(LocationScaleFamilyTest, FixedParametersAreKeptAndRefusalsShow) {
  LaplaceRV l;
  ASSERT_TRUE(l.Init(1, 2));
  ParameterList list;
  list.FixedFlags[0] = 'F';  // Location fixed
  list.Values[0] = 0;        // Scale 0: refused
  CapturedStderr([&] { l.SetParameters(list); });
  EXPECT_EQ(Quorv().LastWarning, WarningLevel::kRefusedParameters);
  EXPECT_EQ(l.Name, "Laplace(1,2)");
  ParameterList again;
  again.FixedFlags[0] = 'F';
  again.Values[0] = 5;
  l.SetParameters(again);
  EXPECT_EQ(l.Name, "Laplace(1,5)");
}

TEST_F(LocationScaleFamilyTest, CosineHasNoParametersToExchange) {
  auto rv = Built("Cosine");
  ParameterList list;
  Quorv().LastWarning = WarningLevel::kNoUpperTail;
  rv->ReportParameters(list);
  rv->SetParameters(list);
  EXPECT_EQ(list.ValueCursor, 0);
  EXPECT_EQ(list.FlagCursor, 0);
  EXPECT_EQ(Quorv().LastWarning, WarningLevel::kNoUpperTail);  // not even cleared
}

}  // namespace
}  // namespace quorv
