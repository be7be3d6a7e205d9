/*
 * Tests one distribution object at a time by setting its operations against each other: CDF
 * against quantiles, density against CDF steps, reported moments against sums, and random draws
 * against expected counts. A check returns an assertion result whose message carries the numbers
 * that disagreed, and most checks return at the first disagreement. Discrete objects are walked
 * value by value through IthValue, while others are sampled on grids or at chosen probabilities.
 * The two SetParameters checks also use the program-wide LastWarning: they plant a known level,
 * make the call and read the level back, so nothing else may write it in between.
 */
#include "support/family_properties.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "framework/parameter_list.h"
#include "framework/quorv_state.h"
#include "framework/warning_level.h"

namespace quorv::testing {
namespace {

using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;

constexpr int kCdfGridPoints = 501;
// The allowance is measured from the highest CDF value seen so far, so a slow decline cannot slip
// through as many small steps.
constexpr double kMonotoneSlack = 1e-9;  // numerical CDFs may wobble by integration error
constexpr int kDensityCells = 4000;
constexpr int kMomentCells = 200000;
// Bounds the cost of walking a discrete object, which matters most for ValueIndex because it scans
// from the start on each call.
constexpr int kMaxDiscreteValues = 2000;
constexpr int kFitBins = 20;
constexpr double kMinExpectedCount = 5;  // the usual rule for the chi-square approximation
constexpr double kFitQuantileZ = 3.090232306;  // standard normal quantile at 0.999 (tables)

bool IsDiscrete(const GenericRV& rv) { return rv.Continuous == kDiscrete; }

// The discrete loops share this count. IthValue is 1-based, so they run from 1 up to and including
// it, and a value past the cap is treated by ValueIndex as not found.
int DiscreteCount(const GenericRV& rv) { return std::min<int>(rv.NValues, kMaxDiscreteValues); }

/// Upper 0.001 point of chi-square with `df` degrees of freedom (Wilson and
/// Hilferty's cube-root approximation, within about 0.5% for df >= 3).
double ChiSquareCritical(int df) {
  double d = static_cast<double>(df);
  double c = 2.0 / (9.0 * d);
  // For df = 19, c = 2/171 = 0.0117 and root = 1 - 0.0117 + 3.0902 * 0.1081 = 1.3225, which cubed
  // and multiplied by 19 gives a limit of about 43.9.
  double root = 1 - c + kFitQuantileZ * std::sqrt(c);
  return d * root * root * root;
}

/// The index of `x` among the values, or 0 when it is none of them.
int32_t ValueIndex(GenericRV& rv, double x) {
  for (int32_t i = 1; i <= DiscreteCount(rv); ++i) {
    // Exact equality is intended: a discrete quantile has to return one of the listed values
    // itself, not a number close to it.
    if (rv.IthValue(i) == x) return i;
  }
  return 0;
}

/// Merges neighbouring bins until each expects at least kMinExpectedCount
/// draws; returns for each original bin the merged bin it belongs to.
std::vector<size_t> MergeSmallBins(const std::vector<double>& expected) {
  std::vector<size_t> target(expected.size());
  size_t merged = 0;
  double running = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    target[i] = merged;
    running += expected[i];
    // The second condition keeps a new merged bin from being opened after the last original bin,
    // where nothing would be left to fill it. Expected counts {2, 4, 6, 1} first give targets {0,
    // 0, 1, 2}, as the running sum reaches 5 at the second and third entries.
    if (running >= kMinExpectedCount && i + 1 < expected.size()) {
      ++merged;
      running = 0;
    }
  }
  if (running < kMinExpectedCount && merged > 0) {  // a short tail joins the bin before it
    // Only the last merged bin can be short, so lowering its index by one is enough: targets {0,
    // 0, 1, 2} become {0, 0, 1, 1}, and the merged bins expect 6 and 7.
    for (size_t& t : target) t = std::min(t, merged - 1);
  }
  return target;
}

/// Why the discrete quantile at p is not the smallest value whose CDF
/// reaches p, or nothing where it is.
std::optional<std::string> DiscreteQuantileFault(GenericRV& rv, double p, double x) {
  std::ostringstream why;
  int32_t i = ValueIndex(rv, x);
  if (i == 0) {
    // Index 0 has to be ruled out first, because the later branches use i to look up the preceding
    // value.
    why << "InverseCDF(" << p << ") = " << x << " is not a value";
  } else if (rv.CDF(x) < p - 1e-12) {
    // A shortfall of up to 1e-12 is accepted here as rounding in the CDF. The next branch has no
    // such allowance: a preceding value whose computed CDF equals p already counts as reaching it.
    why << "CDF(InverseCDF(" << p << ")) = " << rv.CDF(x);
  } else if (i > 1 && rv.CDF(rv.IthValue(i - 1)) >= p) {
    why << "InverseCDF(" << p << ") = " << x << " but an earlier value reaches p";
  } else {
    return std::nullopt;
  }
  return why.str();
}

/// What the protocol checks compare before and after a SetParameters.
struct ObservedState {
  std::string name;
  bool initialized = false;
  std::array<double, 5> values{};  // Min, Max and the CDF at three points between them
};

ObservedState Observe(GenericRV& rv) {
  // The braces fill only Min and Max; the other three entries start at zero until the loop sets
  // them. Their order must match the labels in StateChange.
  ObservedState state{rv.Name, rv.Initialized, {rv.Min, rv.Max}};
  for (size_t i = 0; i < 3; ++i) {
    // The points lie at 1/4, 1/2 and 3/4 of the support, so a support of [0, 8] is probed at 2, 4
    // and 6. Parameters that change the shape but not the ends can show up here.
    state.values[i + 2] = rv.CDF(rv.Min + (rv.Max - rv.Min) * static_cast<double>(i + 1) / 4);
  }
  return state;
}

// Unlike ==, this tells 0.0 from -0.0 and accepts a NaN as equal to a NaN with the same bits, so
// an unchanged NaN is not reported as a change.
bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

/// Where `after` differs from `before`, or nothing.
std::optional<std::string> StateChange(const ObservedState& before, const ObservedState& after) {
  std::ostringstream why;
  // Seventeen significant digits are enough to tell two different doubles apart, so a change in
  // the last bit is visible in the message.
  why.precision(17);
  if (after.name != before.name) {
    why << "Name became \"" << after.name << "\" (was \"" << before.name << "\")";
  } else if (after.initialized != before.initialized) {
    why << "Initialized became " << after.initialized;
  } else {
    const char* labels[] = {"Min", "Max", "CDF at 1/4", "CDF at 1/2", "CDF at 3/4"};
    for (size_t i = 0; i < before.values.size(); ++i) {
      if (!SameBits(before.values[i], after.values[i])) {
        why << labels[i] << " became " << after.values[i] << " (was " << before.values[i] << ")";
        return why.str();
      }
    }
    return std::nullopt;
  }
  return why.str();
}

/// The list the object reports, its cursors back at the start, and the
/// number of values in it.
std::pair<ParameterList, int> ReportedList(GenericRV& rv) {
  ParameterList list;
  rv.ReportParameters(list);
  // Reporting advances the cursor once per value, so its final position is the count. It has to be
  // read before the reset below.
  int count = list.ValueCursor;
  list.ValueCursor = 0;
  list.FlagCursor = 0;
  return {list, count};
}

/// Probabilities across [0, 1], into both far tails and at the ends.
std::vector<double> ProbeProbabilities() {
  std::vector<double> p = {0, 1e-10, 1e-8, 1e-6, 1e-4, 1e-3, 0.01};
  for (int i = 1; i < 20; ++i) p.push_back(i / 20.0);
  // Taking the tails from largest to smallest keeps the whole list ascending: 0.95 is followed by
  // 0.99, 0.999 and so on up to 1.
  for (double tail : {0.01, 1e-3, 1e-4, 1e-6, 1e-8, 1e-10}) p.push_back(1 - tail);
  p.push_back(1);
  return p;
}

}  // namespace

