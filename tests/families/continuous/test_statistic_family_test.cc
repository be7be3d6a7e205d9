#include "families/continuous/test_statistic_family.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <string>

#include "framework/quorv_state.h"
#include "language/builder.h"
#include "support/library_test.h"

namespace quorv {
namespace {

using testing::CapturedStderr;

/// The two console lines of a warning.
std::string WarningText(const std::string& message) {
  return "   Warning from UQuorv1:\n     " + message + "\n";
}

/// Standard normal CDF from the C library's erfc, independent of AS 66.
double Phi(double z) { return 0.5 * std::erfc(-z / std::numbers::sqrt2); }

/// A parameter list that sets every parameter it is given, in plain form.
ParameterList ListOf(std::initializer_list<double> values) {
  ParameterList list;
  size_t i = 0;
  for (double v : values) list.Values[i++] = v;
  return list;
}

class TestStatisticFamilyTest : public testing::LibraryTest {};

// ---------------------------------------------------------------- Geary

TEST_F(TestStatisticFamilyTest, GearyOf25MatchesItsNormalApproximation) {
  GearyRV g;
  ASSERT_TRUE(g.Init(25));
  EXPECT_EQ(g.Name, "Geary(25)");
  EXPECT_EQ(g.FamilyCode, 16);
  EXPECT_EQ(g.Min, 0);
  EXPECT_DOUBLE_EQ(g.RootN, 5);
  EXPECT_DOUBLE_EQ(g.CDF(0.7979), 0.5);
  EXPECT_DOUBLE_EQ(g.InverseCDF(0.5), 0.7979);
  // The normal quantile is good to double precision (formula 26.2.23 was
  // off by up to 4.5e-4 * 0.2123 / 5 = 1.9e-5 here).
  EXPECT_NEAR(g.InverseCDF(Phi(1)), 0.7979 + 0.2123 / 5, 1e-15);
  EXPECT_NEAR(g.Max, 0.7979 + 0.2123 / 5 * 5.612001243305505, 1e-15);  // scipy.stats.norm.ppf(0.99999999)
  // AS 66 is good to about 1e-9 in probability.
  for (double x : {0.7, 0.75, 0.85, 0.9}) EXPECT_NEAR(g.CDF(x), Phi((x - 0.7979) * 5 / 0.2123), 1e-9) << x;
}

// ---------------------------------------------------------------- Lilliefors

TEST_F(TestStatisticFamilyTest, LillieforsGivesTheDallalWilkinsonUpperTail) {
  LillieforsRV l;
  ASSERT_TRUE(l.Init(20));
  EXPECT_EQ(l.Name, "Lilliefors(20)");
  EXPECT_EQ(l.FamilyCode, 17);
  EXPECT_EQ(l.Min, 0);
  EXPECT_EQ(l.Max, 1);
  EXPECT_EQ(l.CDF(0.15), 1);  // the fitted value, about 0.281, is beyond the fit's 0.1
  // The digits the worked examples give.
  EXPECT_NEAR(l.CDF(0.2), 0.0351, 5e-5);
  EXPECT_NEAR(l.CDF(0.25), 0.00197, 5e-6);
}

TEST_F(TestStatisticFamilyTest, LillieforsScalesLargeSamplesToOneHundred) {
  LillieforsRV large;
  ASSERT_TRUE(large.Init(400));
  LillieforsRV hundred;
  ASSERT_TRUE(hundred.Init(100));
  const double scale = std::pow(4.0, 0.49);
  for (double x : {0.04, 0.06, 0.08}) EXPECT_NEAR(large.CDF(x), hundred.CDF(x * scale), 1e-15) << x;
}

// A p-value function is no distribution, but the generic operations on it must
// stay finite and within its bounds: a run with it must not hang or print NaN.
TEST_F(TestStatisticFamilyTest, LillieforsGenericOperationsStayFinite) {
  for (int16_t n : {int16_t{5}, int16_t{20}, int16_t{400}}) {
    LillieforsRV l;
    ASSERT_TRUE(l.Init(n));
    // The moments' integrals of a step may warn that they did not converge.
    CapturedStderr([&] {
      for (double p : {0.0, 1e-8, 0.3, 0.9, 1.0}) {
        double q = l.InverseCDF(p);
        EXPECT_TRUE(q >= 0 && q <= 1) << n << " " << p << " " << q;
      }
      for (int i = 0; i < 20; ++i) {
        double x = l.Random();
        EXPECT_TRUE(x >= 0 && x <= 1) << n << " " << x;
      }
      EXPECT_TRUE(std::isfinite(l.Mean())) << n;
      EXPECT_TRUE(std::isfinite(l.SD())) << n;
      EXPECT_TRUE(std::isfinite(static_cast<double>(l.PDF(0.5)))) << n;
    });
  }
}

// ---------------------------------------------------------------- StudRng

TEST_F(TestStatisticFamilyTest, StudRngMatchesTheStudentizedRange) {
  struct Case {
    int16_t df;
    int16_t nSamples;
    double q;
    double expected;
  };
  // StudRng(df, r) is scipy's studentized_range(r, df).
  const Case kCases[] = {
      {10, 4, 1, 0.107986},     // studentized_range.cdf(1, 4, 10)
      {10, 4, 2, 0.481037},     // studentized_range.cdf(2, 4, 10)
      {10, 4, 3, 0.788889},     // studentized_range.cdf(3, 4, 10)
      {10, 4, 5, 0.976554},     // studentized_range.cdf(5, 4, 10)
      {5, 3, 0.5, 0.065701},    // studentized_range.cdf(0.5, 3, 5)
      {5, 3, 2, 0.597638},      // studentized_range.cdf(2, 3, 5)
      {5, 3, 5, 0.962817},      // studentized_range.cdf(5, 3, 5)
      {20, 10, 2, 0.091278},    // studentized_range.cdf(2, 10, 20)
      {20, 10, 3, 0.465745},    // studentized_range.cdf(3, 10, 20)
      {20, 10, 4.5, 0.898702},  // studentized_range.cdf(4.5, 10, 20)
      {2, 5, 1, 0.062502},      // studentized_range.cdf(1, 5, 2)
      {2, 5, 3, 0.557569},      // studentized_range.cdf(3, 5, 2)
      {2, 5, 10, 0.941218},     // studentized_range.cdf(10, 5, 2)
      // Above 120 degrees of freedom the integration over the error estimate
      // still runs: its infinite-df limit is 5e-4 to 5e-3 off at these points.
      {121, 5, 2, 0.380239},     // studentized_range.cdf(2, 5, 121)
      {121, 5, 4, 0.957225},     // studentized_range.cdf(4, 5, 121)
      {300, 5, 2, 0.381019},     // studentized_range.cdf(2, 5, 300)
      {300, 5, 4, 0.960271},     // studentized_range.cdf(4, 5, 300)
      {32767, 3, 1, 0.240711},   // studentized_range.cdf(1, 3, 32767)
      {32767, 3, 3, 0.914442},   // studentized_range.cdf(3, 3, 32767)
  };
  for (const Case& c : kCases) {
    StudRngRV s;
    ASSERT_TRUE(s.Init(c.df, c.nSamples));
    // The algorithm is good to about 3e-4; scaling by its plateau keeps that.
    EXPECT_NEAR(s.CDF(c.q), c.expected, 4e-4) << s.Name << " at " << c.q;
  }
}

TEST_F(TestStatisticFamilyTest, StudRngLosesAccuracyWithFewDegreesOrManySamples) {
  struct Case {
    int16_t df;
    int16_t nSamples;
    double q;
    double expected;
    double tolerance;  // the algorithm's error there, measured against scipy
  };
  const Case kCases[] = {
      {100, 100, 4, 0.050786, 5e-4},  // studentized_range.cdf(4, 100, 100)
      {100, 100, 5, 0.503496, 5e-4},  // studentized_range.cdf(5, 100, 100)
      {100, 100, 6, 0.902278, 5e-4},  // studentized_range.cdf(6, 100, 100)
      {1, 2, 0.5, 0.216347, 1.5e-3},  // studentized_range.cdf(0.5, 2, 1)
      {1, 2, 1.4, 0.496785, 1.5e-3},  // studentized_range.cdf(1.4, 2, 1)
      {1, 2, 9, 0.900776, 1.5e-3},    // studentized_range.cdf(9, 2, 1)
  };
  for (const Case& c : kCases) {
    StudRngRV s;
    ASSERT_TRUE(s.Init(c.df, c.nSamples));
    EXPECT_NEAR(s.CDF(c.q), c.expected, c.tolerance) << s.Name << " at " << c.q;
  }
}

// The range of two means over s is sqrt(2) |t|: CDF(q) = 2 F_t(q / sqrt 2) - 1.
TEST_F(TestStatisticFamilyTest, StudRngOfTwoSamplesIsTheAbsoluteT) {
  struct Case {
    int16_t df;
    double q;
    double expected;  // 2 * t.cdf(q / sqrt(2), df) - 1
  };
  const Case kCases[] = {
      {3, 0.5, 0.25293992}, {3, 2, 0.74778450}, {3, 4, 0.93372440},
      {7, 0.5, 0.26591769}, {7, 2, 0.79979993}, {7, 4, 0.97453644},
      {50, 0.5, 0.27483995}, {50, 2, 0.83650383}, {50, 4, 0.99328657},
  };
  for (const Case& c : kCases) {
    StudRngRV s;
    ASSERT_TRUE(s.Init(c.df, 2));
    EXPECT_NEAR(s.CDF(c.q), c.expected, 4e-4) << s.Name << " at " << c.q;
  }
}

// The algorithm's sum levels off near 0.9998 for df 10 and 4 samples. Taken as
// it is, the CDF never reaches 0.99999999, the search for Max ends at 1000,
// the upper quantiles are about 1000 and the variance about 199.
TEST_F(TestStatisticFamilyTest, StudRngReachesOneAndFindsItsTrueUpperTail) {
  StudRngRV s;
  ASSERT_TRUE(s.Init(10, 4));
  EXPECT_EQ(s.Name, "StudRng(10,4)");
  EXPECT_EQ(s.FamilyCode, 20);
  EXPECT_EQ(s.Min, 0);
  // scipy's 0.99999999 quantile is 28.5; the algorithm's truncation puts the
  // top of its scaled CDF lower, leaving 6.6e-7 above Max (studentized_range.sf(18.485, 4, 10)).
  EXPECT_GT(s.Max, 15);
  EXPECT_LT(s.Max, 30);
  EXPECT_EQ(s.CDF(s.Max), 1);
  EXPECT_EQ(s.CDF(999), 1);
  EXPECT_NEAR(s.InverseCDF(0.99), 5.768591, 0.03);  // studentized_range.ppf(0.99, 4, 10); density 0.011 there
  // Above the plateau: 10.62 by studentized_range.ppf(0.9999, 4, 10). The
  // density there is 1e-4, so an error of 5e-5 in probability moves it by 0.5.
  EXPECT_NEAR(s.InverseCDF(0.9999), 10.624209, 0.5);
  EXPECT_NEAR(s.Mean(), 2.231114, 2e-3);             // studentized_range.mean(4, 10)
  EXPECT_NEAR(s.Variance(), 1.287776, 0.015);        // studentized_range.var(4, 10)
}

TEST_F(TestStatisticFamilyTest, StudRngWithOneDegreeKeepsItsBoundOfOneThousand) {
  StudRngRV s;
  ASSERT_TRUE(s.Init(1, 2));
  // Its 0.99999999 quantile lies far beyond 1000, where the scaled CDF is 1 by
  // construction: it reaches 0.99999999 within 0.02 of the top of the range.
  EXPECT_GT(s.Max, 999.9);
  EXPECT_LE(s.Max, 1000);
  EXPECT_EQ(s.CDF(1000), 1);
}

TEST_F(TestStatisticFamilyTest, StudRngIsZeroUpToZero) {
  StudRngRV s;
  ASSERT_TRUE(s.Init(5, 3));
  EXPECT_EQ(s.CDF(0), 0);
  EXPECT_EQ(s.CDF(-1), 0);
  EXPECT_EQ(s.CDF(-1e300), 0);
  EXPECT_GT(s.CDF(1e-3), 0);
}

// E[Q^k] = E[R^k] E[s^-k], and E[s^-k] diverges for k >= df.
TEST_F(TestStatisticFamilyTest, StudRngMomentsThatDoNotExistAreInfinite) {
  const double inf = std::numeric_limits<double>::infinity();
  StudRngRV one;
  ASSERT_TRUE(one.Init(1, 3));
  EXPECT_EQ(CapturedStderr([&] { EXPECT_EQ(one.Mean(), inf); }),
            WarningText("StudRng raw moment 1 does not exist for df = 1."));
  EXPECT_EQ(Quorv().LastWarning, WarningLevel::kUndefinedMeasure);
  StudRngRV two;
  ASSERT_TRUE(two.Init(2, 3));
  EXPECT_EQ(CapturedStderr([&] { EXPECT_EQ(two.SD(), inf); }),
            WarningText("StudRng variance does not exist for df = 2."));
  EXPECT_EQ(Quorv().LastWarning, WarningLevel::kUndefinedMeasure);
  double mean = 0;
  CapturedStderr([&] { mean = two.Mean(); });  // the integral over the heavy tail may not converge
  EXPECT_TRUE(std::isfinite(mean));
  // About an infinite mean the central moments, and the mean's distance from
  // the median in standard deviations, are no numbers either.
  EXPECT_EQ(CapturedStderr([&] { EXPECT_EQ(one.CenMoment(2), inf); }),
            WarningText("StudRng central moment 2 does not exist for df = 1."));
  EXPECT_EQ(CapturedStderr([&] { EXPECT_EQ(one.MMMSD(), 0); }),
            WarningText("StudRng MMMSD does not exist for df = 1."));
  EXPECT_EQ(Quorv().LastWarning, WarningLevel::kUndefinedMeasure);
  StudRngRV three;
  ASSERT_TRUE(three.Init(3, 2));
  EXPECT_NEAR(three.Mean(), 1.559394, 0.01);   // studentized_range.mean(2, 3)
}

TEST_F(TestStatisticFamilyTest, StudRngParametersRoundAndRefuseLikeTheLanguage) {
  StudRngRV s;
  ASSERT_TRUE(s.Init(10, 4));
  ParameterList list = ListOf({4.6, 2.5});
  s.SetParameters(list);
  EXPECT_EQ(Quorv().LastWarning, 0);
  EXPECT_EQ(s.Name, "StudRng(5,2)");  // ties go to the even neighbour
  ParameterList tooBig = ListOf({40000, 3});
  EXPECT_EQ(CapturedStderr([&] { s.SetParameters(tooBig); }),
            WarningText("Cannot initialize studentized range with df or nsamples > 32767."));
  EXPECT_EQ(Quorv().LastWarning, WarningLevel::kRefusedParameters);
  EXPECT_EQ(s.Name, "StudRng(5,2)");
  ParameterList reported;
  s.ReportParameters(reported);
  EXPECT_EQ(reported.Values[0], 5);
  EXPECT_EQ(reported.Values[1], 2);
}

// ---------------------------------------------------------------- rPearson

TEST_F(TestStatisticFamilyTest, rPearsonIsTheBetaOnMinusOneToOne) {
  struct Case {
    int16_t n;
    double r;
    double expected;
  };
  // rPearson(n) is scipy's beta(n/2 - 1, n/2 - 1) stretched to [-1, 1].
  const Case kCases[] = {
      {3, -0.9, 0.1435662931},        // beta.cdf((-0.9 + 1) / 2, 0.5, 0.5)
      {3, -0.5, 0.3333333333},        // beta.cdf((-0.5 + 1) / 2, 0.5, 0.5)
      {3, 0.2, 0.5640942168},         // beta.cdf((0.2 + 1) / 2, 0.5, 0.5)
      {3, 0.99, 0.9549465864},        // beta.cdf((0.99 + 1) / 2, 0.5, 0.5)
      {4, -0.7, 0.15},                // beta.cdf((-0.7 + 1) / 2, 1, 1)
      {4, 0.95, 0.975},               // beta.cdf((0.95 + 1) / 2, 1, 1)
      {10, -0.6, 0.0333440000},       // beta.cdf((-0.6 + 1) / 2, 4, 4)
      {10, -0.2, 0.2897920000},       // beta.cdf((-0.2 + 1) / 2, 4, 4)
      {10, 0.1, 0.6082877969},        // beta.cdf((0.1 + 1) / 2, 4, 4)
      {10, 0.8, 0.9972720000},        // beta.cdf((0.8 + 1) / 2, 4, 4)
      {50, -0.3, 0.0171430900},       // beta.cdf((-0.3 + 1) / 2, 24, 24)
      {50, 0.2, 0.9181234594},        // beta.cdf((0.2 + 1) / 2, 24, 24)
      {1000, -0.05, 0.0570362978},    // beta.cdf((-0.05 + 1) / 2, 499, 499)
      {1000, 0.08, 0.9943084867},     // beta.cdf((0.08 + 1) / 2, 499, 499)
      {32767, 0.005, 0.8172816094},   // beta.cdf((0.005 + 1) / 2, 16382.5, 16382.5)
      {32767, 0.015, 0.9966891898},   // beta.cdf((0.015 + 1) / 2, 16382.5, 16382.5)
  };
  for (const Case& c : kCases) {
    rPearsonRV rp;
    ASSERT_TRUE(rp.Init(c.n));
    // The incomplete beta's continued fraction stops at a relative change of 3e-7.
    EXPECT_NEAR(rp.CDF(c.r), c.expected, 3e-7) << rp.Name << " at " << c.r;
  }
}

TEST_F(TestStatisticFamilyTest, rPearsonQuantilesComeFromThoseOfT) {
  struct Case {
    int16_t n;
    double p;
    double expected;
  };
  const Case kCases[] = {
      {10, 0.01, -0.7154592460},  // 2 * beta.ppf(0.01, 4, 4) - 1
      {10, 0.3, -0.1895187120},   // 2 * beta.ppf(0.3, 4, 4) - 1
      {10, 0.9, 0.4427959028},    // 2 * beta.ppf(0.9, 4, 4) - 1
      {30, 0.05, -0.3060566006},  // 2 * beta.ppf(0.05, 14, 14) - 1
      {30, 0.75, 0.1280779522},   // 2 * beta.ppf(0.75, 14, 14) - 1
  };
  for (const Case& c : kCases) {
    rPearsonRV rp;
    ASSERT_TRUE(rp.Init(c.n));
    // t's quantile is a bisection to 1e-7 of its support (about 12 wide),
    // and |dr/dt| <= 1/sqrt(n - 2).
    EXPECT_NEAR(rp.InverseCDF(c.p), c.expected, 1e-6) << rp.Name << " at " << c.p;
  }
}

TEST_F(TestStatisticFamilyTest, rPearsonOfTenIsSymmetric) {
  rPearsonRV rp;
  ASSERT_TRUE(rp.Init(10));
  EXPECT_EQ(rp.Name, "rPearson(10)");
  EXPECT_EQ(rp.FamilyCode, 21);
  EXPECT_EQ(rp.dfT, 8);
  EXPECT_DOUBLE_EQ(rp.CDF(0), 0.5);
  for (double r : {0.1, 0.4, 0.75, 0.99}) EXPECT_NEAR(rp.CDF(-r), 1 - rp.CDF(r), 1e-15) << r;
  EXPECT_EQ(rp.Min, -rp.Max);
  EXPECT_NEAR(rp.Min, -0.9917569376, 1e-6);  // 2 * beta.ppf(1e-8, 4, 4) - 1
  EXPECT_NEAR(rp.Mean(), 0, 1e-7);
  EXPECT_NEAR(rp.Variance(), 1.0 / 9, 1e-6);  // 1 / (n - 1) for independent pairs
}

// At |r| = 1 and beyond, t = r sqrt(dfT / (1 - r^2)) is infinite or NaN.
TEST_F(TestStatisticFamilyTest, rPearsonIsZeroBelowMinusOneAndOneAboveOne) {
  rPearsonRV rp;
  ASSERT_TRUE(rp.Init(10));
  for (double r : {-1.0, -1.5, -1e300}) EXPECT_EQ(rp.CDF(r), 0) << r;
  for (double r : {1.0, 1.5, 1e300}) EXPECT_EQ(rp.CDF(r), 1) << r;
}

TEST_F(TestStatisticFamilyTest, rPearsonParametersRoundAndRefuseLikeTheLanguage) {
  rPearsonRV rp;
  ASSERT_TRUE(rp.Init(10));
  ParameterList list = ListOf({12.5});
  rp.SetParameters(list);
  EXPECT_EQ(rp.Name, "rPearson(12)");  // ties go to the even neighbour
  EXPECT_EQ(rp.dfT, 10);
  ParameterList tooSmall = ListOf({2.4});
  EXPECT_EQ(CapturedStderr([&] { rp.SetParameters(tooSmall); }),
            WarningText("Tried to initialize r distrib. with sample size < 3."));
  EXPECT_EQ(Quorv().LastWarning, WarningLevel::kRefusedParameters);
  EXPECT_EQ(rp.Name, "rPearson(12)");
  ParameterList tooBig = ListOf({1e5});
  EXPECT_EQ(CapturedStderr([&] { rp.SetParameters(tooBig); }),
            WarningText("Tried to initialize r distrib. with sample size > 32767."));
}

// ---------------------------------------------------------------- refusals

/// Whether a fresh object of type RV refuses `parameters` and stays uninitialised.
template <class RV, class... Params>
std::function<bool()> Refuses(Params... parameters) {
  return [=] {
    RV rv;
    return !rv.Init(parameters...) && !rv.Initialized;
  };
}

/// Whether a fresh object of type RV accepts `parameters`.
template <class RV, class... Params>
std::function<bool()> Accepts(Params... parameters) {
  return [=] {
    RV rv;
    return rv.Init(parameters...) && rv.Initialized;
  };
}

TEST_F(TestStatisticFamilyTest, EachFamilyRefusesWhatItCannotCompute) {
  struct Case {
    const char* what;
    std::function<bool()> refuses;
    const char* message;
  };
  const Case kCases[] = {
      {"Geary(0)", Refuses<GearyRV>(int16_t{0}), "Tried to initialize Geary distribution with sample size < 1."},
      {"Geary(-3)", Refuses<GearyRV>(int16_t{-3}), "Tried to initialize Geary distribution with sample size < 1."},
      // Its list bound is 1, but the approximation needs 5.
      {"Lilliefors(4)", Refuses<LillieforsRV>(int16_t{4}),
       "Tried to initialize Lilliefors distribution with SampleSize < 5."},
      {"StudRng(3,1)", Refuses<StudRngRV>(int16_t{3}, int16_t{1}),
       "Cannot initialize studentized range with df, nsamples = 3, 1"},
      {"StudRng(0,5)", Refuses<StudRngRV>(int16_t{0}, int16_t{5}),
       "Cannot initialize studentized range with df, nsamples = 0, 5"},
      {"StudRng(-2,0)", Refuses<StudRngRV>(int16_t{-2}, int16_t{0}),
       "Cannot initialize studentized range with df, nsamples = -2, 0"},
      {"StudRng(5,101)", Refuses<StudRngRV>(int16_t{5}, int16_t{101}),
       "Cannot initialize studentized range with nsamples = 101: its probabilities hold for 2 to 100 samples."},
      {"rPearson(2)", Refuses<rPearsonRV>(int16_t{2}), "Tried to initialize r distrib. with sample size < 3."},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(CapturedStderr([&] { EXPECT_TRUE(c.refuses()) << c.what; }), WarningText(c.message)) << c.what;
    EXPECT_EQ(Quorv().LastWarning, WarningLevel::kRefusedParameters) << c.what;
  }
  // The first values past each refusal are taken.
  EXPECT_TRUE(Accepts<GearyRV>(int16_t{1})());
  EXPECT_TRUE(Accepts<LillieforsRV>(int16_t{5})());
  EXPECT_TRUE(Accepts<StudRngRV>(int16_t{1}, int16_t{2})());
  EXPECT_TRUE(Accepts<StudRngRV>(int16_t{5}, int16_t{100})());
  EXPECT_TRUE(Accepts<rPearsonRV>(int16_t{3})());
}

// ---------------------------------------------------------------- the language

TEST_F(TestStatisticFamilyTest, TheLanguageBuildsEachFamily) {
  struct Case {
    const char* text;
    const char* name;
  };
  const Case kCases[] = {
      {"Geary(30)", "Geary(30)"},
      {"Lilliefors(20)", "Lilliefors(20)"},
      {"StudRng(10,4)", "StudRng(10,4)"},
      {"StudRng(9.6,3.2)", "StudRng(10,3)"},  // rounded, no integer required
      {"rPearson(10)", "rPearson(10)"},
  };
  for (const Case& c : kCases) {
    std::unique_ptr<GenericRV> rv = DistributionFromText(c.text);
    ASSERT_TRUE(rv && rv->Initialized) << c.text;
    EXPECT_EQ(rv->Name, c.name);
    EXPECT_EQ(Quorv().LastWarning, 0);
  }
  CapturedStderr([] {
    EXPECT_EQ(DistributionFromText("Geary(3.0)"), nullptr);
    EXPECT_EQ(DistributionFromText("Lilliefors(1e2)"), nullptr);
    EXPECT_EQ(DistributionFromText("StudRng(5,40000)"), nullptr);
    EXPECT_EQ(DistributionFromText("rPearson(2)"), nullptr);
  });
}

}  // namespace
}  // namespace quorv
