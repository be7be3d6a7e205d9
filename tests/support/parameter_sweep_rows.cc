// The rows of the parameter-domain sweep: one or more a family, each over a
// grid of its parameters across the accepted range and past it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "families/continuous/beta_family.h"
#include "language/builder.h"
#include "support/parameter_sweep.h"
#include "support/probability_files.h"

namespace quorv::testing {
namespace {

// The normal quantile (and the lognormal one through it) is good to double
// precision and AS 66 to 4.2e-12 in probability: CDF(InverseCDF(p)) is back
// within 1e-10 (the old 26.2.23 quantile needed 2e-4).
constexpr double kNormalQuantile = 1e-10;
// Lilliefors' CDF operation is a p-value, falling in x: the generic inverse of
// it is no quantile, so its row checks everything but the way back.
constexpr double kNoInverse = 1;
// rPearson(3), (4) and (5) rest on t(1), t(2) and t(3), whose bounds stop at
// +-100: beyond the r of those lie 0.32%, 5e-5 and 1.1e-6 in each tail.
constexpr double krPearsonCappedT = 4e-3;
// rPearson's quantile is t's, a bisection to 1e-7 of t's support: for t(4),
// cut at +-100, it ends within 1e-5 of the root, which moves rPearson(6) by
// up to 5e-6 in r and 3.8e-6 in probability.
constexpr double krPearsonQuantile = 5e-6;

// Values near the ends of the double range and across it, with both signs.
const SweepAxis kExtremeSigned = Values({-1.7e308, -1e308, -1e200, -1e154, -1, -1e-170, -1e-300, 0, 1e-300, 1e-170, 1,
                                         1e154, 1e200, 1e308, 1.7e308});
// Positive scales and rates from the smallest subnormal to the largest double.
const SweepAxis kExtremeScales = Values({4.9e-324, 1e-310, 1e-300, 1e-170, 1e-20, 1e-8, 1, 1e3, 1e5, 1e6, 1e8, 1e20,
                                         1e154, 1e155, 1e300, 1.7e308});

/// Uniform(a, a + |a| w): ranges narrow beside their location.
SweepFactory NarrowUniform() {
  return [](std::span<const double> point) {
    const double a = point[0];
    const double b = a + std::fabs(a) * point[1];
    return TextFactory("Uniform")(std::vector<double>{a, b});
  };
}

// The narrowest uniform accepted, 1e-12 of its location wide, has its
// quantiles on the spacing of doubles there: 2.2e-4 of its range.
constexpr double kSpacingAtNarrowestUniform = 2.5e-4;

/// Bins from a file: (Min, Max, NBins) with equal probabilities; a count
/// below 1 is stated as such, over one probability line.
SweepFactory BinsFiles() {
  return [](std::span<const double> point) {
    int count = static_cast<int>(point[2]);
    size_t lines = static_cast<size_t>(std::max(count, 1));
    std::vector<double> probabilities(lines, 1.0 / static_cast<double>(lines));
    return FromProbabilityFile("Bins", BinsFileText(point[0], point[1], probabilities, count));
  };
}

/// Vals from a file: (NValues, Scale): values Scale * (i mod 7 - 3) / 3 in
/// that order, so that they repeat and need sorting, equally likely.
SweepFactory ValsFiles() {
  return [](std::span<const double> point) {
    int count = static_cast<int>(point[0]);
    int lines = std::max(count, 1);
    std::vector<std::pair<double, double>> entries;
    for (int i = 0; i < lines; ++i) entries.emplace_back(point[1] * (i % 7 - 3) / 3, 1.0 / lines);
    return FromProbabilityFile("Vals", ValsFileText(entries, count));
  };
}

// Shapes from below the smallest accepted (1e-10) to above the largest (1e6).
const SweepAxis kBetaShapes = Values({-1, 0, 1e-11, 1e-10, 1e-4, 0.1, 0.5, 1, 2, 10, 1e3, 1e5, 1e6, 2e6});
// The language takes whole numbers up to 32767 only.
const SweepAxis kFDegrees = Values({-1, 0, 1, 2, 3, 5, 30, 1000, 32767, 32768});
// The search for F's Max stays below 10000. With up to four denominator
// degrees of freedom more than 1e-6 lies beyond, with one up to 0.8%
// (F(32767,1)), and the quantiles above 1 minus that stop at Max.
constexpr double kFCappedMaxLoss = 1e-2;
// t(1), t(2) and t(3) are built on F(1,1..3), whose Max stops at 10000, so
// they end at +-100: beyond that t(1) has 0.32% in each tail, t(3) 1.1e-6.
constexpr double ktCappedMaxLoss = 4e-3;

// Programs may give F any real degrees of freedom; Init takes 1 .. 2000000.
const SweepAxis kFRealDegrees = Values({0.5, 1, 1.5, 7.25, 1e5, 2e6, 3e6});

std::unique_ptr<GenericRV> MakeFDirectly(std::span<const double> point) {
  auto f = std::make_unique<FRV>();
  f->Init(point[0], point[1]);
  return f;
}

/// A composite specification with each '#' of `pattern` replaced by the next
/// value of the point (17 significant digits), built through the language.
SweepFactory NestedFactory(std::string pattern) {
  return [pattern](std::span<const double> point) {
    std::string text;
    size_t next = 0;
    for (char c : pattern) {
      if (c != '#' || next >= point.size()) {
        text += c;
        continue;
      }
      char value[32];
      std::snprintf(value, sizeof value, "%.17g", point[next++]);
      text += value;
    }
    return DistributionFromText(text);
  };
}

// Gamma's Min is the value 1e-8, below which Gamma(1,1000) has 1e-5 of its
// probability: its quantiles there stop at Min, and so do 1/X's and ln X's.
constexpr double kGammaBelowMin = 2e-5;

// Bounds of a basis from below 0 through 0 to far above, for the maps that
// refuse a basis on the wrong side of 0.
const SweepAxis kSignedBounds = Values({-1e3, -1, -1e-3, 0, 1e-3, 1, 1e3});
// Probabilities of TruncatedP, inside [0, 1] and past it.
const SweepAxis kTruncationProbabilities = Values({-0.1, 0, 1e-8, 0.01, 0.5, 0.99, 1, 1.1});
const SweepAxis kExpSumRates = Values({-1, 0, 1e-200, 1e-3, 1, 1.000000000001, 1e3, 3e8, 1e10});
// Ranges from 1e-300 (whose variance underflows) to 2e200 (whose variance overflows).
const SweepAxis kTriangleEnds = Values({-1e200, -1e150, -1e3, -1, -1e-300, 0, 1e-3, 1, 1e3, 1e150, 1e200});

/// A composite's specification with each "{}" of the pattern replaced, in
/// order, by one value of the point (17 significant digits), built through
/// the language.
SweepFactory Nested(std::string pattern) {
  return [pattern](std::span<const double> point) {
    std::string text;
    size_t next = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
      if (pattern.compare(i, 2, "{}") == 0 && next < point.size()) {
        char value[32];
        std::snprintf(value, sizeof value, "%.17g", point[next++]);
        text += value;
        ++i;
      } else {
        text += pattern[i];
      }
    }
    return DistributionFromText(text);
  };
}

// Scales from where squares overflow (1e155) to the largest double, and rates
// from 1e-300 to where 1/Rate times a tail quantile leaves the double range.
const SweepAxis kHugeScales = Values({1e150, 1e154, 1e155, 1e200, 1e300, 1e305, 1e306, 1e307, 1e308, 1.7e308});
const SweepAxis kTinyRates = Values({1e-300, 1e-303, 1e-305, 1e-306, 1e-307, 2.5e-307});
// The same within what Normal and Exponential accept (13.3 Sigma and 43.67 /
// Rate inside the double range), for composites over them: a composite ends
// the run on a basis that its own Init refused.
const SweepAxis kHugeNormalScales = Values({1e150, 1e154, 1e155, 1e200, 1e300, 1e305, 1e306, 1e307});
const SweepAxis kTinyExponentialRates = Values({1e-300, 1e-303, 1e-305, 1e-306, 2.5e-307});
// Ends from where the width of a support on both sides of 0 is still a double to where it is not.
const SweepAxis kNearLargest = Values({2e307, 5e307, 8e307, 9e307, 1e308, 1.7e308});
// Quantiles near the ends of supports this wide come from searches whose
// resolution is 1e-7 of a width dominated by the wide part.
constexpr double kWideSearch = 1e-6;

// Order statistics: indices and sizes from below 1 to past the largest sample.
const SweepAxis kOrderIndices = Values({-1, 0, 1, 2, 3, 4});
const SweepAxis kScales = Values({1e-3, 1, 1e3});

}  // namespace

