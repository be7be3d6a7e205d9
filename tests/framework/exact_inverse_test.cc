// AnyInverse against the plain bisection that defines it: identical doubles,
// bit for bit, for every family built so far and for CDFs with flat, steep
// and undefined stretches; the noise bounds, stated or default, hold on
// dense scans of the CDFs; quantiles resolve 1e-6 of probability where the
// density is infinite, and keep the double of the halving in x alone where
// that already resolved it.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "families/continuous/gamma_family.h"
#include "framework/generic_rv.h"
#include "framework/quorv_state.h"
#include "language/builder.h"
#include "support/library_test.h"
#include "support/test_families.h"

namespace quorv {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

/// Targets of every kind an inverse meets: both ends, a dense grid, the far
/// tails on both sides of LowerTailProb and UpperTailProb, values too small
/// or too close to 1 to tell from the ends, and a few that are no probability.
std::vector<double> ProbeProbabilities() {
  std::vector<double> p = {0, 1, 0.5, -0.25, 1.25, kNaN};
  for (int i = 1; i < 3000; ++i) p.push_back(i / 3000.0);
  for (int k = -40; k <= 40; ++k) {
    p.push_back(1e-8 * (1 + k * 1e-3));
    p.push_back(0.99999999 + k * 1e-11);
  }
  for (double tail = 1e-300; tail < 0.05; tail *= 7) {
    p.push_back(tail);
    p.push_back(1 - tail);  // 1 itself once the tail is below the spacing of doubles there
  }
  return p;
}

/// The targets whose two inverses differ, with both bit patterns, for the message.
std::string Mismatches(GenericRV& rv, FunctionCode code, const std::vector<double>& targets, double lo, double hi,
                       int* count) {
  std::string text;
  *count = 0;
  for (double target : targets) {
    double fast = rv.AnyInverse(code, target, lo, hi);
    double plain = rv.BisectionInverse(code, target, lo, hi);
    if (std::bit_cast<uint64_t>(fast) == std::bit_cast<uint64_t>(plain)) continue;
    if (++*count <= 5) {
      char line[160];
      std::snprintf(line, sizeof line, "  target %.17g: %.17g (%016llx) vs bisection %.17g (%016llx)\n", target,
                    fast, static_cast<unsigned long long>(std::bit_cast<uint64_t>(fast)), plain,
                    static_cast<unsigned long long>(std::bit_cast<uint64_t>(plain)));
      text += line;
    }
  }
  return text;
}

void ExpectSameAsBisection(GenericRV& rv, FunctionCode code, const std::vector<double>& targets, double lo,
                           double hi) {
  int count = 0;
  std::string text = Mismatches(rv, code, targets, lo, hi, &count);
  EXPECT_EQ(count, 0) << rv.Name << ": " << count << " of " << targets.size() << " targets differ\n" << text;
}

class ExactInverseTest : public testing::LibraryTest {};

// Every family built so far, with shapes below 1, at 1 and large. Those with
// a closed-form quantile are here for their CDFs, which truncations and
// transforms of them will invert.
const char* const kFamilies[] = {
    "Uniform(-1.5,2)", "Exponential(1)",   "Exponential(0.01)", "Normal(0,1)",        "Normal(100,15)",
    "Gamma(1,2)",      "Gamma(2,1)",       "Gamma(5,0.5)",      "Gamma(50,1)",        "Gamma(500,3)",
    "RNGamma(0.1,1)",  "RNGamma(0.5,2)",   "RNGamma(0.9,1)",    "RNGamma(1,1)",       "RNGamma(2.5,1)",
    "RNGamma(30,3)",   "RNGamma(1000,0.5)", "ChiSquare(1)",     "ChiSquare(2)",       "ChiSquare(4)",
    "ChiSquare(40)",   "ChiSquare(1000)",  "LogNormal(0,0.5)",  "LogNormal(2,1.5)",   "Beta(1,1)",
    "Beta(2,3)",       "Beta(0.5,0.5)",    "Beta(0.1,10)",      "Beta(30,40)",        "F(5,10)",
    "F(1,12)",         "F(30,40)",         "t(1)",              "t(5)",               "t(100)",
    "ExpoNo(0.5,0.8)", "ExpoNo(-3,2)",     "Weibull(2,1.5,-1)", "Weibull(1,300,0)",   "Laplace(1,2)",
    "Logistic(0,-1)",  "Cauchy(5,2)",      "Rayleigh(2)",       "ExtremeVal(1,2)",    "Cosine()",
    "Geary(25)",       "rPearson(10)",     "rPearson(100)",     "Beta(0.3,4)",        "F(1,1)",
    "RNGamma(0.05,1)", "Beta(1000,1000)", "Beta(0.1,10000)", "F(2,2000)",       "t(2000)",
    // The ex-Gaussian from nearly an exponential to nearly a normal: its CDF
    // subtracts a correction that changes form at w = 1.28 and w = 5.
    "ExGaussian(0,1,10)", "ExGaussian(0,1,0.05)", "ExGaussian(50,3,0.4)", "ExGaussian(0,1,1.5)",
    "ExGaussRat(0,1,0.5)", "ExGaussian(-2,0.01,150)",
    // Mixtures on their components' noise: absolute, relative, a discrete
    // component's jumps, and a component on the default bound.
    "Mixture(0.3,Normal(0,1),0.7,Gamma(2,1))", "Mixture(0.5,ExGaussian(0,1,10),0.5,Beta(2,3))",
    "Mixture(0.2,RNGamma(0.5,2),0.3,t(5),0.5,Gamma(50,1))", "Mixture(0.5,Poisson(4),0.5,Gamma(2,1))",
    "Mixture(0.4,StudRng(10,4),0.6,F(5,10))",
    // A p-value that falls as x grows: never certified, always bisected plainly.
    "Lilliefors(10)",
};

TEST_F(ExactInverseTest, EveryFamilyCdfInvertsToTheBisectionsDouble) {
  const std::vector<double> targets = ProbeProbabilities();
  for (const char* spec : kFamilies) {
    SCOPED_TRACE(spec);
    std::unique_ptr<GenericRV> rv = DistributionFromText(spec);
    ASSERT_TRUE(rv && rv->Initialized);
    ExpectSameAsBisection(*rv, FunctionCode::CDF, targets, rv->Min, rv->Max);
  }
}

/// A quantile against its reference: qRef within 1.5e-6 of probability, read
/// through the reference density there (1e-6 the search's span, the rest the
/// CDF's own error).
struct QuantileCase {
  const char* spec;
  double p;
  double qRef;
  double densityRef;
};

TEST_F(ExactInverseTest, QuantilesResolveProbabilityWhereTheDensityIsInfinite) {
  const QuantileCase cases[] = {
      // scipy.stats.gamma.ppf(0.2, 0.1), gamma.pdf(that, 0.1); before, 5.59e-7 for every p <= 0.25
      {"RNGamma(0.1,1)", 0.2, 6.218801874682892e-08, 321605.33929743007},
      // gamma.ppf(0.25, 0.1), gamma.pdf(that, 0.1)
      {"RNGamma(0.1,1)", 0.25, 5.791713294969618e-07, 43165.09737927158},
      // Below the support's start (gamma.cdf(1e-8, 0.1) = 0.1666) the quantile
      // is the start: gamma.pdf(1e-8, 0.1)
      {"RNGamma(0.1,1)", 0.1, 1e-8, 1665939.8686711146},
      // beta.ppf(0.008, 0.3, 4), beta.pdf(that, 0.3, 4)
      {"Beta(0.3,4)", 0.008, 1.9506845764323364e-08, 123033.72472199041},
      // beta.cdf(1e-8, 0.3, 4) = 0.00655 holds p = 1e-6: the start, beta.pdf(1e-8, 0.3, 4)
      {"Beta(0.3,4)", 1e-6, 1e-8, 196406.1667003828},
      // f.ppf(1e-3, 1, 1), f.pdf(that, 1, 1)
      {"F(1,1)", 1e-3, 2.4674051589901436e-06, 202.64170061880378},
      // f.ppf(1e-4, 1, 1), f.pdf(that, 1, 1)
      {"F(1,1)", 1e-4, 2.4674011408589172e-08, 2026.4236061803128},
      // f.cdf(1e-8, 1, 1) = 6.4e-5 holds p = 1e-6: the start, f.pdf(1e-8, 1, 1)
      {"F(1,1)", 1e-6, 1e-8, 3183.098830006922},
      // A support of 200 around a density of 1/pi: t.ppf(0.5, 1) (8e-17), t.pdf(0, 1)
      {"t(1)", 0.5, 0.0, 0.31830988618379075},
  };
  for (const QuantileCase& c : cases) {
    SCOPED_TRACE(std::string(c.spec) + " at " + std::to_string(c.p));
    std::unique_ptr<GenericRV> rv = DistributionFromText(c.spec);
    ASSERT_TRUE(rv && rv->Initialized);
    EXPECT_NEAR(rv->InverseCDF(c.p), c.qRef, 1.5e-6 / c.densityRef);
  }
}

/// The halving in x alone, as the quantile search was before it resolved
/// probability: its midpoint and the CDF at its last bracket's ends.
struct HalvingInX {
  double mid;
  double cdfLo;
  double cdfHi;
};

HalvingInX HalveInX(GenericRV& rv, double p) {
  double lo = rv.Min;
  double hi = rv.Max;
  const double tolerance = (hi - lo) * 1e-7;
  double mid = (lo + hi) / 2;
  while (std::fabs(hi - lo) > tolerance) {
    (rv.CDF(mid) >= p ? hi : lo) = mid;
    mid = (lo + hi) / 2;
    if (mid == lo || mid == hi) break;
  }
  return {mid, rv.CDF(lo), rv.CDF(hi)};
}

TEST_F(ExactInverseTest, QuantilesTheHalvingInXResolvedKeepItsDouble) {
  // Every quantile whose last bracket in x held at most 1e-6 of probability
  // is the double it was; the others lie inside that bracket, closer.
  std::vector<double> targets = {1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 0.01, 0.99, 0.999, 0.9999, 0.99999, 0.999999};
  for (int i = 1; i < 25; ++i) targets.push_back(i / 25.0);
  for (const char* spec : {"Gamma(3,2)", "Gamma(50,1)", "RNGamma(0.5,2)", "RNGamma(2.5,1)", "RNGamma(30,3)",
                           "ChiSquare(1)", "ChiSquare(3)", "ChiSquare(40)", "Beta(2,3)", "Beta(0.5,0.5)",
                           "Beta(30,40)", "Beta(0.3,4)", "F(5,10)", "F(1,12)", "F(1,1)", "t(5)", "t(1)", "t(100)",
                           "ExpoNo(0.5,0.8)", "StudRng(10,4)", "ExpSum(1,2)", "OrderIID(2,5,Normal(0,1))",
                           "ExGaussian(0,1,2)", "Convolution(Uniform(0,1),Exponential(1))",
                           "Mixture(0.3,Normal(0,1),Beta(0.3,4))"}) {
    SCOPED_TRACE(spec);
    std::unique_ptr<GenericRV> rv = DistributionFromText(spec);
    ASSERT_TRUE(rv && rv->Initialized);
    for (double p : targets) {
      SCOPED_TRACE(p);
      HalvingInX old = HalveInX(*rv, p);
      double q = rv->InverseCDF(p);
      if (old.cdfHi - old.cdfLo <= 1e-6) {
        EXPECT_EQ(std::bit_cast<uint64_t>(q), std::bit_cast<uint64_t>(old.mid));
      } else {
        EXPECT_LE(old.cdfLo, rv->CDF(q));
        EXPECT_LE(rv->CDF(q), old.cdfHi);
      }
    }
  }
}

TEST_F(ExactInverseTest, InverseCdfWithoutClosedFormIsTheBisectionsDouble) {
  // The path the driver takes: InverseCDF, for ChiSquare through its part.
  const std::vector<double> targets = ProbeProbabilities();
  for (const char* spec : {"Gamma(3,2)", "RNGamma(0.8,1)", "ChiSquare(3)", "Beta(2,3)", "F(5,10)", "t(5)",
                           "ExpoNo(0.5,0.8)"}) {
    SCOPED_TRACE(spec);
    std::unique_ptr<GenericRV> rv = DistributionFromText(spec);
    ASSERT_TRUE(rv && rv->Initialized);
    for (double p : targets) {
      double plain = rv->BisectionInverse(FunctionCode::CDF, p, rv->Min, rv->Max);
      ASSERT_EQ(std::bit_cast<uint64_t>(rv->InverseCDF(p)), std::bit_cast<uint64_t>(plain)) << "p = " << p;
    }
  }
}

TEST_F(ExactInverseTest, CostlyCdfsInvertToTheBisectionsDouble) {
  // Fewer targets for CDFs that cost microseconds: a Gamma whose N = 12000
  // reaches Rate x > 11000, where its CDF leaves the finite sum for the
  // incomplete gamma integral, and the studentized range, a truncated
  // double sum (each term grows with q, so the truncation only ever adds).
  std::vector<double> targets;
  for (int i = 0; i <= 400; ++i) targets.push_back(i / 400.0);
  for (double tail = 1e-12; tail < 0.01; tail *= 10) {
    targets.push_back(tail);
    targets.push_back(1 - tail);
  }
  for (const char* spec : {"Gamma(12000,1)", "StudRng(10,4)", "StudRng(3,2)"}) {
    SCOPED_TRACE(spec);
    std::unique_ptr<GenericRV> rv = DistributionFromText(spec);
    ASSERT_TRUE(rv && rv->Initialized);
    ExpectSameAsBisection(*rv, FunctionCode::CDF, targets, rv->Min, rv->Max);
  }
}

TEST_F(ExactInverseTest, TestFamiliesInvertToTheBisectionsDouble) {
  // The CDF-only family goes the certified way; the PDF-only one integrates
  // its density, whose noise is unknown, so it is bisected plainly.
  const std::vector<double> targets = ProbeProbabilities();
  std::unique_ptr<GenericRV> cdfOnly = testing::MakeCdfOnlyRV();
  ExpectSameAsBisection(*cdfOnly, FunctionCode::CDF, targets, cdfOnly->Min, cdfOnly->Max);
  std::unique_ptr<GenericRV> pdfOnly = testing::MakePdfOnlyRV();
  std::vector<double> few;
  for (int i = 0; i <= 40; ++i) few.push_back(i / 40.0);  // each probe is a Romberg integral
  ExpectSameAsBisection(*pdfOnly, FunctionCode::CDF, few, pdfOnly->Min, pdfOnly->Max);
}

/// A CDF given by a function, on [0, 3], nothing else native.
class ShapedCdfRV : public GenericRV {
 public:
  ShapedCdfRV(std::function<double(double)> cdf, MonotoneNoise noise) : cdf_(std::move(cdf)) {
    SetNative(FunctionCode::CDF);
    CDFNoise = noise;
    Min = 0;
    Max = 3;
    Name = "ShapedCdf";
    Initialized = true;
  }
  double CDF(double x) override { return cdf_(x); }