void PrintTo(const FamilyCase& row, std::ostream* out) { *out << row.label; }

std::string CaseName(const std::string& label) {
  std::string name;
  for (char c : label) {
    // The cast is needed because isalnum is undefined for a negative char. In the last branch a
    // run of other characters gives a single underscore, and a trailing one is removed after the
    // loop. Labels that differ only in such characters get the same name, so they would clash as
    // test names.
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    else if (c == '.') name += 'p';
    else if (c == '-') name += 'm';
    else if (name.empty() || name.back() != '_') name += '_';
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

AssertionResult CdfIsMonotone(GenericRV& rv, double endTolerance) {
  double previous = 0;
  for (int i = 0; i < kCdfGridPoints; ++i) {
    double x = rv.Min + (rv.Max - rv.Min) * i / (kCdfGridPoints - 1);
    // The formula may round to just beside Max, so the last grid point is set to it exactly.
    if (i == kCdfGridPoints - 1) x = rv.Max;
    double f = rv.CDF(x);
    // Written as a negated range test so that a NaN fails; testing f < 0 || f > 1 would let it
    // pass. The other negated comparisons in these checks work the same way.
    if (!(f >= 0 && f <= 1)) return AssertionFailure() << "CDF(" << x << ") = " << f << " is outside [0, 1]";
    if (f < previous - kMonotoneSlack) {
      return AssertionFailure() << "CDF falls from " << previous << " to " << f << " at " << x;
    }
    previous = std::max(previous, f);
  }
  // Discrete objects are left out because their CDF at Min already includes the probability of the
  // first value and need not be near 0.
  if (!IsDiscrete(rv)) {
    double low = rv.CDF(rv.Min);
    double high = rv.CDF(rv.Max);
    if (!(low <= endTolerance && high >= 1 - endTolerance)) {
      return AssertionFailure() << "CDF(Min) = " << low << ", CDF(Max) = " << high;
    }
  }
  return AssertionSuccess();
}

AssertionResult InverseCdfInvertsCdf(GenericRV& rv, double tolerance) {
  const double probabilities[] = {0.001, 0.05, 0.25, 0.5, 0.75, 0.95, 0.999};
  double previous = -std::numeric_limits<double>::infinity();
  for (double p : probabilities) {
    double x = rv.InverseCDF(p);
    // Equal quantiles are accepted, since several probabilities can fall on the same discrete
    // value. Starting from minus infinity lets the first quantile be any number except NaN.
    if (!(x >= previous)) return AssertionFailure() << "InverseCDF(" << p << ") = " << x << " below " << previous;
    previous = x;
    if (IsDiscrete(rv)) {
      if (auto fault = DiscreteQuantileFault(rv, p, x)) return AssertionFailure() << *fault;
    } else {
      double f = rv.CDF(x);
      if (!(std::fabs(f - p) <= tolerance)) {
        return AssertionFailure() << "CDF(InverseCDF(" << p << ")) = " << f << ", off by " << f - p;
      }
    }
  }
  return AssertionSuccess();
}

AssertionResult PdfMatchesCdfDifferences(GenericRV& rv, double tolerance) {
  if (IsDiscrete(rv)) {
    // Starting from 0 makes the first value's PDF equal its whole CDF, so probability the CDF
    // places below the first listed value is reported as a mismatch there.
    double previousCdf = 0;
    for (int32_t i = 1; i <= DiscreteCount(rv); ++i) {
      double x = rv.IthValue(i);
      double cdf = rv.CDF(x);
      double pdf = static_cast<double>(rv.PDF(x));
      if (!(std::fabs(pdf - (cdf - previousCdf)) <= tolerance)) {
        return AssertionFailure() << "PDF(" << x << ") = " << pdf << " but the CDF steps by " << cdf - previousCdf;
      }
      previousCdf = cdf;
    }
    return AssertionSuccess();
  }
  // Intervals between quantiles keep clear of densities that are infinite at a support end.
  const double intervals[][2] = {{0.02, 0.2}, {0.3, 0.7}, {0.8, 0.98}};
  for (const auto& interval : intervals) {
    double a = rv.InverseCDF(interval[0]);
    double b = rv.InverseCDF(interval[1]);
    long double h = (static_cast<long double>(b) - a) / kDensityCells;
    long double sum = 0;
    // Each cell is sampled at its middle, so neither end of the interval is evaluated. For a = 0
    // and b = 4, h is 0.001 and the points are 0.0005, 0.0015 and so on.
    for (int i = 0; i < kDensityCells; ++i) sum += rv.PDF(static_cast<double>(a + (i + 0.5L) * h));
    double integral = static_cast<double>(sum * h);
    double difference = rv.CDF(b) - rv.CDF(a);
    if (!(std::fabs(integral - difference) <= tolerance)) {
      return AssertionFailure() << "PDF sums to " << integral << " over [" << a << ", " << b
                                << "] but the CDF rises by " << difference;
    }
  }
  return AssertionSuccess();
}

AssertionResult MomentsMatchNumerical(GenericRV& rv, double tolerance) {
  long double m1 = 0;
  long double m2 = 0;
  if (IsDiscrete(rv)) {
    // The values kept leave out up to 1e-8 of the probability; about 0 that
    // loss is magnified by Mean^2 / Variance (1e6 for Binomial(1000,0.999)),
    // so the sums are taken relative to the probability they hold.
    long double mass = 0;
    for (int32_t i = 1; i <= DiscreteCount(rv); ++i) {
      long double x = rv.IthValue(i);
      long double p = rv.PDF(static_cast<double>(x));
      mass += p;
      m1 += x * p;
      m2 += x * x * p;
    }
    // Guards the division when the PDF is zero at every value visited; the moments then stay 0.
    if (mass > 0) {
      m1 /= mass;
      m2 /= mass;
    }
  } else {
    // Raw moments about 0: a density singular at 0 then carries weight x^k
    // and the midpoint sum still converges.
    long double h = (static_cast<long double>(rv.Max) - rv.Min) / kMomentCells;
    // This sum is not divided by its mass, unlike the discrete one, so probability missing between
    // Min and Max shifts the numerical moments and counts against the tolerance.
    for (int i = 0; i < kMomentCells; ++i) {
      long double x = rv.Min + (i + 0.5L) * h;
      long double p = rv.PDF(static_cast<double>(x)) * h;
      m1 += x * p;
      m2 += x * x * p;
    }
  }
  double mean = static_cast<double>(m1);
  double variance = static_cast<double>(m2 - m1 * m1);
  double reportedMean = rv.Mean();
  double reportedVariance = rv.Variance();
  double sd = std::sqrt(variance);
  // The mean is judged in units of the standard deviation and the variance relative to itself, so
  // the same tolerance suits narrow and wide distributions. With a numerical variance of 0 both
  // limits become 0 and the reported values must match exactly.
  if (!(std::fabs(reportedMean - mean) <= tolerance * sd)) {
    return AssertionFailure() << "Mean = " << reportedMean << ", numerically " << mean;
  }
  if (!(std::fabs(reportedVariance - variance) <= tolerance * variance)) {
    return AssertionFailure() << "Variance = " << reportedVariance << ", numerically " << variance;
  }
  return AssertionSuccess();
}

AssertionResult InverseCdfIsTheBisectionsDouble(GenericRV& rv) {
  // The continuity test matters: a discrete object with its own InverseCDF is still checked below.
  if (rv.Continuous == kContinuous && rv.IsNative(FunctionCode::InverseCDF)) {
    return AssertionSuccess() << "a closed-form quantile";
  }
  if (rv.Continuous != kContinuous && !IsDiscrete(rv)) return AssertionSuccess() << "a mixed object";
  for (double p : ProbeProbabilities()) {
    double x = rv.InverseCDF(p);
    if (IsDiscrete(rv)) {
      // The values kept leave out up to 1e-8 of the probability: the far
      // tails lie beyond them.
      if (p < 1e-6 || p > 1 - 1e-6) continue;
      if (auto fault = DiscreteQuantileFault(rv, p, x)) return AssertionFailure() << *fault;
      continue;
    }
    // Searches the CDF afresh from the full support, giving a reference that must agree to the
    // last bit, so any shortcut taken by InverseCDF has to end on the same double.
    double plain = rv.BisectionInverse(FunctionCode::CDF, p, rv.Min, rv.Max);
    if (!SameBits(x, plain)) {
      return AssertionFailure() << std::setprecision(17) << "InverseCDF(" << p << ") = " << x
                                << ", the bisection gives " << plain;
    }
  }
  return AssertionSuccess();
}

AssertionResult NativeSetIs(const GenericRV& rv, std::span<const FunctionCode> expected) {
  std::array<bool, kFunctionCodeCount> want{};
  // Every object starts with these two: the defaults always provide them.
  want[static_cast<size_t>(FunctionCode::IntegralXtoNxPDF)] = true;
  want[static_cast<size_t>(FunctionCode::IntegralX_mutoNxPDF)] = true;
  // The codes serve as array indices, so the order of `expected` and repeated entries make no
  // difference.
  for (FunctionCode code : expected) want[static_cast<size_t>(code)] = true;
  std::string extra;
  std::string missing;
  // Goes through every code before answering, so one failure message names all surplus and all
  // lacking operations together.
  for (int c = 0; c < kFunctionCodeCount; ++c) {
    auto code = static_cast<FunctionCode>(c);
    if (rv.IsNative(code) && !want[static_cast<size_t>(c)]) extra += " " + std::string(FunctionName(code));
    if (!rv.IsNative(code) && want[static_cast<size_t>(c)]) missing += " " + std::string(FunctionName(code));
  }
  if (extra.empty() && missing.empty()) return AssertionSuccess();
  return AssertionFailure() << "Native also has" << (extra.empty() ? " nothing" : extra) << "; lacks"
                            << (missing.empty() ? " nothing" : missing);
}

AssertionResult RefusedSetKeepsState(GenericRV& rv, const Refusal& refusal) {
  if (refusal.noExchange != nullptr) return AssertionSuccess() << "exempt: " << refusal.noExchange;
  if (refusal.unrefusable != nullptr) return AssertionSuccess() << "exempt: " << refusal.unrefusable;
  ObservedState before = Observe(rv);
  auto [list, count] = ReportedList(rv);
  if (refusal.index < 0 || refusal.index >= count) {
    return AssertionFailure() << "the object reports " << count << " values, none at " << refusal.index;
  }
  list.Values[static_cast<size_t>(refusal.index)] = refusal.value;
  // Planted after the state and list have been read, so those calls cannot disturb it. Where the
  // expected level differs from this one, finding it afterwards shows that SetParameters wrote it.
  // The level is also compared before Observe runs again.
  Quorv().LastWarning = WarningLevel::kUndefinedMeasure;
  rv.SetParameters(list);
  if (Quorv().LastWarning != refusal.level) {
    return AssertionFailure() << "LastWarning = " << static_cast<int>(Quorv().LastWarning)
                              << " after a refused SetParameters, expected " << static_cast<int>(refusal.level);
  }
  if (auto change = StateChange(before, Observe(rv))) return AssertionFailure() << "a refused set: " << *change;
  return AssertionSuccess();
}

AssertionResult AcceptedSetClearsLastWarning(GenericRV& rv, const Refusal& refusal) {
  // Only `noExchange` exempts a row here. An object with nothing to refuse still takes back its
  // own values and must handle LastWarning as its row says.
  if (refusal.noExchange != nullptr) return AssertionSuccess() << "exempt: " << refusal.noExchange;
  ObservedState before = Observe(rv);
  ParameterList list = ReportedList(rv).first;
  Quorv().LastWarning = WarningLevel::kRefusedParameters;
  rv.SetParameters(list);
  // A family that does not reset the level must leave the planted kRefusedParameters standing; a
  // change to any other level fails too.
  WarningLevel expected = refusal.resetsLastWarning ? WarningLevel::kNoWarning : WarningLevel::kRefusedParameters;
  if (Quorv().LastWarning != expected) {
    return AssertionFailure() << "LastWarning = " << static_cast<int>(Quorv().LastWarning)
                              << " after setting the reported values, expected " << static_cast<int>(expected);
  }
  // The comparison is bitwise, so reporting values and setting them again must lose no precision.
  if (auto change = StateChange(before, Observe(rv))) {
    return AssertionFailure() << "setting the reported values: " << *change;
  }
  return AssertionSuccess();
}

AssertionResult SampleFitsCdf(GenericRV& rv, int sampleSize) {
  // Bin edges at the quantiles j / kFitBins (equal values merge for a discrete family);
  // the expected share of each bin comes from the CDF, not from the edges' nominal p.
  std::vector<double> edges;
  for (int j = 1; j < kFitBins; ++j) {
    double e = rv.InverseCDF(static_cast<double>(j) / kFitBins);
    // Keeps the edges strictly increasing. A discrete value that holds several of the 19 quantiles
    // yields one edge, and its bin then expects a correspondingly larger share.
    if (edges.empty() || e > edges.back()) edges.push_back(e);
  }
  std::vector<double> expected;
  double below = 0;
  for (double e : edges) {
    double f = rv.CDF(e);
    expected.push_back((f - below) * sampleSize);
    below = f;
  }
  // The last bin takes what lies above the final edge, so there is one more bin than edges and the
  // expected counts add up to sampleSize.
  expected.push_back((1 - below) * sampleSize);

  std::vector<double> observed(expected.size(), 0);
  for (int i = 0; i < sampleSize; ++i) {
    double x = rv.Random();
    // lower_bound finds the first edge not below x, so a draw equal to an edge falls in the bin
    // that ends there, matching a CDF that includes its argument. With edges {1, 3}, draws of 1,
    // 2, 3 and 4 go to bins 0, 1, 1 and 2.
    observed[static_cast<size_t>(std::lower_bound(edges.begin(), edges.end(), x) - edges.begin())] += 1;
  }

  // Merging is decided from the expected counts alone and then applied to both arrays, so the
  // draws have no influence on how the bins are formed.
  std::vector<size_t> target = MergeSmallBins(expected);
  size_t bins = target.back() + 1;
  std::vector<double> mergedExpected(bins, 0);
  std::vector<double> mergedObserved(bins, 0);
  for (size_t i = 0; i < expected.size(); ++i) {
    mergedExpected[target[i]] += expected[i];
    mergedObserved[target[i]] += observed[i];
  }
  if (bins < 2) {
    // A point mass leaves one bin, where every draw must land.
    if (mergedObserved[0] == sampleSize && mergedExpected[0] == sampleSize) return AssertionSuccess();
    return AssertionFailure() << "one bin, expecting " << mergedExpected[0] << " draws, holds " << mergedObserved[0];
  }
  double statistic = 0;
  std::ostringstream table;
  for (size_t i = 0; i < bins; ++i) {
    // Each bin's expected count is a divisor below, so zero, negative or NaN counts are reported
    // here by bin.
    if (!(mergedExpected[i] > 0)) return AssertionFailure() << "bin " << i << " expects " << mergedExpected[i];
    double d = mergedObserved[i] - mergedExpected[i];
    statistic += d * d / mergedExpected[i];
    table << ' ' << mergedObserved[i] << '/' << mergedExpected[i];
  }
  // One degree of freedom is lost because the counts must add up to sampleSize; none is lost for
  // parameters, as they are not estimated from the sample. Twenty unmerged bins give 19.
  double critical = ChiSquareCritical(static_cast<int>(bins) - 1);
  if (!(statistic <= critical)) {
    return AssertionFailure() << "chi-square " << statistic << " exceeds " << critical
                              << " (observed/expected:" << table.str() << ")";
  }
  return AssertionSuccess();
}

AssertionResult SampleFitsCells(GenericRV& rv, std::span<const double> upperEdges,
                                std::span<const double> cellProbabilities, int sampleSize) {
  // The cell above the last edge has no edge of its own, hence the extra probability. The check
  // also keeps the index computed by lower_bound inside `observed`.
  if (cellProbabilities.size() != upperEdges.size() + 1) return AssertionFailure() << "one more cell than edges";
  std::vector<double> observed(cellProbabilities.size(), 0);
  for (int i = 0; i < sampleSize; ++i) {
    double x = rv.Random();
    // The edges must be in ascending order for this search; a draw equal to an edge belongs to the
    // cell below it.
    observed[static_cast<size_t>(std::lower_bound(upperEdges.begin(), upperEdges.end(), x) - upperEdges.begin())] += 1;
  }
  double statistic = 0;
  std::ostringstream table;
  for (size_t i = 0; i < observed.size(); ++i) {
    // Cells are used as given, without the merging done in SampleFitsCdf, so the caller has to
    // choose cells and a sample size that leave each one a reasonable expected count.
    double expected = cellProbabilities[i] * sampleSize;
    double d = observed[i] - expected;
    statistic += d * d / expected;
    table << ' ' << observed[i] << '/' << expected;
  }
  double critical = ChiSquareCritical(static_cast<int>(observed.size()) - 1);
  if (!(statistic <= critical)) {
    return AssertionFailure() << "chi-square " << statistic << " exceeds " << critical
                              << " (observed/expected:" << table.str() << ")";
  }
  return AssertionSuccess();
}

}  // namespace quorv::testing
