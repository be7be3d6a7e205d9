/*
 * Checks four continuous distributions, Gamma with whole N, RNGamma with real shape, ChiSquare and
 * LogNormal, against closed forms, numerical integrals and sample statistics. Expected values
 * mostly come from formulas, a separate Simpson rule or the C library's erf and erfc, so an error
 * in the library's own integrals cannot cancel out; a few tests compare two library objects
 * instead. The tests share the library's global state: a warning leaves its level in
 * Quorv().LastWarning and its text on stderr, so loops that check the level mostly set it to 0
 * before each call. Draws come from a global random source, and ResetQuorvForTests() rewinds it
 * where two objects must see the same random numbers.
 */
#include "families/continuous/gamma_family.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "framework/exponential_rv.h"
#include "framework/normal_rv.h"
#include "framework/quorv_state.h"
#include "support/library_test.h"

namespace quorv {
namespace {

using testing::CapturedStderr;
using testing::ExitCodeOf;

constexpr double kE = std::numbers::e;
// Square root of pi, which is Gamma(1/2). The half-integer shapes below get their normalizing
// constants from it.
constexpr double kSqrtPi = 1.7724538509055160273;

/// The two console lines of a warning.
std::string WarningText(const std::string& message) {
  // Tests compare the whole captured text with this, so a second warning or any other output on
  // stderr fails them too.
  return "   Warning from UQuorv1:\n     " + message + "\n";
}

/// Composite Simpson rule, independent of the library's integrator.
double Simpson(const std::function<double(double)>& f, double a, double b, int intervals = 4000) {
  // The interval count must be even, because the weights run 1, 4, 2, 4, ..., 4, 1; with 4
  // intervals they are 1, 4, 2, 4, 1. Both end points are evaluated, so f has to be finite at a
  // and b.
  double h = (b - a) / intervals;
  double sum = f(a) + f(b);
  for (int i = 1; i < intervals; ++i) sum += f(a + i * h) * (i % 2 ? 4 : 2);
  return sum * h / 3;
}

/// Standard normal CDF from the C library's erfc, independent of AS 66.
double Phi(double z) { return 0.5 * std::erfc(-z / std::numbers::sqrt2); }

/// Sample mean and variance of `count` draws.
struct SampleMoments {
  double mean = 0;
  double variance = 0;
};

SampleMoments Sample(GenericRV& rv, int count) {
  std::vector<double> draws(static_cast<size_t>(count));
  for (double& x : draws) x = rv.Random();
  double sum = 0;
  for (double x : draws) sum += x;
  double mean = sum / count;
  double squares = 0;
  // The deviations need the finished mean, hence the second pass over the stored draws. Dividing
  // by count - 1 makes the variance unbiased and requires at least two draws.
  for (double x : draws) squares += (x - mean) * (x - mean);
  return {mean, squares / (count - 1)};
}

/// Tolerances for sample moments: four standard errors of the sample mean and
/// of the sample variance (whose variance is (kurtosis - 1) sigma^4 / n).
void ExpectSampleMoments(GenericRV& rv, int count, double mean, double variance, double kurtosis) {
  // The kurtosis passed in is the plain one, 3 for a normal, not the excess. For Gamma(3,2) with
  // 5000 draws, variance 0.75 and kurtosis 5, the margins are 4·sqrt(0.75/5000) = 0.049 for the
  // mean and 4·0.75·sqrt(4/5000) = 0.085 for the variance.
  SampleMoments s = Sample(rv, count);
  EXPECT_NEAR(s.mean, mean, 4 * std::sqrt(variance / count)) << rv.Name;
  EXPECT_NEAR(s.variance, variance, 4 * variance * std::sqrt((kurtosis - 1) / count)) << rv.Name;
}

class GammaFamilyTest : public testing::LibraryTest {};

// ---------------------------------------------------------------- Gamma

TEST_F(GammaFamilyTest, GammaWithOneExponentialIsTheExponential) {
  GammaRV g;
  ASSERT_TRUE(g.Init(1, 2));
  EXPECT_EQ(g.Name, "Gamma(1,2)");
  EXPECT_EQ(g.FamilyCode, 10);
  for (double x : {0.01, 0.5, 1.0, 4.0}) {
    // The density goes through the Lanczos ln-gamma (about 1e-10 accurate).
    EXPECT_NEAR(static_cast<double>(g.PDF(x)), 2 * std::exp(-2 * x), 1e-9) << x;
  }
  EXPECT_NEAR(g.CDF(1), 1 - std::exp(-2.0), 1e-15);
  EXPECT_DOUBLE_EQ(g.Mean(), 0.5);
  EXPECT_DOUBLE_EQ(g.Variance(), 0.25);
  // Kurtosis is 3 + 6/N and relative skewness 2/sqrt(N), so N = 1 gives 9 and 2.
  EXPECT_DOUBLE_EQ(g.Kurtosis(), 9);
  EXPECT_DOUBLE_EQ(g.RelSkewness(), 2);
  // (1 - 1/2)^-1 = 2. Theta has to stay below the rate, 2 here, for the MGF to exist.
  EXPECT_NEAR(g.MGF(1), 2, 1e-14);
}

TEST_F(GammaFamilyTest, GammaOfThreeMatchesItsClosedForms) {
  GammaRV g;
  ASSERT_TRUE(g.Init(3, 1));
  for (double x : {0.05, 0.5, 1.0, 2.5, 6.0, 15.0}) {
    // One minus the probability that a unit-rate Poisson process has fewer than three events by x.
    // At x = 0.05 the result is only about 2e-5, so the absolute 1e-14 still checks some nine
    // digits there.
    double expected = 1 - std::exp(-x) * (1 + x + x * x / 2);
    EXPECT_NEAR(g.CDF(x), expected, 1e-14) << x;
  }
  EXPECT_NEAR(g.RawMoment(1), 3, 1e-12);
  EXPECT_NEAR(g.RawMoment(2), 12, 1e-12);
  EXPECT_NEAR(g.RelSkewness(), 2 / std::sqrt(3.0), 1e-15);
  EXPECT_DOUBLE_EQ(g.Kurtosis(), 5);
  // MGF (1 - theta/Rate)^-N at theta = 0.5: 8.
  EXPECT_NEAR(g.MGF(0.5), 8, 1e-12);
}

TEST_F(GammaFamilyTest, GammaRawMomentsAreRatiosOfFactorials) {
  struct Case {
    int16_t n;
    double rate;
    int power;
    double expected;
  };
  // The moment is Gamma(N + k) / Gamma(N) / Rate^k, which holds for negative k as long as N + k
  // stays positive. The first row gives 17550 / 8 = 2193.75.
  const Case kCases[] = {
      {25, 2, 3, 25.0 * 26 * 27 / 8},  // crosses the end of the ln i table
      {4, 0.5, 2, 4.0 * 5 * 4},        // (N)(N+1) / Rate^2
      {3, 2, 0, 1},
      {3, 2, -1, 2.0 / 2},  // Gamma(2)/Gamma(3) * Rate
      {3, 1, -2, 1.0 / 2},  // Gamma(1)/Gamma(3)
  };
  for (const Case& c : kCases) {
    GammaRV g;
    ASSERT_TRUE(g.Init(c.n, c.rate));
    EXPECT_NEAR(g.RawMoment(c.power), c.expected, 1e-12 * c.expected) << c.n << " " << c.power;
  }
}

TEST_F(GammaFamilyTest, GammaUndefinedMomentAndMgfWarnWithoutNan) {
  GammaRV g;
  ASSERT_TRUE(g.Init(3, 2));
  // Starts at a value other than the expected 0, so the check passes only if the call really
  // returned 0.
  double moment = 1;
  // N + Power is exactly 0, the first power at which the integral diverges at the origin.
  std::string text = CapturedStderr([&] { moment = g.RawMoment(-3); });
  EXPECT_EQ(moment, 0);
  EXPECT_EQ(Quorv().LastWarning, WarningLevel::kUndefinedMeasure);
  EXPECT_EQ(text, WarningText("Gamma raw moment undefined for N + Power <= 0."));
  // Theta equal to the rate is the boundary: the exponentials cancel and x² alone is left to
  // integrate, which already diverges.
  for (double theta : {2.0, 5.0}) {
    Quorv().LastWarning = 0;
    double mgf = 0;
    text = CapturedStderr([&] { mgf = g.MGF(theta); });
    EXPECT_EQ(mgf, std::numeric_limits<double>::infinity()) << theta;
    EXPECT_EQ(Quorv().LastWarning, WarningLevel::kOutsideDomain);
    EXPECT_EQ(text, WarningText("Gamma MGF does not exist for Theta >= Rate."));
  }
}

TEST_F(GammaFamilyTest, GammaSupportEndsAtTheFarQuantile) {
  GammaRV g;
  ASSERT_TRUE(g.Init(3, 1));
  // The lower bound is the tail probability itself used as a point on the x axis, not the quantile
  // belonging to it.
  EXPECT_EQ(g.Min, LowerTailProb());
  // The search stops within (provisional range) * 1e-7 of the quantile, which
  // moves the tail probability by a relative 1e-5 at most.
  double tail = std::exp(-g.Max) * (1 + g.Max + g.Max * g.Max / 2);
  // The tail is P(X > Max) from the three-term closed form. The 1e-12 allowed is 1e-4 of 1e-8, ten
  // times what the search can leave.
  EXPECT_NEAR(tail, 1e-8, 1e-12);
  // Max itself already counts as outside: the density is 0 there and the CDF exactly 1, although
  // the formula would still leave about 1e-8 above it. The huge argument checks that the bound is
  // applied before x² can overflow.
  for (double x : {g.Max, g.Max * 1.5, 1e300}) {
    EXPECT_EQ(g.PDF(x), 0) << x;
    EXPECT_EQ(g.CDF(x), 1) << x;
  }
  for (double x : {0.0, -1.0}) {
    EXPECT_EQ(g.PDF(x), 0) << x;
    EXPECT_EQ(g.CDF(x), 0) << x;
  }
}

TEST_F(GammaFamilyTest, GammaLargeNKeepsItsCdfInRange) {
  GammaRV g;
  // The largest N an int16_t can hold.
  ASSERT_TRUE(g.Init(32767, 1));
  // Mean 32767, SD 181: the finite sum leaves the extended range here.
  // Normal approximation within 0.01 (skewness 0.011).
  EXPECT_NEAR(g.CDF(32767), 0.5, 0.01);
  EXPECT_NEAR(g.CDF(32767 + 2 * 181.0), Phi(2), 0.01);
  // A normal's 0.99999999 quantile lies 5.61 standard deviations above its mean, and the slight
  // right skew moves this one only a little, so 5 and 7 bracket it.
  EXPECT_GT(g.Max, 32767 + 5 * 181.0);
  EXPECT_LT(g.Max, 32767 + 7 * 181.0);
}

struct RefusalCase {
  int16_t n;
  double rate;
  const char* message;
};

TEST_F(GammaFamilyTest, GammaRefusesBadParametersWithOneMessage) {
  // NaN compares false with everything, so a plain "Rate <= 0" test would let it in; the condition
  // has to be one that NaN fails. The last row breaks both rules and must still give a single
  // message.
  const RefusalCase kCases[] = {
      {0, 1, "Tried to initialize Gamma distrib. with N < 1"},
      {-4, 1, "Tried to initialize Gamma distrib. with N < 1"},
      {2, 0, "Tried to initialize Gamma distrib. with Rate <= 0"},
      {2, -1, "Tried to initialize Gamma distrib. with Rate <= 0"},
      {2, std::nan(""), "Tried to initialize Gamma distrib. with Rate <= 0"},
      {0, 0, "Tried to initialize Gamma distrib. with N < 1"},  // N is tested first
  };
  for (const RefusalCase& c : kCases) {
    GammaRV g;
    // Every refusal leaves the same level behind, so without this reset a row that set no level
    // would pass on the previous row's value.
    Quorv().LastWarning = 0;
    bool accepted = true;
    std::string text = CapturedStderr([&] { accepted = g.Init(c.n, c.rate); });
    EXPECT_FALSE(accepted);
    EXPECT_FALSE(g.Initialized);
    EXPECT_EQ(Quorv().LastWarning, WarningLevel::kRefusedParameters);
    EXPECT_EQ(text, WarningText(c.message)) << c.n << " " << c.rate;
  }
}

TEST_F(GammaFamilyTest, GammaRefusedReinitKeepsTheEarlierObject) {
  GammaRV g;
  ASSERT_TRUE(g.Init(3, 2));
  // Max is derived from the parameters by a search, so comparing it afterwards shows that a
  // refused Init changed neither the parameters nor the bounds.
  double max = g.Max;
  CapturedStderr([&] { g.Init(3, 0); });
  EXPECT_TRUE(g.Initialized);
  EXPECT_EQ(g.Name, "Gamma(3,2)");
  EXPECT_EQ(g.Rate, 2);
  EXPECT_EQ(g.Max, max);
}

TEST_F(GammaFamilyTest, GammaConditionalRawMomentMatchesIntegration) {
  GammaRV g;
  ASSERT_TRUE(g.Init(3, 1.5));
  // Rate³·x²·e^(-Rate·x) / Gamma(3), with Gamma(3) = 2.
  auto pdf = [](double x) { return 1.5 * 1.5 * 1.5 * x * x * std::exp(-1.5 * x) / 2; };
  struct Case {
    double lower, upper;
    int power;
  };
  // The rows with negative powers start above 0, because Simpson evaluates the lower end and x^-1
  // is infinite at 0.
  const Case kCases[] = {{0.5, 2.5, 1}, {0.5, 2.5, 2}, {0, 1, 3}, {1, 8, -1}, {2, 4, -2}};
  for (const Case& c : kCases) {
    double mass = Simpson(pdf, c.lower, c.upper);
    double moment = Simpson([&](double x) { return std::pow(x, c.power) * pdf(x); }, c.lower, c.upper);
    // Simpson with 4000 intervals on a smooth integrand: error far below 1e-10.
    EXPECT_NEAR(g.ConditionalRawMoment(c.lower, c.upper, c.power), moment / mass, 1e-9 * moment / mass)
        << c.lower << " " << c.upper << " " << c.power;
  }
  EXPECT_NEAR(g.ConditionalRawMoment(0.5, 2.5, 0), 1, 1e-15);
  // An empty interval would make the ratio 0/0; the result is 0 rather than NaN.
  EXPECT_EQ(g.ConditionalRawMoment(2, 2, 1), 0);  // no conditioning mass
}

TEST_F(GammaFamilyTest, GammaSampleHasTheGammaMoments) {
  GammaRV g;
  ASSERT_TRUE(g.Init(3, 2));
  ExpectSampleMoments(g, 5000, 1.5, 0.75, 5);
}

TEST_F(GammaFamilyTest, GammaParametersTravelThroughTheList) {
  GammaRV g;
  ASSERT_TRUE(g.Init(5, 4));
  ParameterList report;
  report.Unconstrained = true;
  g.ReportParameters(report);
  // In unconstrained form a bounded parameter travels as the square root of its distance from its
  // lower limit, which is 1 for N and 0 for the rate.
  EXPECT_DOUBLE_EQ(report.Values[0], 2);  // sqrt(5 - 1)
  EXPECT_DOUBLE_EQ(report.Values[1], 2);  // sqrt(4 - 0)

  struct Case {
    double n, rate;
    const char* flags;
    const char* name;
  };
  const Case kCases[] = {
      {2.5, 3, "", "Gamma(2,3)"},  // ties go to the even neighbour
      {3.5, 3, "", "Gamma(4,3)"},
      {7, 3, "F", "Gamma(5,7)"},  // N fixed: the first value taken is the rate
  };
  for (const Case& c : kCases) {
    // The object is rebuilt for each row because SetParameters changed it in the one before; the
    // row with N fixed relies on N being 5 again.
    ASSERT_TRUE(g.Init(5, 4));
    ParameterList set;
    set.Values[0] = c.n;
    set.Values[1] = c.rate;
    // Fixed parameters take no slot in Values: with N fixed, Values[0] = 7 becomes the rate and
    // Values[1] = 3 goes unread.
    for (size_t i = 0; c.flags[i]; ++i) set.FixedFlags[i] = c.flags[i];
    g.SetParameters(set);
    EXPECT_EQ(g.Name, c.name);
    EXPECT_EQ(Quorv().LastWarning, 0);
  }

  ASSERT_TRUE(g.Init(5, 4));
  ParameterList tooBig;
  // Cut down to 16 bits, 40000 would turn into -25536 and draw the "N < 1" message, so the
  // expected text shows that the range is tested on the wide value.
  tooBig.Values[0] = 40000;
  tooBig.Values[1] = 1;
  std::string text = CapturedStderr([&] { g.SetParameters(tooBig); });
  EXPECT_EQ(text, WarningText("Tried to initialize Gamma distrib. with N > 32767"));
  EXPECT_EQ(Quorv().LastWarning, WarningLevel::kRefusedParameters);
  EXPECT_EQ(g.Name, "Gamma(5,4)");
}

// ---------------------------------------------------------------- RNGamma

/// P(2.5, x) = erf(sqrt x) - (2/sqrt pi) sqrt(x) e^-x (1 + 2x/3), from the
/// recurrence P(a+1, x) = P(a, x) - x^a e^-x / Gamma(a+1) and P(1/2, x) = erf(sqrt x).
double LowerGammaTwoAndAHalf(double x) {
  // Two steps of the recurrence, from 1/2 to 3/2 and on to 5/2, share the factor (2/√π)·√x·e^-x
  // and leave 1 + 2x/3. At x = 1 this is 0.842701 - 0.415107·5/3 = 0.150855.
  return std::erf(std::sqrt(x)) - 2 / kSqrtPi * std::sqrt(x) * std::exp(-x) * (1 + 2 * x / 3);
}

TEST_F(GammaFamilyTest, RNGammaCdfMatchesHalfIntegerClosedForms) {
  RNGammaRV half;
  RNGammaRV twoAndHalf;
  RNGammaRV scaled;
  ASSERT_TRUE(half.Init(0.5, 1));
  ASSERT_TRUE(twoAndHalf.Init(2.5, 1));
  ASSERT_TRUE(scaled.Init(2.5, 2));
  // The incomplete gamma integral stops at terms below 1e-7.
  constexpr double kTolerance = 1e-6;
  for (double x : {0.01, 0.5, 1.0, 2.5, 4.0, 9.0}) {
    EXPECT_NEAR(half.CDF(x), std::erf(std::sqrt(x)), kTolerance) << x;
    EXPECT_NEAR(twoAndHalf.CDF(x), LowerGammaTwoAndAHalf(x), kTolerance) << x;
    // The rate only scales the axis: with rate 2 the CDF at x/2 equals the unit-rate CDF at x.
    EXPECT_NEAR(scaled.CDF(x / 2), LowerGammaTwoAndAHalf(x), kTolerance) << x;
  }
  for (double x : {0.0, -3.0}) EXPECT_EQ(twoAndHalf.CDF(x), 0) << x;
}

TEST_F(GammaFamilyTest, RNGammaDensityIsZeroAtAndBelowZero) {
  RNGammaRV g;
  ASSERT_TRUE(g.Init(2.5, 1));
  EXPECT_EQ(g.Name, "RNGamma(2.5,1)");
  EXPECT_EQ(g.FamilyCode, 11);
  // Gamma(5/2) = 3/2 · 1/2 · √π, about 1.3293.
  constexpr double kGammaTwoAndHalf = 0.75 * kSqrtPi;
  for (double x : {0.2, 1.0, 3.0}) {
    double expected = std::pow(x, 1.5) * std::exp(-x) / kGammaTwoAndHalf;
    EXPECT_NEAR(static_cast<double>(g.PDF(x)), expected, 1e-9 * expected) << x;  // Lanczos ln-gamma
  }
  for (double x : {0.0, -0.5}) EXPECT_EQ(g.PDF(x), 0) << x;
  EXPECT_DOUBLE_EQ(g.Mean(), 2.5);
  EXPECT_DOUBLE_EQ(g.Variance(), 2.5);
}

TEST_F(GammaFamilyTest, RNGammaSupportHoldsAllButTheFarTail) {
  // The shapes lie on both sides of 1. Below 1 the density grows without bound towards 0, above 1
  // it starts from 0, and Max has to leave next to nothing above it in either case.
  for (double shape : {0.1, 0.5, 1.0, 2.5, 10.0}) {
    RNGammaRV g;
    ASSERT_TRUE(g.Init(shape, 3));
    EXPECT_EQ(g.Min, LowerTailProb());
    // Max bounds the quantile at 0.99999999; the integral is good to about 1e-7.
    EXPECT_GT(g.CDF(g.Max), 1 - 2e-7) << shape;
  }
}

TEST_F(GammaFamilyTest, RNGammaShapeZeroIsThePointMassAtZero) {
  RNGammaRV g;
  // Shape 0 is accepted without a warning, whereas the integer Gamma refuses N = 0.
  std::string text = CapturedStderr([&] { EXPECT_TRUE(g.Init(0, 1)); });
  EXPECT_EQ(text, "");
  EXPECT_EQ(Quorv().LastWarning, 0);
  EXPECT_EQ(g.Name, "RNGamma(0,1)");
  EXPECT_EQ(g.Min, 0);
  EXPECT_EQ(g.Max, 0);
  // A point mass has no density, so the PDF is 0 even at 0, while the CDF jumps from 0 to 1 there
  // with the point itself included.
  for (double x : {-1.0, 0.0, 0.5}) EXPECT_EQ(g.PDF(x), 0) << x;
  EXPECT_EQ(g.CDF(-0.1), 0);
  EXPECT_EQ(g.CDF(0), 1);
  EXPECT_EQ(g.CDF(3), 1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(g.Random(), 0);
  EXPECT_EQ(g.Mean(), 0);
  EXPECT_EQ(g.Variance(), 0);
  EXPECT_EQ(g.InverseCDF(0.3), 0);
  // Every moment of the point mass is that of the value 0: E[0^0] = 1, E[0^k] = 0,
  // E[exp(theta 0)] = 1; the integrals over the empty support would give 0 throughout.
  for (double theta : {-3.0, 0.0, 1.0}) EXPECT_EQ(g.MGF(theta), 1) << theta;
  EXPECT_EQ(g.RawMoment(0), 1);
  EXPECT_EQ(g.RawMoment(2), 0);
  EXPECT_EQ(g.CenMoment(0), 1);
  EXPECT_EQ(g.CenMoment(2), 0);
  struct Conditional { double lower, upper; int power; double expected; };
  // The interval leaves out its lower end and includes its upper one: (-1, 0] holds the mass and
  // gives E[X^0] = 1, while (0, 2] misses it and gives 0.
  for (const Conditional& c : {Conditional{-1, 1, 0, 1}, Conditional{-1, 0, 0, 1}, Conditional{-1, 1, 2, 0},
                               Conditional{0, 2, 0, 0}, Conditional{0.5, 2, 1, 0}}) {
    EXPECT_EQ(g.ConditionalRawMoment(c.lower, c.upper, c.power), c.expected)
        << c.lower << " " << c.upper << " " << c.power;
  }
  // None of the calls so far may have warned; of the measures tried here, only the kurtosis, a 0/0
  // for zero variance, does.
  EXPECT_EQ(Quorv().LastWarning, 0);
  double kurtosis = 1;
  text = CapturedStderr([&] { kurtosis = g.Kurtosis(); });
  EXPECT_EQ(kurtosis, 0);
  EXPECT_EQ(text, WarningText("RNGamma kurtosis undefined for N = 0."));
}

TEST_F(GammaFamilyTest, RNGammaRefusesNegativeShapeOrBadRate) {
  // The refused shapes lie strictly below 0 or are NaN, since 0 itself is a valid shape here.
  const struct {
    double n, rate;
    const char* message;
  } kCases[] = {
      {-0.5, 1, "Tried to initialize RNGamma distrib. with N < 0"},
      {std::nan(""), 1, "Tried to initialize RNGamma distrib. with N < 0"},
      {1.5, 0, "Tried to initialize RNGamma distrib. with Rate <= 0"},
      {-1, 0, "Tried to initialize RNGamma distrib. with N < 0"},  // N is tested first
  };
  for (const auto& c : kCases) {
    RNGammaRV g;
    Quorv().LastWarning = 0;
    std::string text = CapturedStderr([&] { EXPECT_FALSE(g.Init(c.n, c.rate)); });
    EXPECT_FALSE(g.Initialized);
    EXPECT_EQ(Quorv().LastWarning, WarningLevel::kRefusedParameters);
    EXPECT_EQ(text, WarningText(c.message)) << c.n << " " << c.rate;
  }
}

TEST_F(GammaFamilyTest, RNGammaSamplesHaveTheGammaMoments) {
  const struct {
    double n, rate;
  } kCases[] = {{2.5, 2}, {0.5, 2}, {1, 0.5}, {7.25, 1}};  // Best's scheme, Weibull envelope, exponential
  for (const auto& c : kCases) {
    RNGammaRV g;
    ASSERT_TRUE(g.Init(c.n, c.rate));
    // The kurtosis 6/N + 3 is 15 at shape 0.5, so the heavier tail widens the variance margin to
    // 4·0.125·sqrt(14/5000) = 0.026.
    ExpectSampleMoments(g, 5000, c.n / c.rate, c.n / (c.rate * c.rate), 6 / c.n + 3);
  }
}

/// Kolmogorov-Smirnov distance between `count` draws and the object's CDF.
double KolmogorovDistance(GenericRV& rv, int count) {
  std::vector<double> draws(static_cast<size_t>(count));
  for (double& x : draws) x = rv.Random();
  std::sort(draws.begin(), draws.end());
  double distance = 0;
  for (size_t i = 0; i < draws.size(); ++i) {
    double f = rv.CDF(draws[i]);
    // The empirical CDF steps from i/n to (i+1)/n at the i-th sorted draw, so the largest gap sits
    // just before or at a step and both sides are needed. With n = 4, i = 1 and f = 0.6 the gaps
    // are 0.35 and -0.1.
    distance = std::max({distance, f - static_cast<double>(i) / count, static_cast<double>(i + 1) / count - f});
  }
  return distance;
}

TEST_F(GammaFamilyTest, RNGammaRejectionSchemesFitTheCdf) {
  // With 40000 draws the critical distance is 1.95/200 = 0.00975, far above the CDF's own error of
  // about 1e-6, so what is tested is the sampler.
  constexpr int kDraws = 40000;
  // Critical KS distance at the 0.1% level: 1.95 / sqrt(n).
  const double critical = 1.95 / std::sqrt(kDraws);
  for (double shape : {2.5, 1.3, 0.5, 0.15}) {
    RNGammaRV g;
    ASSERT_TRUE(g.Init(shape, 1.5));
    EXPECT_LT(KolmogorovDistance(g, kDraws), critical) << shape;
  }
}

TEST_F(GammaFamilyTest, RNGammaDrawsScaleWithTheRate) {
  for (double shape : {2.5, 0.5}) {
    ResetQuorvForTests();
    RNGammaRV unit;
    RNGammaRV fast;
    ASSERT_TRUE(unit.Init(shape, 1));
    ASSERT_TRUE(fast.Init(shape, 4));
    std::vector<double> first;
    for (int i = 0; i < 50; ++i) first.push_back(unit.Random());
    // Rewinds the random source so that both objects see the same random numbers. The draws match
    // one for one only while the rate acts as a plain divisor and has no part in accepting or
    // rejecting a candidate.
    ResetQuorvForTests();
    for (int i = 0; i < 50; ++i) EXPECT_DOUBLE_EQ(fast.Random() * 4, first[static_cast<size_t>(i)]) << shape;
  }
}

TEST_F(GammaFamilyTest, RNGammaTinyShapeDrawsWithoutEndingTheRun) {
  // Nearly the smallest shape accepted: Z^(1/N) = Z^1000 passes below the
  // extended range for the smallest draws Z.
  RNGammaRV g;
  // The tiny rate puts the mean at 1e-3/1e-300 = 1e297, close to the top of the double range, so
  // dividing by the rate is put under strain as well.
  ASSERT_TRUE(g.Init(1e-3, 1e-300));
  bool sound = true;
  int code = ExitCodeOf([&] {
    for (int i = 0; i < 3000; ++i) {
      // One infinite, NaN or negative draw turns the flag false for good.
      double x = g.Random();
      sound = sound && std::isfinite(x) && x >= 0;
    }
  });
  EXPECT_EQ(code, -1);
  EXPECT_TRUE(sound);
}

TEST_F(GammaFamilyTest, RNGammaKurtosisForPositiveShapeIsNumerical) {
  RNGammaRV g;
  ASSERT_TRUE(g.Init(4, 1));
  // Romberg integrals over [Min, Max] with tolerances 1e-7: a relative 1e-4 margin.
  EXPECT_NEAR(g.Kurtosis(), 6.0 / 4 + 3, 4.5e-4);
}

TEST_F(GammaFamilyTest, RNGammaParametersTravelThroughTheList) {
  RNGammaRV g;
  ASSERT_TRUE(g.Init(2.25, 4));
  ParameterList report;
  report.Unconstrained = true;
  g.ReportParameters(report);
  // The lower limit of N is 0 here, not 1 as for the integer Gamma, so 2.25 travels as sqrt(2.25)
  // = 1.5.
  EXPECT_DOUBLE_EQ(report.Values[0], 1.5);
  EXPECT_DOUBLE_EQ(report.Values[1], 2);
  ParameterList set;
  set.Unconstrained = true;
  set.Values[0] = 0.5;  // 0 + 0.5^2
  set.Values[1] = 3;    // 0 + 3^2
  g.SetParameters(set);
  EXPECT_EQ(g.Name, "RNGamma(0.25,9)");
}

// ---------------------------------------------------------------- ChiSquare

TEST_F(GammaFamilyTest, ChiSquareIsTheGammaWithHalfShapeAndRateOneHalf) {
  ChiSquareRV chi;
  RNGammaRV gamma;
  ASSERT_TRUE(chi.Init(4));
  ASSERT_TRUE(gamma.Init(2, 0.5));
  EXPECT_EQ(chi.Name, "ChiSquare(4)");
  EXPECT_EQ(chi.FamilyCode, 18);
  EXPECT_EQ(chi.GammaPart.Name, "RNGamma(2,0.5)");
  EXPECT_EQ(chi.Min, gamma.Min);
  EXPECT_EQ(chi.Max, gamma.Max);
  for (double x : {0.3, 2.0, 4.0, 9.5, 20.0}) {
    // Equality is exact because the chi-square hands the computation to its gamma part; the closed
    // form below needs a margin for the integral.
    EXPECT_EQ(chi.CDF(x), gamma.CDF(x)) << x;
    EXPECT_NEAR(chi.CDF(x), 1 - std::exp(-x / 2) * (1 + x / 2), 1e-6) << x;  // integral tolerance
    EXPECT_EQ(chi.PDF(x), gamma.PDF(x)) << x;
  }
  EXPECT_DOUBLE_EQ(chi.Mean(), 4);
  EXPECT_DOUBLE_EQ(chi.Variance(), 8);
  // Skewness is sqrt(8/df) and kurtosis 3 + 12/df, which give √2 and 6 at df = 4.
  EXPECT_DOUBLE_EQ(chi.RelSkewness(), std::sqrt(2.0));
  EXPECT_DOUBLE_EQ(chi.Kurtosis(), 6);
}

TEST_F(GammaFamilyTest, ChiSquareHundredMeetsPublishedCriticalValues) {
  ChiSquareRV chi;
  ASSERT_TRUE(chi.Init(100));
  // Upper and lower critical values of chi-square with 100 df, three
  // decimals; the rounding moves the CDF by under 3e-6.
  const struct {
    double x, p;
  } kCases[] = {{124.342, 0.95}, {77.929, 0.05}, {135.807, 0.99}, {70.065, 0.01}, {99.334, 0.5}};
  // The 1e-5 covers both the rounding of the table values and the 1e-6 or so of the incomplete
  // gamma integral.
  for (const auto& c : kCases) EXPECT_NEAR(chi.CDF(c.x), c.p, 1e-5) << c.x;
}

TEST_F(GammaFamilyTest, ChiSquareTwoDrawsAsTwiceAStandardExponential) {
  ChiSquareRV chi;
  ASSERT_TRUE(chi.Init(2));
  std::vector<double> draws;
  for (int i = 0; i < 20; ++i) draws.push_back(chi.Random());
  // Two degrees of freedom mean shape 1 and rate 1/2, an exponential divided by 0.5. After the
  // rewind the shared standard exponential has to produce the same draws at half the size.
  ResetQuorvForTests();
  for (double x : draws) EXPECT_DOUBLE_EQ(x, 2 * StdExponential().Random());
}

TEST_F(GammaFamilyTest, ChiSquareQuantileAndMomentsComeFromItsPart) {
  ChiSquareRV chi;
  ASSERT_TRUE(chi.Init(2));
  // Median of chi-square(2) is 2 ln 2; the bisection stops within Max * 1e-7.
  EXPECT_NEAR(chi.InverseCDF(0.5), 2 * std::log(2.0), 1e-5);
  // E[X^2] = df (df + 2) = 8 by numerical integration over [Min, Max].
  EXPECT_NEAR(chi.RawMoment(2), 8, 1e-4);
}

TEST_F(GammaFamilyTest, ChiSquareRefusesDegreesBelowOne) {
  for (int16_t df : {int16_t{0}, int16_t{-3}}) {
    ChiSquareRV chi;
    std::string text = CapturedStderr([&] { EXPECT_FALSE(chi.Init(df)); });
    EXPECT_FALSE(chi.Initialized);
    EXPECT_EQ(Quorv().LastWarning, WarningLevel::kRefusedParameters);
    EXPECT_EQ(text, WarningText("Tried to initialize ChiSquare distribution with df < 1.")) << df;
  }
}

TEST_F(GammaFamilyTest, ChiSquareSetParametersRoundsDegrees) {
  ChiSquareRV chi;
  ASSERT_TRUE(chi.Init(4));
  ParameterList set;
  set.Values[0] = 6.5;  // ties to even
  chi.SetParameters(set);
  EXPECT_EQ(chi.Name, "ChiSquare(6)");
  // The inner gamma has to be rebuilt along with the degrees of freedom, because the CDF and the
  // quantiles are computed from it.
  EXPECT_EQ(chi.GammaPart.Name, "RNGamma(3,0.5)");
}

// ---------------------------------------------------------------- LogNormal

TEST_F(GammaFamilyTest, LogNormalStandardMoments) {
  LogNormalRV ln;
  ASSERT_TRUE(ln.Init(0, 1));
  EXPECT_EQ(ln.Name, "LogNormal(0,1)");
  EXPECT_EQ(ln.FamilyCode, 12);
  EXPECT_NEAR(ln.Mean(), std::exp(0.5), 1e-15);
  EXPECT_NEAR(ln.Variance(), (kE - 1) * kE, 1e-14);
  EXPECT_NEAR(ln.RelSkewness(), (kE + 2) * std::sqrt(kE - 1), 1e-14);
  double e2 = kE * kE;
  // e⁴ + 2e³ + 3e² - 3, about 113.94.
  EXPECT_NEAR(ln.Kurtosis(), e2 * e2 + 2 * e2 * kE + 3 * e2 - 3, 1e-11);
}

TEST_F(GammaFamilyTest, LogNormalDensityAndCdfMatchTheNormalOfTheLog) {
  const struct {
    double mu, sigma;
  } kCases[] = {{0, 1}, {1, 0.5}, {-2, 2}};
  for (const auto& c : kCases) {
    LogNormalRV ln;
    ASSERT_TRUE(ln.Init(c.mu, c.sigma));
    for (double z : {-2.5, -0.4, 0.0, 1.3}) {
      // Choosing x as the image of z makes the expected CDF Φ(z) whatever Mu and Sigma are. The
      // extra x in the density's denominator comes from the change of variable.
      double x = std::exp(c.mu + c.sigma * z);
      double pdf = std::exp(-z * z / 2) / (std::sqrt(2 * std::numbers::pi) * x * c.sigma);
      EXPECT_NEAR(static_cast<double>(ln.PDF(x)), pdf, 1e-13 * pdf) << c.mu << " " << z;
      EXPECT_NEAR(ln.CDF(x), Phi(z), 1e-8) << c.mu << " " << z;  // AS 66 is good to about 1e-9
    }
  }
}

TEST_F(GammaFamilyTest, LogNormalWarnsForDensityOutsideSupportButNotForCdf) {
  LogNormalRV ln;
  ASSERT_TRUE(ln.Init(0, 1));
  for (double x : {0.0, -1.0}) {
    Quorv().LastWarning = 0;
    long double pdf = 1;
    std::string text = CapturedStderr([&] { pdf = ln.PDF(x); });
    EXPECT_EQ(pdf, 0);
    EXPECT_EQ(Quorv().LastWarning, WarningLevel::kOutsideSupport);
    EXPECT_EQ(text, WarningText("LogNormal does not contain negative values.")) << x;

    // The density call has just set a level; clearing it lets the check below show that the CDF
    // returns 0 silently at the same x.
    Quorv().LastWarning = 0;
    double cdf = 1;
    text = CapturedStderr([&] { cdf = ln.CDF(x); });
    EXPECT_EQ(cdf, 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(Quorv().LastWarning, 0);
  }
}

TEST_F(GammaFamilyTest, LogNormalBoundsAndQuantilesComeFromTheNormalQuantile) {
  LogNormalRV ln;
  ASSERT_TRUE(ln.Init(0.5, 1.5));
  // Both bounds use this one upper quantile, with the sign flipped for Min by the normal's
  // symmetry. Here they come to about 3.6e-4 and 7465.
  double z = StdNormal().InverseCDF(UpperTailProb());
  EXPECT_NEAR(z, 5.612001243305505, 1e-14);  // scipy.stats.norm.ppf(0.99999999)
  EXPECT_NEAR(ln.Min, std::exp(0.5 - 1.5 * z), 1e-14 * ln.Min);
  EXPECT_NEAR(ln.Max, std::exp(0.5 + 1.5 * z), 1e-14 * ln.Max);
  EXPECT_NEAR(ln.InverseCDF(0.5), std::exp(0.5), 1e-15);
  // math.exp(0.5 + 1.5 * scipy.stats.norm.ppf(0.975)); the 26.2.23 quantile was 6.5e-4 off here.
  EXPECT_NEAR(ln.InverseCDF(0.975), 31.18527339485417, 1e-14 * 31.18527339485417);
}

TEST_F(GammaFamilyTest, LogNormalConditionalRawMoment) {
  constexpr double kMu = 0.3;
  constexpr double kSigma = 0.8;
  LogNormalRV ln;
  ASSERT_TRUE(ln.Init(kMu, kSigma));
  for (double b : {0.5, 2.0, 6.0}) {
    // Weighting the lognormal density by x shifts the normal of the log by Sigma, hence Φ(w -
    // Sigma) over the conditioning mass Φ(w). For b = 2, w is 0.491 and the shifted argument
    // -0.309.
    double w = (std::log(b) - kMu) / kSigma;
    double expected = std::exp(kMu + kSigma * kSigma / 2) * Phi(w - kSigma) / Phi(w);
    EXPECT_NEAR(ln.ConditionalRawMoment(0, b, 1), expected, 1e-7 * expected) << b;  // AS 66 accuracy
  }
  auto pdf = [](double x) {
    double z = (std::log(x) - kMu) / kSigma;
    return std::exp(-z * z / 2) / (std::sqrt(2 * std::numbers::pi) * x * kSigma);
  };
  // The lower ends stay above 0 because the density takes log(x) and Simpson evaluates the end
  // points.
  const struct {
    double a, b;
    int k;
  } kCases[] = {{0.5, 3, 1}, {0.5, 3, 2}, {1, 4, -1}, {0.2, 0.9, 3}};
  for (const auto& c : kCases) {
    double mass = Simpson(pdf, c.a, c.b);
    double moment = Simpson([&](double x) { return std::pow(x, c.k) * pdf(x); }, c.a, c.b);
    // AS 66 in the far tail of the shifted argument limits this to about 1e-6.
    EXPECT_NEAR(ln.ConditionalRawMoment(c.a, c.b, c.k), moment / mass, 1e-6 * moment / mass)
        << c.a << " " << c.b << " " << c.k;
  }
  EXPECT_EQ(ln.ConditionalRawMoment(2, 2, 1), 0);    // no conditioning mass
  EXPECT_EQ(ln.ConditionalRawMoment(-3, -1, 1), 0);  // nothing below 0
}

TEST_F(GammaFamilyTest, LogNormalSampleLogsAreNormal) {
  LogNormalRV ln;
  ASSERT_TRUE(ln.Init(0.7, 0.5));
  constexpr int kDraws = 5000;
  double sum = 0;
  double squares = 0;
  std::vector<double> values;
  // A draw of 0 or less would give an infinite or NaN logarithm and spoil the mean and variance,
  // so positivity is checked as well.
  for (int i = 0; i < kDraws; ++i) values.push_back(std::log(ln.Random()));
  for (double v : values) sum += v;
  double mean = sum / kDraws;
  for (double v : values) squares += (v - mean) * (v - mean);
  double variance = squares / (kDraws - 1);
  // Four standard errors: sigma/sqrt(n) for the mean, sigma^2 sqrt(2/n) for the variance.
  EXPECT_NEAR(mean, 0.7, 4 * 0.5 / std::sqrt(kDraws));
  EXPECT_NEAR(variance, 0.25, 4 * 0.25 * std::sqrt(2.0 / kDraws));
}

TEST_F(GammaFamilyTest, LogNormalRefusesSigmaNotPositive) {
  // A Sigma of 0 is refused rather than treated as a point mass, unlike shape 0 in RNGamma.
  for (double sigma : {0.0, -1.0, std::nan("")}) {
    LogNormalRV ln;
    std::string text = CapturedStderr([&] { EXPECT_FALSE(ln.Init(0, sigma)); });
    EXPECT_FALSE(ln.Initialized);
    EXPECT_EQ(Quorv().LastWarning, WarningLevel::kRefusedParameters);
    EXPECT_EQ(text, WarningText("Tried to initialize LogNormal distrib. with Sigma <= 0")) << sigma;
  }
}

TEST_F(GammaFamilyTest, LogNormalParametersTravelThroughTheList) {
  LogNormalRV ln;
  ASSERT_TRUE(ln.Init(-1, 4));
  ParameterList report;
  report.Unconstrained = true;
  ln.ReportParameters(report);
  EXPECT_DOUBLE_EQ(report.Values[0], -1);  // unbounded: stored as it is
  EXPECT_DOUBLE_EQ(report.Values[1], 2);
  ParameterList set;
  // This list is not marked unconstrained, so the values are taken as they stand: 0.5 becomes
  // Sigma = 0.5, not its square.
  set.Values[0] = 0.25;
  set.Values[1] = 0.5;
  ln.SetParameters(set);
  EXPECT_EQ(ln.Name, "LogNormal(0.25,0.5)");
}

}  // namespace
}  // namespace quorv