 private:
  std::function<double(double)> cdf_;
};

struct ShapeCase {
  const char* what;
  std::function<double(double)> cdf;
  MonotoneNoise noise = kSpecialFunctionCdfNoise;
};

const std::vector<ShapeCase> kShapes = {
    // F = 1/2 over [1, 2]: the target 1/2 is reached on a whole stretch.
    {"flat middle", [](double x) { return x < 1 ? x / 2 : (x < 2 ? 0.5 : 0.5 + (x - 2) / 2); }},
    // Half the probability rises within 1e-9 of x = 1.
    {"steep step", [](double x) { return x < 1 ? x / 4 : (x < 1 + 1e-9 ? 0.25 + (x - 1) * 5e8 : 0.75 + (x - 1) / 8); }},
    // An atom: the CDF jumps from 0.3 to 0.7 at x = 1.5.
    {"jump", [](double x) { return x < 1.5 ? x / 5 : 0.7 + (x - 1.5) / 5; }},
    // An infinite density at both ends: F = (x/3)^0.05 up to 1.5, then its mirror.
    {"infinite densities", [](double x) {
       return x < 1.5 ? 0.5 * std::pow(x / 1.5, 0.05) : 1 - 0.5 * std::pow((3 - x) / 1.5, 0.05);
     }},
    // Not a number on (1, 1.2): the bisection treats it as under every target.
    {"undefined stretch", [](double x) { return x > 1 && x < 1.2 ? kNaN : x / 3; }},
    // Falls by 1e-3 at every tenth, and says so: within 5e-4 of a rising line.
    {"rough", [](double x) { return x / 3 + 1e-3 * (x * 10 - std::floor(x * 10)); }, {5e-4, 0}},
    // Zero up to 2.9, then all of the probability: flat at both ends.
    {"late rise", [](double x) { return x < 2.9 ? 0 : (x - 2.9) * 10; }},
};

TEST_F(ExactInverseTest, FlatSteepAndUndefinedStretchesGiveTheBisectionsDouble) {
  const std::vector<double> targets = ProbeProbabilities();
  for (const ShapeCase& c : kShapes) {
    SCOPED_TRACE(c.what);
    ShapedCdfRV rv(c.cdf, c.noise);
    ExpectSameAsBisection(rv, FunctionCode::CDF, targets, rv.Min, rv.Max);
  }
}

TEST_F(ExactInverseTest, QuantilesInsideAJumpOrASteepStepCloseOnIt) {
  // 0.4 of probability at x = 1.5, half of it within 1e-9 of x = 1: a bracket
  // 3e-7 wide holds it all, so the search goes on until the doubles run out
  // (at the jump) or the bracket holds 1e-6 (1e-6 / 5e8 = 2e-15 wide on the step).
  struct StepCase {
    const char* what;
    double p;
    double x;  // the quantile, by the shape's own formula
    double within;
  };
  const StepCase cases[] = {
      {"jump", 0.5, 1.5, 4.5e-16},
      {"jump", 0.31, 1.5, 4.5e-16},
      {"steep step", 0.5, 1 + 0.25 / 5e8, 3e-15},  // (0.5 - 0.25) / 5e8 past 1
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(c.p));
    const auto shape = std::find_if(kShapes.begin(), kShapes.end(),
                                    [&](const ShapeCase& s) { return std::string(s.what) == c.what; });
    ASSERT_NE(shape, kShapes.end());
    ShapedCdfRV rv(shape->cdf, shape->noise);
    EXPECT_NEAR(rv.InverseCDF(c.p), c.x, c.within);
  }
}

