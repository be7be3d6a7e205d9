#include "families/continuous/beta_family.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "framework/quorv_state.h"
#include "framework/uniform_rv.h"
#include "numeric/incomplete_beta.h"
#include "numeric/ln_gamma.h"
#include "support/family_properties.h"
#include "support/library_test.h"

namespace quorv {
namespace {

using testing::CapturedStderr;
using testing::SampleFitsCdf;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// The incomplete beta function's continued fraction stops at a relative
// change of 3e-7, which leaves the CDF within about 1e-7 of the truth.
constexpr double kCdfTolerance = 1e-6;
// The densities go through the Lanczos ln Gamma, good to about 2e-10.
constexpr double kDensityRelativeTolerance = 1e-8;
constexpr int kFitDraws = 4000;

/// The two console lines of a warning.
std::string WarningText(const std::string& message) { return "   Warning from UQuorv1:\n     " + message + "\n"; }

/// A reference point: scipy's CDF and density of the family at x.
struct Reference {
  double x, cdf, pdf;
};

void ExpectMatches(GenericRV& rv, const Reference& r) {
  EXPECT_NEAR(rv.CDF(r.x), r.cdf, kCdfTolerance) << rv.Name << " at " << r.x;
  EXPECT_NEAR(static_cast<double>(rv.PDF(r.x)), r.pdf, kDensityRelativeTolerance * r.pdf) << rv.Name << " at " << r.x;
}

/// Calls `measure` and checks it reports a missing moment: +Inf after the
/// level-5 warning with `message`.
void ExpectMissingMoment(const std::function<double()>& measure, const std::string& message) {
  Quorv().LastWarning = 0;
  double value = 0;
  std::string text = CapturedStderr([&] { value = measure(); });
  EXPECT_EQ(value, kInfinity);
  EXPECT_EQ(Quorv().LastWarning, WarningLevel::kUndefinedMeasure);
  EXPECT_EQ(text, WarningText(message));
}

class BetaFamilyTest : public testing::LibraryTest {};

// ---------------------------------------------------------------- t

TEST_F(BetaFamilyTest, tMatchesReferenceValues) {
  // t(df) is scipy's t(df): stats.t.cdf(x, df), stats.t.pdf(x, df).
  const struct {
    int16_t df;
    Reference point;
  } kCases[] = {
      {1, {-3.0, 0.10241638234956672, 0.031830988618379075}},
      {1, {1.0, 0.7500000000000002, 0.15915494309189537}},
      {2, {0.5, 0.6666666666666667, 0.29629629629629634}},
      {5, {2.015048373, 0.9499999999787542, 0.06379679892332538}},
      {10, {-2.228138852, 0.02499999999941824, 0.042384984668483956}},
      {30, {1.3, 0.8982495207309416, 0.1691906485407126}},
      {1000, {-0.7, 0.24204505699630124, 0.3121181528713703}},
      {32767, {2.5, 0.9937879105576414, 0.01753171890776128}},
  };
  for (const auto& c : kCases) {
    tRV t;
    ASSERT_TRUE(t.Init(c.df));
    ExpectMatches(t, c.point);
  }
}

TEST_F(BetaFamilyTest, tIsSymmetricAboutZero) {
  for (int16_t df : std::initializer_list<int16_t>{1, 3, 10}) {
    tRV t;
    ASSERT_TRUE(t.Init(df));
    EXPECT_EQ(t.CDF(0), 0.5);
    for (double x : {0.3, 1.7, 12.0}) EXPECT_NEAR(t.CDF(-x) + t.CDF(x), 1, 1e-15) << df << " " << x;
    EXPECT_EQ(t.Min, -t.Max);
    EXPECT_EQ(t.Mean(), 0);
    EXPECT_EQ(t.RelSkewness(), 0);
  }
  tRV t;
  ASSERT_TRUE(t.Init(10));
  EXPECT_EQ(t.Name, "t(10)");
  EXPECT_EQ(t.FamilyCode, 15);
  EXPECT_EQ(t.FPart.Name, "F(1,10)");
}

TEST_F(BetaFamilyTest, tBoundsAreTheRootOfTheFPartsMax) {
  tRV t;
  ASSERT_TRUE(t.Init(10));
  EXPECT_EQ(t.Max, std::sqrt(t.FPart.Max));
  // Both tails together hold 1e-8 beyond the bounds.
  EXPECT_NEAR(2 * (1 - t.CDF(t.Max)), 1e-8, 1e-10);
  // t(1) is built on F(1,1), whose Max stops at the provisional 10000: its
  // bounds are +-100 and P(|t| > 100) = 0.0063659855298165095 (2 * stats.t.sf(100, 1)).
  tRV cauchy;
  ASSERT_TRUE(cauchy.Init(1));
  EXPECT_NEAR(cauchy.Max, 100, 1e-4);
  EXPECT_NEAR(2 * (1 - cauchy.CDF(cauchy.Max)), 0.0063659855298165095, 1e-6);
}

TEST_F(BetaFamilyTest, tMomentsThatExistAreClosedForms) {
  tRV t;
  ASSERT_TRUE(t.Init(5));
  EXPECT_DOUBLE_EQ(t.Variance(), 5.0 / 3);
  EXPECT_DOUBLE_EQ(t.Kurtosis(), 9);
  ASSERT_TRUE(t.Init(3));
  EXPECT_DOUBLE_EQ(t.Variance(), 3);
  EXPECT_DOUBLE_EQ(t.SD(), std::sqrt(3.0));
}

// nu/(nu - 2) and 6/(nu - 4) + 3 would give a negative variance for t(1), a
// kurtosis of -3 for t(3) and a silent division by zero at 2 and 4.
TEST_F(BetaFamilyTest, tMomentsThatDoNotExistAreInfiniteAfterAWarning) {
  const std::string noVariance = "t variance does not exist for df <= 2.";
  const std::string noKurtosis = "t kurtosis does not exist for df <= 4.";
  for (int16_t df : std::initializer_list<int16_t>{1, 2}) {
    tRV t;
    ASSERT_TRUE(t.Init(df));
    ExpectMissingMoment([&] { return t.Variance(); }, noVariance);
    ExpectMissingMoment([&] { return t.SD(); }, noVariance);
  }
  for (int16_t df : std::initializer_list<int16_t>{1, 3, 4}) {
    tRV t;
    ASSERT_TRUE(t.Init(df));
    ExpectMissingMoment([&] { return t.Kurtosis(); }, noKurtosis);
  }
}

TEST_F(BetaFamilyTest, tRefusesDegreesOfFreedomBelowOne) {
  for (int16_t df : std::initializer_list<int16_t>{0, -5}) {
    tRV t;
    Quorv().LastWarning = 0;
    std::string text = CapturedStderr([&] { EXPECT_FALSE(t.Init(df)); });
    EXPECT_FALSE(t.Initialized);
    EXPECT_EQ(Quorv().LastWarning, WarningLevel::kRefusedParameters);
    EXPECT_EQ(text, WarningText("Tried to initialize t distrib. with non-positive degrees of freedom."));
  }
  tRV t;
  ASSERT_TRUE(t.Init(4));
  double max = t.Max;
  CapturedStderr([&] { t.Init(0); });
  EXPECT_TRUE(t.Initialized);
  EXPECT_EQ(t.Name, "t(4)");
  EXPECT_EQ(t.Max, max);
}

// The ln Gamma terms are taken once per object; the density must stay the
// same double as the formula with every term evaluated afresh.
TEST_F(BetaFamilyTest, tDensityEqualsTheFormulaEvaluatedInFull) {
  for (int16_t df : std::initializer_list<int16_t>{1, 7, 32767}) {
    tRV t;
    ASSERT_TRUE(t.Init(df));
    const double nu = df;
    for (double x : {-40.0, -1.5, 0.0, 0.25, 3.0, 1e10}) {
      const long double square = static_cast<long double>(x) * x / nu + 1;
      const long double literal =
          std::exp(static_cast<long double>(LnGamma((1 + nu) / 2)) - LnGamma(nu / 2) -
                   std::log(square) * (1 + nu) / 2) /
          std::sqrt(std::numbers::pi_v<long double> * nu);
      EXPECT_EQ(t.PDF(x), literal) << df << " " << x;
    }
  }
}

TEST_F(BetaFamilyTest, tDrawsTheFPartThenTheSign) {
  tRV t;
  ASSERT_TRUE(t.Init(6));
  std::vector<double> draws;
  for (int i = 0; i < 20; ++i) draws.push_back(t.Random());
  ResetQuorvForTests();
  for (double draw : draws) {
    double f = t.FPart.Random();
    double u = StdUniform().Random();
    EXPECT_EQ(draw, u <= 0.5 ? -std::sqrt(f) : std::sqrt(f));
  }
}

TEST_F(BetaFamilyTest, tSamplesFitTheCdf) {
  for (int16_t df : std::initializer_list<int16_t>{1, 3, 30}) {
    tRV t;
    ASSERT_TRUE(t.Init(df));
    EXPECT_TRUE(SampleFitsCdf(t, kFitDraws)) << df;
  }
}

TEST_F(BetaFamilyTest, tParametersTravelThroughTheList) {
  tRV t;
  ASSERT_TRUE(t.Init(10));
  ParameterList report;
  report.Unconstrained = true;
  t.ReportParameters(report);
  EXPECT_DOUBLE_EQ(report.Values[0], 3);  // sqrt(10 - 1)

  const struct {
    double df;
    const char* name;
    uint8_t lastWarning;
    const char* text;
  } kCases[] = {
      {2.5, "t(2)", 0, ""},  // ties go to the even neighbour
      {3.5, "t(4)", 0, ""},
      {40000, "t(10)", 3, "Tried to initialize t distrib. with df > 32767."},
      {0.4, "t(10)", 3, "Tried to initialize t distrib. with non-positive degrees of freedom."},
  };
  for (const auto& c : kCases) {
    ASSERT_TRUE(t.Init(10));
    ParameterList set;
    set.Values[0] = c.df;
    std::string text = CapturedStderr([&] { t.SetParameters(set); });
    EXPECT_EQ(t.Name, c.name) << c.df;
    EXPECT_EQ(Quorv().LastWarning, c.lastWarning) << c.df;
    EXPECT_EQ(text, *c.text ? WarningText(c.text) : "") << c.df;
  }
}

// ---------------------------------------------------------------- F

TEST_F(BetaFamilyTest, FMatchesReferenceValues) {
  // F(m,n) is scipy's f(m, n): stats.f.cdf(x, m, n), stats.f.pdf(x, m, n).
  const struct {
    double m, n;
    Reference point;
  } kCases[] = {
      {1, 1, {0.5, 0.39182655203060734, 0.30010543871903544}},
      {1, 5, {6.607890974, 0.9500000000035008, 0.011801914794978515}},
      {2, 5, {0.2, 0.17502533552008206, 0.7638654300739987}},
      {5, 10, {1.0, 0.5348805734622, 0.4954797834866378}},
      {5, 10, {3.32583453, 0.9499999999832374, 0.040586237126412794}},
      {30, 2, {0.8, 0.3010013241411075, 0.4341365252035226}},
      {100, 100, {1.2, 0.8182469803874894, 1.0949817794544485}},
      {3, 12, {0.05, 0.015505618936192981, 0.44806281388356056}},
  };
  for (const auto& c : kCases) {
    FRV f;
    ASSERT_TRUE(f.Init(c.m, c.n));
    ExpectMatches(f, c.point);
  }
}

// The density's x-free terms and the CDF's ln Gamma part are taken once per
// object; both must stay the same doubles as the formulas in full.
TEST_F(BetaFamilyTest, FDensityAndCdfEqualTheFormulasEvaluatedInFull) {
  const struct {
    double m, n;
  } kCases[] = {{1, 1}, {2, 7}, {5, 10}, {3000, 20}};
  for (const auto& c : kCases) {
    FRV f;
    ASSERT_TRUE(f.Init(c.m, c.n));
    const long double m = c.m;
    const long double n = c.n;
    for (double x : {1e-6, 0.3, 1.0, 4.5, 900.0}) {
      const long double literalDensity =
          std::exp(static_cast<long double>(LnGamma(static_cast<double>((m + n) / 2))) -
                   LnGamma(static_cast<double>(m / 2)) - LnGamma(static_cast<double>(n / 2)) +
                   (m / 2) * std::log(m) + (n / 2) * std::log(n) +
                   ((m - 2) / 2) * std::log(static_cast<long double>(x)) - ((m + n) / 2) * std::log(m * x + n));
      EXPECT_EQ(f.PDF(x), literalDensity) << f.Name << " " << x;
      EXPECT_EQ(f.CDF(x), 1 - BETAI(c.n / 2, c.m / 2, c.n / (c.n + c.m * x))) << f.Name << " " << x;
    }
  }
}

TEST_F(BetaFamilyTest, FHasNothingAtOrBelowZero) {
  FRV f;
  ASSERT_TRUE(f.Init(2, 5));
  // No logarithm of 0 and no incomplete beta function outside [0, 1] (which
  // would stop for the Enter key): plain zeros, without a word.
  std::string text = CapturedStderr([&] {
    for (double x : {0.0, -1.0, -1e300}) {
      EXPECT_EQ(f.PDF(x), 0) << x;
      EXPECT_EQ(f.CDF(x), 0) << x;
    }
  });
  EXPECT_EQ(text, "");
  EXPECT_EQ(f.PDF(kInfinity), 0);
  EXPECT_EQ(f.CDF(kInfinity), 1);
}

// A search for Min from 0 within [0, 10000] stops within 1e-3 of 0, near
// 3e-4: that leaves 1.35% below Min for F(1,10) (stats.f.cdf(3e-4, 1, 10))
// and 3e-4 for F(2,10), and the low quantiles stick at Min.
TEST_F(BetaFamilyTest, FMinIsTheLowerTailBoundNotASearch) {
  FRV f;
  ASSERT_TRUE(f.Init(1, 10));
  EXPECT_EQ(f.Min, LowerTailProb());
  EXPECT_NEAR(f.CDF(f.Min), 7.782167665053313e-05, 1e-7);  // stats.f.cdf(1e-8, 1, 10)
  ASSERT_TRUE(f.Init(2, 10));
  EXPECT_EQ(f.Min, LowerTailProb());
  // The bisection resolves 1e-7 of the width (about 1.3e-5 here) where the
  // density is about 1.
  EXPECT_NEAR(f.CDF(f.InverseCDF(1e-4)), 1e-4, 2e-5);
}

// Max is searched above the lower quantile, which a halving of [0, 10000]
// places at 0.0002980232238769531, not from 0 (127.78013944625854) nor from
// the Min of 1e-8 that stands in for it. Reference: the halving written out
// in Python (mid = (lo + hi)/2, keep the upper half when stats.f.cdf(mid, 5,
// 10) >= p, stop when hi - lo <= 1e-7 (hi0 - lo0) or mid repeats); the
// quantile itself is stats.f.ppf(0.99999999, 5, 10) = 127.78042737933411.
TEST_F(BetaFamilyTest, FMaxIsSearchedAboveTheLowerQuantile) {
  FRV f;
  ASSERT_TRUE(f.Init(5, 10));
  EXPECT_NEAR(f.Max, 127.78043366133751, 1e-9);
  EXPECT_EQ(f.Min, LowerTailProb());
}

TEST_F(BetaFamilyTest, FMaxIsTheFarQuantileOrTheProvisionalCap) {
  FRV f;
  ASSERT_TRUE(f.Init(5, 10));
  EXPECT_NEAR(1 - f.CDF(f.Max), 1e-8, 1e-10);
  // Beyond 10000: stats.f.sf(10000, 1, 1) and stats.f.sf(10000, 100, 1).
  const struct {
    double m, n, beyondCap;
  } kCapped[] = {{1, 1, 0.006365985529816512}, {100, 1, 0.007958789765571498}};
  for (const auto& c : kCapped) {
    ASSERT_TRUE(f.Init(c.m, c.n));
    EXPECT_NEAR(f.Max, 10000, 1e-3) << f.Name;  // the search's tolerance
    EXPECT_NEAR(1 - f.CDF(f.Max), c.beyondCap, 1e-6) << f.Name;
  }
}

TEST_F(BetaFamilyTest, FMeanAndVarianceAreClosedFormsWhereTheyExist) {
  FRV f;
  ASSERT_TRUE(f.Init(5, 10));
  EXPECT_DOUBLE_EQ(f.Mean(), 1.25);
  EXPECT_DOUBLE_EQ(f.Variance(), 2.0 * 100 * 13 / (5 * 64 * 6));
  // So narrow a peak that integrating the density over [Min, Max] finds
  // almost nothing (a mean near 3e-7).
  ASSERT_TRUE(f.Init(2e5, 2e5));
  EXPECT_DOUBLE_EQ(f.Mean(), 2e5 / (2e5 - 2));
  // Where they do not exist: the moments of F cut at Max, finite, and every
  // measure built on them a number.
  const struct {
    double m, n;
  } kHeavy[] = {{3, 2}, {3, 4}, {1, 1}};
  for (const auto& c : kHeavy) {
    ASSERT_TRUE(f.Init(c.m, c.n));
    CapturedStderr([&] {  // the integrals may warn that they did not converge
      for (double measure : {f.Mean(), f.Variance(), f.SD(), f.MMMSD(), f.RelSkewness(), f.Kurtosis()}) {
        EXPECT_TRUE(std::isfinite(measure)) << f.Name << " " << measure;
      }
    });
    EXPECT_GT(f.Variance(), 0) << f.Name;
  }
  ASSERT_TRUE(f.Init(3, 4));
  EXPECT_DOUBLE_EQ(f.Mean(), 2);
}

TEST_F(BetaFamilyTest, FRefusesDegreesOfFreedomItCannotDeliver) {
  const struct {
    double m, n;
    const char* message;
  } kCases[] = {
      {-1, 5, "Non-positive degrees of freedom in F distribution:      -1.00       5.00"},
      {2, 0, "Non-positive degrees of freedom in F distribution:       2.00       0.00"},
      {0.5, 5, "Degrees of freedom of F distribution outside 1 .. 2000000:       0.50       5.00"},
      {3, 3e6, "Degrees of freedom of F distribution outside 1 .. 2000000:       3.00 3000000.00"},
  };
  for (const auto& c : kCases) {
    FRV f;
    Quorv().LastWarning = 0;
    std::string text = CapturedStderr([&] { EXPECT_FALSE(f.Init(c.m, c.n)); });
    EXPECT_FALSE(f.Initialized);
    EXPECT_EQ(Quorv().LastWarning, WarningLevel::kRefusedParameters);
    EXPECT_EQ(text, WarningText(c.message));
  }
}

TEST_F(BetaFamilyTest, FDrawsAreTheRatioOfItsBetaPart) {
  FRV f;
  ASSERT_TRUE(f.Init(5, 10));
  EXPECT_EQ(f.BetaPart.Name, "Beta(2.5,5)");
  std::vector<double> draws;
  for (int i = 0; i < 20; ++i) draws.push_back(f.Random());
  ResetQuorvForTests();
  for (double draw : draws) {
    double x = f.BetaPart.Random();
    EXPECT_EQ(draw, 10 * x / 5 / (1 - x));
  }
}

TEST_F(BetaFamilyTest, FSamplesFitTheCdf) {
  const struct {
    double m, n;
  } kCases[] = {{1, 1}, {3, 7}, {40, 2}, {2e6, 1}};
  for (const auto& c : kCases) {
    FRV f;
    ASSERT_TRUE(f.Init(c.m, c.n));
    EXPECT_TRUE(SampleFitsCdf(f, kFitDraws)) << f.Name;
  }
}

TEST_F(BetaFamilyTest, FParametersTravelThroughTheList) {
  FRV f;
  ASSERT_TRUE(f.Init(5, 10));
  ParameterList report;
  report.Unconstrained = true;
  f.ReportParameters(report);
  EXPECT_DOUBLE_EQ(report.Values[0], 2);  // sqrt(5 - 1)
  EXPECT_DOUBLE_EQ(report.Values[1], 3);  // sqrt(10 - 1)

  ParameterList set;
  set.Values[0] = 2.5;  // ties go to the even neighbour
  set.Values[1] = 3.5;
  f.SetParameters(set);
  EXPECT_EQ(f.Name, "F(2,4)");
  EXPECT_EQ(Quorv().LastWarning, 0);

  ParameterList refused;
  refused.Values[0] = 0.4;
  refused.Values[1] = 7;
  std::string text = CapturedStderr([&] { f.SetParameters(refused); });
  EXPECT_EQ(text, WarningText("Non-positive degrees of freedom in F distribution:       0.00       7.00"));
  EXPECT_EQ(Quorv().LastWarning, WarningLevel::kRefusedParameters);
  EXPECT_EQ(f.Name, "F(2,4)");
}

// ---------------------------------------------------------------- Beta

TEST_F(BetaFamilyTest, BetaMatchesReferenceValues) {
  // Beta(A,B) is scipy's beta(A, B): stats.beta.cdf(x, A, B), stats.beta.pdf(x, A, B).
  const struct {
    double a, b;
    Reference point;
  } kCases[] = {
      {1, 1, {0.3, 0.3, 1}},
      {2, 3, {0.25, 0.26171875, 1.6875}},
      {0.5, 0.5, {0.01, 0.06376856085851985, 3.1991347258556537}},
      {0.5, 0.5, {0.7, 0.6309898804344546, 0.6946091180428566}},
      {5, 1, {0.9, 0.5904900000000001, 3.2805}},
      {0.2, 3, {1e-4, 0.2091989280650073, 418.32812463329003}},
      {50, 70, {0.4, 0.35913460883449305, 8.3594285269244}},
      {1e3, 2e3, {0.34, 0.781215091160667, 34.069073065027986}},
  };
  for (const auto& c : kCases) {
    BetaRV beta;
    ASSERT_TRUE(beta.Init(c.a, c.b));
    ExpectMatches(beta, c.point);
  }
}

TEST_F(BetaFamilyTest, BetaOfOneAndOneIsTheUniform) {
  BetaRV beta;
  ASSERT_TRUE(beta.Init(1, 1));
  EXPECT_EQ(beta.Name, "Beta(1,1)");
  EXPECT_EQ(beta.FamilyCode, 13);
  EXPECT_EQ(beta.Spread, 1);
  EXPECT_EQ(beta.Offset, 2);
  EXPECT_EQ(beta.Min, 1e-8);
  EXPECT_EQ(beta.Max, 0.99999999);
  for (double x : {0.1, 0.5, 0.9}) {
    EXPECT_NEAR(static_cast<double>(beta.PDF(x)), 1, 1e-9) << x;
    EXPECT_NEAR(beta.CDF(x), x, 1e-10) << x;  // through the ln Gamma terms of the leading factor
  }
}

TEST_F(BetaFamilyTest, BetaMomentsAreClosedForms) {
  BetaRV beta;
  ASSERT_TRUE(beta.Init(2, 3));
  EXPECT_DOUBLE_EQ(beta.Mean(), 0.4);
  EXPECT_DOUBLE_EQ(beta.Variance(), 0.04);
  EXPECT_DOUBLE_EQ(beta.RelSkewness(), 2.0 / 7);
  EXPECT_DOUBLE_EQ(beta.Kurtosis(), 792.0 / 336);
}

TEST_F(BetaFamilyTest, BetaSpreadAndOffsetSetUpChengsAlgorithm) {
  const struct {
    double a, b, spread;
  } kCases[] = {{0.5, 0.5, 0.5}, {0.3, 4, 0.3}, {4, 1, 1}, {2, 3, std::sqrt(7.0 / 3)}};
  for (const auto& c : kCases) {
    BetaRV beta;
    ASSERT_TRUE(beta.Init(c.a, c.b));
    EXPECT_DOUBLE_EQ(beta.Spread, c.spread) << beta.Name;
    EXPECT_DOUBLE_EQ(beta.Offset, c.a + c.spread) << beta.Name;
    EXPECT_EQ(beta.SumAB, c.a + c.b);
  }
}

// At exactly 0 or 1 the formula takes 0 times the logarithm of 0 when the
// exponent there is 0, which is NaN; the density's finite limit is wanted.
TEST_F(BetaFamilyTest, BetaDensityAtTheEndsIsTheFiniteLimitOrZero) {
  const struct {
    double a, b, x, density;
  } kCases[] = {
      {1, 3, 0, 3},   {2, 1, 1, 2},   {1, 1, 0, 1},   {1, 1, 1, 1},
      {1, 0.5, 0, 0.5},                                      // finite at 0, infinite at 1
      {0.5, 2, 0, 0}, {3, 0.5, 1, 0},                        // infinite there: 0
      {2, 3, 0, 0},   {2, 3, 1, 0},                          // the density vanishes there
  };
  for (const auto& c : kCases) {
    BetaRV beta;
    ASSERT_TRUE(beta.Init(c.a, c.b));
    std::string text = CapturedStderr([&] {
      EXPECT_NEAR(static_cast<double>(beta.PDF(c.x)), c.density, 1e-9) << beta.Name << " at " << c.x;
    });
    EXPECT_EQ(text, "");
  }
}

TEST_F(BetaFamilyTest, BetaDensityOutsideTheUnitIntervalWarns) {
  BetaRV beta;
  ASSERT_TRUE(beta.Init(2, 2));
  EXPECT_NEAR(static_cast<double>(beta.PDF(0.5)), 1.5, 1e-9);
  for (double x : {1.5, -0.1}) {
    Quorv().LastWarning = 0;
    long double density = 1;
    std::string text = CapturedStderr([&] { density = beta.PDF(x); });
    EXPECT_EQ(density, 0);
    EXPECT_EQ(Quorv().LastWarning, WarningLevel::kOutsideSupport);
    EXPECT_EQ(text, WarningText("Beta distribution goes from 0 to 1."));
  }
}

TEST_F(BetaFamilyTest, BetaRefusesShapesItCannotDeliver) {
  const std::string nonPositive = "Tried to initialize Beta distrib. with A or B <= 0";
  const std::string outside = "Tried to initialize Beta distrib. with A or B outside 1E-10 .. 1000000";
  const struct {
    double a, b;
    std::string message, values;
  } kCases[] = {
      {0, 2, nonPositive, "0 and 2"},
      {1.5, -1, nonPositive, "1.5 and -1"},
      {2e6, 1, outside, "2000000 and 1"},
      {1e-11, 1, outside, "0 and 1"},
  };
  for (const auto& c : kCases) {
    BetaRV beta;
    Quorv().LastWarning = 0;
    std::string text = CapturedStderr([&] { EXPECT_FALSE(beta.Init(c.a, c.b)); });
    EXPECT_FALSE(beta.Initialized);
    EXPECT_EQ(Quorv().LastWarning, WarningLevel::kRefusedParameters);
    EXPECT_EQ(text, WarningText(c.message) + "   Requested values were " + c.values + "\n");
  }
}

TEST_F(BetaFamilyTest, BetaCdfEqualsTheIncompleteBetaFunction) {
  const struct {
    double a, b;
  } kCases[] = {{0.5, 0.5}, {2, 3}, {1e3, 2e3}};
  for (const auto& c : kCases) {
    BetaRV beta;
    ASSERT_TRUE(beta.Init(c.a, c.b));
    for (double x : {1e-9, 0.2, 0.34, 0.5, 0.97}) EXPECT_EQ(beta.CDF(x), BETAI(c.a, c.b, x)) << beta.Name << x;
    EXPECT_EQ(beta.CDF(0), 0);
    EXPECT_EQ(beta.CDF(1), 1);
  }
}

TEST_F(BetaFamilyTest, BetaSamplesFitTheCdf) {
  const struct {
    double a, b;
  } kCases[] = {{2, 3}, {0.5, 0.5}, {0.2, 1.5}, {1, 1}, {1e3, 2e3}};
  for (const auto& c : kCases) {
    BetaRV beta;
    ASSERT_TRUE(beta.Init(c.a, c.b));
    EXPECT_TRUE(SampleFitsCdf(beta, kFitDraws)) << beta.Name;
  }
}

// With tiny shapes A e^V overflows for half the draws; W / (B + W) is then
// NaN, and ln(SumAB / (B + W)) = -Inf would reject every such draw, leaving
// only zeros. Beta(1e-10,1e-10) is as good as a fair coin on {0, 1}.
TEST_F(BetaFamilyTest, BetaDrawsWithOverflowingWStayInTheUnitInterval) {
  const struct {
    double a, b;
  } kCases[] = {{1e-10, 1e-10}, {1e-5, 0.01}, {1e6, 1e-10}, {0.5, 1e6}, {1e-10, 1}};
  for (const auto& c : kCases) {
    BetaRV beta;
    ASSERT_TRUE(beta.Init(c.a, c.b));
    for (int i = 0; i < 2000; ++i) {
      double x = beta.Random();
      ASSERT_TRUE(x >= 0 && x <= 1) << beta.Name << " drew " << x;
    }
  }
  BetaRV coin;
  ASSERT_TRUE(coin.Init(1e-10, 1e-10));
  int ones = 0;
  constexpr int kDraws = 2000;
  for (int i = 0; i < kDraws; ++i) ones += coin.Random() == 1;
  EXPECT_NEAR(ones, kDraws / 2, 4 * std::sqrt(kDraws / 4.0));  // four standard deviations
}

TEST_F(BetaFamilyTest, BetaParametersTravelThroughTheList) {
  BetaRV beta;
  ASSERT_TRUE(beta.Init(2.25, 4));
  ParameterList report;
  report.Unconstrained = true;
  beta.ReportParameters(report);
  EXPECT_DOUBLE_EQ(report.Values[0], 1.5);
  EXPECT_DOUBLE_EQ(report.Values[1], 2);
  ParameterList set;
  set.Values[0] = 7;
  set.FixedFlags[0] = 'F';  // A fixed: the first value taken is B
  beta.SetParameters(set);
  EXPECT_EQ(beta.Name, "Beta(2.25,7)");
  EXPECT_EQ(Quorv().LastWarning, 0);
}

}  // namespace
}  // namespace quorv