std::vector<SweepCase> AllSweeps() {
  return {
      {"LinearTrans", {SignedLogAxis(1e-3, 1e3), SignedLogAxis(1e-2, 1e2)}, NestedFactory("LinearTrans(Normal(0,1),#,#)"),
       kNormalQuantile},
      {"LinearTransGamma", {Values({-1e200, -1e3, -1, -1e-3, 0, 1e-3, 1, 1e3, 1e200}), Values({-1e3, 0, 1e3})},
       NestedFactory("LinearTrans(Gamma(2,1),#,#)")},
      {"InverseTrans", {kSignedBounds, kSignedBounds}, NestedFactory("InverseTrans(Uniform(#,#))")},
      {"InverseTransGamma", {Values({1, 2, 5, 30}), LogAxis(1e-3, 1e3, 1)}, NestedFactory("InverseTrans(Gamma(#,#))"),
       kGammaBelowMin},
      {"ExpTrans", {SignedLogAxis(1e-2, 1e3, 1), LogAxis(1e-2, 1e2, 1)}, NestedFactory("ExpTrans(Normal(#,#))"),
       kNormalQuantile},
      {"LnTrans", {kSignedBounds, kSignedBounds}, NestedFactory("LnTrans(Uniform(#,#))")},
      {"LnTransGamma", {Values({1, 2, 30}), LogAxis(1e-3, 1e3, 1)}, NestedFactory("LnTrans(Gamma(#,#))"), kGammaBelowMin},
      {"PowerTrans", {LogAxis(1e-2, 1e2, 1), Values({-1, 0, 1e-3, 0.1, 0.5, 1, 2, 10, 100, 1000})},
       NestedFactory("PowerTrans(Gamma(2,#),#)")},
      {"PowerTransUniform", {kSignedBounds, kSignedBounds, Values({0.5, 3})}, NestedFactory("PowerTrans(Uniform(#,#),#)")},
      {"Truncated", {Values({-10, -5, -1, 0, 0.5, 1, 5, 10}), Values({-10, -5, -1, 0, 0.5, 1, 5, 10})},
       NestedFactory("Truncated(Normal(0,1),#,#)"), kNormalQuantile},
      {"TruncatedGamma", {Values({-1, 0, 0.5, 1, 5, 30, 100}), Values({-1, 0, 0.5, 1, 5, 30, 100})},
       NestedFactory("Truncated(Gamma(2,1),#,#)")},
      {"TruncatedP", {kTruncationProbabilities, kTruncationProbabilities}, NestedFactory("TruncatedP(Normal(0,1),#,#)"),
       kNormalQuantile},
      {"Mixture", {Values({-0.1, 0, 0.3, 0.5, 1, 1.1}), LogAxis(1e-2, 1e2, 1)},
       NestedFactory("Mixture(#,Normal(0,1),Gamma(2,#))")},
      // Over discrete bases, and a mixture of a density and a point mass.
      {"LinearTransBinomial", {SignedLogAxis(1e-3, 1e3, 1), Values({-1e3, 0, 0.5, 1e3})},
       NestedFactory("LinearTrans(Binomial(10,0.3),#,#)"), 1e-6, true},
      {"ExpTransPoisson", {Values({1e-3, 0.5, 1, 4.5, 20, 100, 300, 1e3})}, NestedFactory("ExpTrans(Poisson(#))"), 1e-6,
       true},
      {"InverseTransPoisson", {Values({1e-3, 1, 4.5, 100}), Values({-1e3, -1, 0, 1, 1e3})},
       NestedFactory("InverseTrans(LinearTrans(Poisson(#),1,#))"), 1e-6, true},
      {"PowerTransBinomial", {Values({1, 10, 1000}), Values({-1, 0, 0.5, 1, 2, 50, 100})},
       NestedFactory("PowerTrans(Binomial(#,0.5),#)"), 1e-6, true},
      {"TruncatedPoisson", {Values({-1, 0, 2, 2.5, 5, 8, 50}), Values({-1, 0, 2, 2.5, 5, 8, 50})},
       NestedFactory("Truncated(Poisson(4.5),#,#)"), 1e-6, true},
      {"TruncatedPBinomial", {kTruncationProbabilities, kTruncationProbabilities},
       NestedFactory("TruncatedP(Binomial(10,0.3),#,#)"), 1e-6, true},
      {"MixtureDiscrete", {Values({-0.1, 0, 0.3, 1, 1.1}), Values({1e-3, 1, 100, 1e4})},
       NestedFactory("Mixture(#,Poisson(#),Binomial(10,0.5))"), 1e-6, true},
      {"MixtureWithPointMass", {Values({0, 0.3, 1}), Values({-10, 0, 0.5, 10})},
       NestedFactory("Mixture(#,Normal(0,1),Constant(#))"), kNormalQuantile},
      {"Uniform", {SignedLogAxis(1e-3, 1e3), SignedLogAxis(1e-3, 1e3)}, TextFactory("Uniform")},
      {"Triangular", {kTriangleEnds, kTriangleEnds}, TextFactory("Triangular")},
      {"TriangularG", {Values({-1e3, -1, 0, 0.5, 1, 1e3}), Values({-1e3, -1, 0, 0.5, 1, 1e3}),
                       Values({-1e3, -1, 0, 0.5, 1, 1e3})},
       TextFactory("TriangularG")},
      {"Exponential", {SignedLogAxis(1e-3, 1e3)}, TextFactory("Exponential")},
      // Rates 1e-12 apart, equal above 1.34e8 (where the nudge of 1e-8 is lost),
      // so small that the moments overflow and so large that nothing is left above 1e-8.
      {"ExpSum", {kExpSumRates, kExpSumRates}, TextFactory("ExpSum")},
      {"ExpSumT",
       {Values({-1, 0, 1e-3, 1, 1e3, 3e8, 1e10}), Values({-1, 0, 1e-3, 1, 1e3, 3e8}), Values({-1, 0, 1e-12, 1e-3, 1, 1e6})},
       TextFactory("ExpSumT")},
      {"Normal", {SignedLogAxis(1e-3, 1e3), SignedLogAxis(1e-3, 1e3)}, TextFactory("Normal"), kNormalQuantile},
      // Sigma·Rate from 1e-6 to 1e6: from an exponential blurred a little to a
      // normal shifted a little; Sigma = 0 (Ratio = 0), and rates so small that
      // the bounds overflow.
      {"ExGaussian",
       {Values({-100, 0, 1e6}), Values({-1, 0, 1e-3, 1, 1e3}), Values({-1, 0, 1e-310, 1e-3, 0.5, 10, 1e3})},
       TextFactory("ExGaussian")},
      {"ExGaussRat",
       {Values({-100, 0, 1e6}), Values({-1, 0, 1e-3, 1, 1e3}), Values({-1, 0, 1e-300, 1e-3, 0.5, 2, 1e3, 1e300})},
       TextFactory("ExGaussRat")},
      {"Gamma", {Values({-1, 0, 1, 2, 5, 30, 300}), LogAxis(1e-3, 1e2)}, TextFactory("Gamma")},
      {"RNGamma", {Values({-1, 0, 0.1, 0.5, 1, 2.5, 30, 300}), LogAxis(1e-3, 1e2)}, TextFactory("RNGamma")},
      {"ChiSquare", {Values({-1, 0, 1, 2, 4, 30, 300})}, TextFactory("ChiSquare")},
      {"LogNormal", {SignedLogAxis(1e-2, 1e1), LogAxis(1e-2, 3)}, TextFactory("LogNormal"), kNormalQuantile},
      // The edges of the double range: scales whose squares overflow or
      // underflow, shapes far from 1, and the points just past what is accepted.
      {"UniformExtremes", {kExtremeSigned, kExtremeSigned}, TextFactory("Uniform")},
      {"UniformNarrow",
       {Values({-1e300, -1e12, -1e8, -1e-300, 1e-300, 1e8, 1e12, 1e300}), Values({1e-15, 0.9e-12, 1.1e-12, 1e-9})},
       NarrowUniform(), kSpacingAtNarrowestUniform},
      {"ExponentialExtremes", {kExtremeScales}, TextFactory("Exponential")},
      {"NormalExtremes", {kExtremeSigned, kExtremeScales}, TextFactory("Normal"), kNormalQuantile},
      {"GammaExtremes", {Values({1, 2, 1000, 32767, 32768}), kExtremeScales}, TextFactory("Gamma")},
      {"RNGammaExtremes",
       {Values({1e-20, 1e-5, 1e-3, 0.01, 0.04, 0.5, 1e3, 1e5, 1e7, 1.5e7, 1e15, 1e20}), kExtremeScales},
       TextFactory("RNGamma")},
      {"ChiSquareExtremes", {Values({1, 32767, 32768, 1e6})}, TextFactory("ChiSquare")},
      {"LogNormalExtremes",
       {Values({-1e300, -800, -700, -1, 0, 1, 695, 700, 800, 1e300}), Values({1e-300, 1e-20, 1, 20, 26, 30, 50, 1e3})},
       TextFactory("LogNormal"), kNormalQuantile},
      {"Constant", {Values({-1e39, -1.7e38, -1, -1e-40, 0, 1e-3, 0.1, 2, 1e38, 1.7e38, 1e39})}, TextFactory("Constant"),
       1e-6, true},
      {"Poisson", {Values({-1, 0, 1e-9, 1e-3, 0.5, 1, 4.5, 20, 100, 1e3, 1e4, 1e5, 1e6, 1.0000001e6, 1e7})},
       TextFactory("Poisson"), 1e-6, true},
      {"Binomial",
       {Values({-1, 0, 1, 2, 10, 100, 2000, 1e5, 2147483647, 3e9}),
        Values({-0.1, 0, 1e-9, 1e-4, 0.01, 0.3, 0.5, 0.99, 0.9999, 1 - 1e-9, 1, 1.1})},
       TextFactory("Binomial"), 1e-6, true},
      {"Bins",
       {Values({-1e300, -5, 0, 1e-9, 3, 9999999999.99999}), Values({-1, 0, 1e-9, 3, 1e10, 1e300}),
        Values({-1, 0, 1, 2, 7, 10921, 10922})},
       BinsFiles(), 1e-6, true},
      {"Vals", {Values({-1, 0, 1, 2, 50, 10921, 10922}), Values({0, 1e-12, 1, 1e30, 1e38, 1e39})}, ValsFiles(), 1e-6,
       true},
      {"Beta", {kBetaShapes, kBetaShapes}, TextFactory("Beta")},
      {"F", {kFDegrees, Values({-1, 0, 5, 30, 1000, 32767, 32768})}, TextFactory("F")},
      {"FCappedMax", {kFDegrees, Values({1, 2, 3, 4})}, TextFactory("F"), kFCappedMaxLoss},
      {"t", {Values({-1, 0, 4, 5, 10, 100, 1000, 32767, 32768})}, TextFactory("t")},
      {"FRealDegrees", {kFRealDegrees, kFRealDegrees}, MakeFDirectly, kFCappedMaxLoss},
      {"tCappedMax", {Values({1, 2, 3})}, TextFactory("t"), ktCappedMaxLoss},
      {"Weibull",
       {Values({-1, 0, 1e-3, 1e-1, 1, 1e1, 1e3}), Values({-1, 0, 1e-4, 3e-3, 5e-3, 0.01, 0.1, 0.5, 1, 2, 10, 300, 1e4}),
        Values({-1e3, 0, 5})},
       TextFactory("Weibull")},
      {"ExpoNo", {SignedLogAxis(1e-2, 1e3, 1), SignedLogAxis(1e-3, 1e2, 1)}, TextFactory("ExpoNo"), kNormalQuantile},
      {"Laplace", {SignedLogAxis(1e-3, 1e3, 1), SignedLogAxis(1e-3, 1e3, 1)}, TextFactory("Laplace")},
      {"Logistic", {SignedLogAxis(1e-3, 1e3, 1), SignedLogAxis(1e-3, 1e3, 1)}, TextFactory("Logistic")},
      {"Cauchy", {SignedLogAxis(1e-3, 1e3, 1), SignedLogAxis(1e-3, 1e3, 1)}, TextFactory("Cauchy")},
      {"Rayleigh", {SignedLogAxis(1e-3, 1e3)}, TextFactory("Rayleigh")},
      {"ExtremeVal", {SignedLogAxis(1e-3, 1e3, 1), SignedLogAxis(1e-3, 1e3, 1)}, TextFactory("ExtremeVal")},
      {"Cosine", {}, TextFactory("Cosine")},
      {"Geary", {Values({-1, 0, 1, 2, 5, 30, 1000, 32767, 32768})}, TextFactory("Geary"), kNormalQuantile},
      {"Lilliefors", {Values({-1, 0, 4, 5, 20, 100, 101, 400, 32767, 32768})}, TextFactory("Lilliefors"), kNoInverse},
      // Each StudRng object costs a few milliseconds: a small grid.
      {"StudRng",
       {Values({-1, 0, 1, 2, 3, 10, 121, 1000, 32767, 40000}), Values({-1, 1, 2, 3, 10, 100, 101, 40000})},
       TextFactory("StudRng")},
      {"rPearson", {Values({-1, 0, 2, 6, 10, 100, 1000, 32767, 32768})}, TextFactory("rPearson"), krPearsonQuantile},
      {"rPearsonCappedT", {Values({3, 4, 5})}, TextFactory("rPearson"), krPearsonCappedT},
      {"ZfromP",
       {Values({-1, 0, 1, 2, 10, 300, 32767, 32768}), Values({-0.1, 0, 1e-9, 1e-8, 0.01, 0.5, 0.99, 0.99999999, 1, 1.1}),
        Values({-0.1, 0, 0.3, 0.5, 0.99999999, 1})},
       TextFactory("ZfromP"), 1e-6, true},
      {"YNdPrime",
       {Values({0, 1, 5, 300}), Values({0, 1e-8, 0.5, 0.99999999, 1.1}), Values({1, 40, 32768}),
        Values({1e-8, 0.3, 0.99999999}), Values({0, 0.5, 1})},
       TextFactory("YNdPrime"), 1e-6, true},
      {"YNdPrimeSym",
       {Values({-1, 0, 1, 2, 20, 1000, 32768}), SignedLogAxis(1e-2, 1e2, 1), Values({-0.5, 0, 0.3, 0.5, 1, 1.5})},
       TextFactory("YNdPrimeSym"), 1e-6, true},
      {"APrime",
       {Values({0, 1, 20, 1000}), Values({-0.1, 0, 0.5, 1, 1.1}), Values({1, 150, 32768}), Values({0, 0.2, 1})},
       TextFactory("APrime"), 1e-6, true},
      {"APrimeSym", {Values({-1, 0, 1, 14, 1000, 32767, 32768}), Values({-0.1, 0, 1e-9, 0.5, 0.8, 1, 1.1})},
       TextFactory("APrimeSym"), 1e-6, true},
      // Each PGM object holds up to a few dozen order statistics: a small grid.
      {"PGM",
       {Values({0, 1, 3}), Values({1, 5, 20}), Values({0, 0.01, 1, 100}), Values({-1, 1, 10}), Values({0, 2})},
       TextFactory("PGM")},
      {"Convolution", {Values({-1e3, 0}), kScales, kScales}, Nested("Convolution(Normal({},{}),Exponential({}))")},
      {"ConvolutionChain", {kScales, kScales}, Nested("Convolution(Uniform(0,{}),Exponential({}),Normal(0,1))")},
      {"ConvolutionIID", {Values({-1, 0, 1, 2, 3, 20, 21})}, Nested("ConvolutionIID({},Uniform(0,1))")},
      {"ConvolutionIIDScale", {Values({2, 5}), Values({1e-3, 1e3})}, Nested("ConvolutionIID({},Normal(0,{}))")},
      {"Order", {kOrderIndices, kScales}, Nested("Order({},Exponential({}),Exponential(2),Normal(0,1))")},
      {"OrderIID", {Values({-1, 0, 1, 5, 9, 10, 5000, 5001}), Values({-1, 0, 1, 9, 5000, 5001})},
       Nested("OrderIID({},{},Gamma(2,1))")},
      {"OrderIIDScale", {Values({1, 2, 3}), kScales}, Nested("OrderIID({},3,Normal(0,{}))")},
      {"OrdExp", {Values({-1, 0, 1, 2, 5, 6}), Values({0, 1, 5, 5000}), Values({-1, 0, 1e-3, 1, 1e3})},
       Nested("OrdExp({},{},{})")},
      {"OrdBinary", {Values({0, 1, 3, 8, 260, 261}), Values({0, 1, 4, 130, 131}), Values({1, 4, 130})},
       Nested("OrdBinary({},{},Normal(0,1),{},Exponential(1))")},
      // Every family with a scale or a rate at the ends of the double range:
      // refused at Init where the support, its width or a draw would leave it.
      {"UniformHuge", {kHugeScales}, Nested("Uniform(-{},1)")},
      {"NormalHuge", {kHugeScales}, Nested("Normal(0,{})"), kNormalQuantile},
      {"LaplaceHuge", {kHugeScales}, Nested("Laplace(0,{})")},
      {"LogisticHuge", {kHugeScales}, Nested("Logistic(0,{})")},
      {"CauchyHuge", {kHugeScales}, Nested("Cauchy(0,{})")},
      {"RayleighHuge", {kHugeScales}, Nested("Rayleigh({})")},
      {"ExtremeValHuge", {kHugeScales}, Nested("ExtremeVal(0,{})")},
      {"WeibullHuge", {kHugeScales, Values({0.5, 1, 2})}, Nested("Weibull({},{},0)")},
      {"TriangularHuge", {kHugeScales}, Nested("Triangular(-{},1)")},
      {"ExGaussianHuge", {kHugeScales, Values({1, 1e-300})}, Nested("ExGaussian(0,{},{})")},
      {"LinearTransHuge", {kHugeScales}, Nested("LinearTrans(Normal(0,1),{},0)"), kNormalQuantile},
      {"ExponentialTiny", {kTinyRates}, Nested("Exponential({})")},
      {"GammaTiny", {Values({1, 3, 30}), kTinyRates}, Nested("Gamma({},{})")},
      {"RNGammaTiny", {Values({0.5, 2.5, 30}), kTinyRates}, Nested("RNGamma({},{})")},
      {"ExpSumTiny", {Values({1e-150, 1e-300, 1e-305, 2.5e-307}), Values({1, 1e-150, 1e-300})}, Nested("ExpSum({},{})")},
      {"OrdExpTiny", {Values({1, 3}), kTinyExponentialRates}, Nested("OrdExp({},3,{})")},
      {"TriangularGHuge", {kHugeScales}, Nested("TriangularG(-{},0,1)")},
      {"ExGaussRatHuge", {kHugeScales, Values({1e-3, 1, 1e3})}, Nested("ExGaussRat(0,{},{})")},
      {"ExpSumTTiny", {kTinyRates, Values({1, 1e-300})}, Nested("ExpSumT({},{},1)")},
      {"PGMTiny", {Values({1e-3, 1e-300, 1e-305, 2.5e-307}), Values({2, 1e300})}, Nested("PGM(1,3,{},1,{})")},
      {"TruncatedPHuge", {kHugeNormalScales}, Nested("TruncatedP(Normal(0,{}),0.1,0.9)"), kWideSearch},
      {"MixtureHuge", {kHugeNormalScales}, Nested("Mixture(0.5,Normal(0,{}),Normal(0,1))"), kWideSearch},
      {"MixtureUniformHuge", {kHugeScales}, Nested("Mixture(0.5,Uniform(0,{}),Uniform(0,1))"), kWideSearch},
      {"MixtureBothSidesHuge", {kNearLargest, kNearLargest}, Nested("Mixture(0.5,Uniform(1e307,{}),Uniform(-{},-1e307))"),
       kWideSearch},
      {"ConvolutionHuge", {kHugeNormalScales}, Nested("Convolution(Normal(0,{}),Normal(0,1))"), kWideSearch},
      {"ConvolutionUniformHuge", {kHugeScales}, Nested("Convolution(Uniform(0,{}),Uniform(0,1))"), kWideSearch},
      {"ConvolutionIIDHuge", {kHugeScales}, Nested("ConvolutionIID(2,Uniform(0,{}))"), kWideSearch},
      {"ConvolutionIIDTiny", {kTinyExponentialRates}, Nested("ConvolutionIID(3,Exponential({}))"), kWideSearch},
      {"OrderHuge", {kHugeNormalScales}, Nested("Order(1,Normal(0,{}),Uniform(0,1))"), kWideSearch},
      {"OrderIIDHuge", {kHugeNormalScales}, Nested("OrderIID(2,3,Normal(0,{}))"), kWideSearch},
      {"OrdBinaryHuge", {kHugeNormalScales}, Nested("OrdBinary(1,2,Normal(0,{}),2,Normal(0,1))"), kWideSearch},
      {"TruncatedHuge", {kHugeNormalScales}, Nested("Truncated(Normal(0,{}),-1e150,1e150)"), kWideSearch},
      {"ConvolutionDiscrete", {Values({1, 10, 1000}), Values({0.1, 10, 1000})}, Nested("Convolution(Binomial({},0.3),Poisson({}))"),
       1e-6, true},
      {"ConvolutionIIDConstant", {Values({2, 20}), Values({-1e3, 0, 0.1})}, Nested("ConvolutionIID({},Constant({}))"), 1e-6,
       true},
      {"OrderIIDDiscrete", {Values({0, 1, 3, 5, 6}), Values({5, 100})}, Nested("OrderIID({},{},Binomial(50,0.8))"), 1e-6,
       true},
      {"OrderDiscrete", {Values({0, 1, 2, 3, 4})}, Nested("Order({},Poisson(3),Binomial(10,0.5),Constant(4))"), 1e-6,
       true},
      {"OrdBinaryDiscrete", {Values({1, 3, 5, 6}), Values({1, 3})},
       Nested("OrdBinary({},{},Binomial(10,0.5),2,Poisson(3))"), 1e-6, true},
  };
}

}  // namespace quorv::testing