TEST_F(ExactInverseTest, OddBracketsGiveTheBisectionsDouble) {
  // Reversed, empty, unbounded and tiny brackets, each asked often enough to
  // be tabulated were it searchable.
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const std::vector<std::pair<double, double>> brackets = {
      {1, 0}, {0.5, 0.5}, {0, kInf}, {-kInf, 1}, {-kInf, kInf}, {0, 1e-300}, {0.25, std::nextafter(0.25, 1.0)}};
  std::unique_ptr<GenericRV> rv = testing::MakeCdfOnlyRV();
  std::vector<double> targets;
  for (int i = 0; i <= 40; ++i) targets.push_back(i / 40.0);
  for (const auto& [lo, hi] : brackets) {
    SCOPED_TRACE(std::to_string(lo) + ", " + std::to_string(hi));
    ExpectSameAsBisection(*rv, FunctionCode::CDF, targets, lo, hi);
  }
}

/// F = x^k on [0, 1]: Init changes the shape but not the bracket.
class PowerCdfRV : public GenericRV {
 public:
  PowerCdfRV() { SetNative(FunctionCode::CDF); }
  void Init(double k) {
    ClearCaches();
    k_ = k;
    Min = 0;
    Max = 1;
    Initialized = true;
  }
  double CDF(double x) override { return x <= 0 ? 0 : (x >= 1 ? 1 : std::pow(x, k_)); }

 private:
  double k_ = 1;
};

TEST_F(ExactInverseTest, NewParametersOnTheSameBracketGiveTheBisectionsDouble) {
  const std::vector<double> targets = ProbeProbabilities();
  PowerCdfRV rv;
  for (double k : {2.0, 0.05, 40.0}) {
    SCOPED_TRACE(k);
    rv.Init(k);
    ExpectSameAsBisection(rv, FunctionCode::CDF, targets, 0, 1);
  }
}

/// Only a quantile, x = 3 u^2 on (0, 1), with the noise of a closed form; its
/// CDF is the inverse of the quantile.
class QuantileOnlyRV : public GenericRV {
 public:
  QuantileOnlyRV() {
    SetNative(FunctionCode::InverseCDF);
    InverseCDFNoise = {0, 1e-15};
    Min = 0;
    Max = 3;
    Name = "QuantileOnly";
    Initialized = true;
  }
  double InverseCDF(double p) override { return 3 * p * p; }
};

TEST_F(ExactInverseTest, CdfFromANativeQuantileIsTheBisectionsDouble) {
  QuantileOnlyRV rv;
  std::vector<double> points = {-1, 0, 3, 4, kNaN, 3e-16, 3 - 1e-9};
  for (int i = 1; i < 3000; ++i) points.push_back(3.0 * i / 3000);
  for (double x : points) {
    double plain = rv.BisectionInverse(FunctionCode::InverseCDF, x, LowerTailProb(), UpperTailProb());
    ASSERT_EQ(std::bit_cast<uint64_t>(rv.AnyInverse(FunctionCode::InverseCDF, x, LowerTailProb(), UpperTailProb())),
              std::bit_cast<uint64_t>(plain))
        << "x = " << x;
  }
  // CDF goes the same way.
  for (double x : {0.5, 1.5, 2.999}) {
    EXPECT_EQ(rv.CDF(x), rv.BisectionInverse(FunctionCode::InverseCDF, x, LowerTailProb(), UpperTailProb()));
  }
}

/// The largest fall of `cdf` over the points, beyond twice the stated bound
/// at the higher point (a function within the bound of a non-decreasing one
/// falls by at most twice it); 0 when the bound holds.
double WorstExcessFall(const std::function<double(double)>& cdf, MonotoneNoise noise, double a, double b, int n) {
  double lowestAbove = std::numeric_limits<double>::infinity();
  double worst = 0;
  for (int i = n; i >= 0; --i) {
    double v = cdf(a + (b - a) * i / n);
    double bound = noise.Absolute + noise.Relative * std::min(v, 1 - v);
    worst = std::max(worst, v - lowestAbove - 2 * bound);
    lowestAbove = std::min(lowestAbove, v);
  }
  return worst;
}

/// An object and a point where its CDF changes method: the incomplete gamma
/// integral's switch from series to continued fraction at max(1, N)/Rate,
/// Gamma's from its finite sum to that integral where e^(-Rate x) underflows,
/// the incomplete beta function's from one continued fraction to the other at
/// (A + 1)/(A + B + 2); for the others a point in the body.
struct SwitchCase {
  const char* spec;
  double switchAt;
};

const SwitchCase kSwitches[] = {
    {"RNGamma(0.5,2)", 0.5},     {"RNGamma(0.9,1)", 1}, {"RNGamma(2.5,1)", 2.5}, {"RNGamma(30,3)", 10},
    {"ChiSquare(1)", 2},         {"Gamma(50,1)", 50},   {"Gamma(12000,1)", 11355.5},
    // The incomplete beta function's bound grows with the larger shape: its
    // largest jumps, at the switch, for shapes of 1000 and beyond.
    {"Beta(30,40)", 31.0 / 72},  {"Beta(2,3)", 3.0 / 7}, {"t(5)", 1},            {"Beta(1000,1000)", 0.5},
    {"Beta(0.1,10000)", 1.1 / 10002.1}, {"F(2000,2000)", 1},
    // The normal integral's two forms meet at 1.28: 1 / (1 + e^-(0.5 + 0.8 * 1.28)).
    {"ExpoNo(0.5,0.8)", 0.8211267458914968},
    // The ex-Gaussian's correction takes the normal integral's step at
    // w = σλ - z = 1.28 (x = 0.22 and 8.73 here, its largest falls measured)
    // and turns to the Mills ratio at w = 5.
    {"ExGaussian(0,1,1.5)", 0.22}, {"ExGaussian(10,1,0.01)", 8.73}, {"ExGaussian(50,3,0.4)", 49.76},
    {"ExGaussian(0,1,10)", 5},
    // A mixture adds its components' noise, weighted.
    {"Mixture(0.5,ExGaussian(0,1,1.5),0.5,Beta(2,3))", 0.22}, {"Mixture(0.4,RNGamma(2.5,1),0.6,t(5))", 2.5},
    // A family on the default bound of the library's special functions.
    {"StudRng(10,4)", 3},
};

TEST_F(ExactInverseTest, CdfsStayWithinTheirNoiseBounds) {
  for (const SwitchCase& c : kSwitches) {
    SCOPED_TRACE(c.spec);
    std::unique_ptr<GenericRV> rv = DistributionFromText(c.spec);
    ASSERT_TRUE(rv && rv->Initialized);
    auto cdf = [&](double x) { return rv->CDF(x); };
    // ChiSquare's noise is that of the RNGamma it holds.
    MonotoneNoise noise = c.spec[0] == 'C' ? static_cast<ChiSquareRV&>(*rv).GammaPart.CDFNoise : rv->CDFNoise;
    EXPECT_EQ(WorstExcessFall(cdf, noise, rv->Min, rv->Max, 40000), 0);
    EXPECT_EQ(WorstExcessFall(cdf, noise, c.switchAt * (1 - 1e-6), c.switchAt * (1 + 1e-6), 40000), 0);
  }
}

}  // namespace
}  // namespace quorv
