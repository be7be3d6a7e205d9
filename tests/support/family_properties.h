// The checks every distribution family must pass, written once and applied to
// each row of a table of family instances.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "framework/function_code.h"
#include "framework/generic_rv.h"
#include "framework/warning_level.h"

namespace quorv::testing {

/// Builds one fresh, initialized instance of a family.
using FamilyFactory = std::function<std::unique_ptr<GenericRV>()>;

/// How closely one family instance must satisfy the properties.
struct PropertyTolerances {
  double inverse = 1e-6;  // |CDF(InverseCDF(p)) - p|
  double density = 1e-6;  // |sum of PDF over [a, b] - (CDF(b) - CDF(a))|
  double moments = 1e-5;  // |Mean - m1| / SD and |Variance - v| / v, against numerical moments
  double supportEnds = 1e-6;  // continuous: CDF(Min) and 1 - CDF(Max), the probability cut off
};

/// How a row's parameters are refused through SetParameters: the list the
/// object reports, with the value at `index` replaced by one its family (or a
/// basis) refuses, after which LastWarning is `level`. An object that
/// exchanges no parameters names the reason in `noExchange`, one that has
/// nothing to refuse in `unrefusable` (its set is still checked for clearing
/// LastWarning).
struct Refusal {
  int index = -1;
  double value = 0;
  WarningLevel level = WarningLevel::kRefusedParameters;
  const char* noExchange = nullptr;
  const char* unrefusable = nullptr;
  /// False for a family whose SetParameters leaves LastWarning as it found it.
  bool resetsLastWarning = true;
};

constexpr Refusal RefuseAt(int index, double value, WarningLevel level = WarningLevel::kRefusedParameters) {
  return {.index = index, .value = value, .level = level};
}
constexpr Refusal NoExchange(const char* reason) { return {.noExchange = reason}; }
constexpr Refusal CannotRefuse(const char* reason) { return {.unrefusable = reason}; }

/// One row of the property table: a display label (the family's name first),
/// a factory, its tolerances, the operations the family computes itself
/// (besides the two integrals every object has) and how its parameters are refused.
struct FamilyCase {
  std::string label;
  FamilyFactory make;
  PropertyTolerances tolerances;
  std::vector<FunctionCode> native;
  Refusal refusal;
};

/// Lets gtest show the label of a row instead of its bytes.
void PrintTo(const FamilyCase& row, std::ostream* out);

/// The label reduced to letters, digits and '_' for a test name: "Uniform(-1.5,2)" -> "Uniform_m1p5_2".
std::string CaseName(const std::string& label);

/// A factory for `RV` initialized with `args` (exactly the types of its Init).
template <class RV, class... Args>
FamilyFactory Family(Args... args) {
  return [=] {
    auto rv = std::make_unique<RV>();
    rv->Init(args...);
    return std::unique_ptr<GenericRV>(std::move(rv));
  };
}

/// CDF over a grid spanning [Min, Max] stays within [0, 1] and never decreases;
/// a continuous CDF is within `endTolerance` of 0 at Min and of 1 at Max.
::testing::AssertionResult CdfIsMonotone(GenericRV& rv, double endTolerance);

/// Continuous: CDF(InverseCDF(p)) is within `tolerance` of p and the quantiles
/// increase with p. Discrete: InverseCDF(p) is the smallest value whose CDF reaches p.
::testing::AssertionResult InverseCdfInvertsCdf(GenericRV& rv, double tolerance);

/// Continuous: a fine midpoint sum of PDF between two quantiles equals the CDF
/// difference. Discrete: PDF(x) = CDF(x) - CDF(previous value) for every value.
::testing::AssertionResult PdfMatchesCdfDifferences(GenericRV& rv, double tolerance);

/// Mean and Variance agree with moments summed from the PDF over [Min, Max].
::testing::AssertionResult MomentsMatchNumerical(GenericRV& rv, double tolerance);

/// Continuous without a native InverseCDF: InverseCDF(p) is, bit for bit,
/// the plain bisection of the CDF over [Min, Max], for a few dozen p across
/// [0, 1] and into both tails. Discrete: InverseCDF(p) is the smallest value
/// whose CDF reaches p for the same p. A native continuous quantile is a
/// closed form with its own rounding: InverseCdfInvertsCdf checks it.
::testing::AssertionResult InverseCdfIsTheBisectionsDouble(GenericRV& rv);

/// The Native flags are exactly `expected` and the two integral operations
/// every object starts with.
::testing::AssertionResult NativeSetIs(const GenericRV& rv, std::span<const FunctionCode> expected);

/// A SetParameters that `refusal` makes its object refuse leaves LastWarning
/// at the refusal's level and the object as it was: Name, Initialized, Min,
/// Max and the CDF at three points.
::testing::AssertionResult RefusedSetKeepsState(GenericRV& rv, const Refusal& refusal);

/// A SetParameters of the values the object reports begins by clearing
/// LastWarning (left at kRefusedParameters before it), so that a caller can
/// tell a refusal by it afterwards; the object is as it was. Where the row's
/// family keeps LastWarning, the earlier level must survive instead.
::testing::AssertionResult AcceptedSetClearsLastWarning(GenericRV& rv, const Refusal& refusal);

/// A sample drawn with Random passes a chi-square fit against the CDF on
/// (about) equal-probability bins at significance 0.001.
::testing::AssertionResult SampleFitsCdf(GenericRV& rv, int sampleSize);

/// `sampleSize` draws with Random counted into cells, cell i holding the
/// values up to upperEdges[i] above the previous edge (the last cell takes
/// everything above), pass a chi-square test at significance 0.001 against
/// the cells' probabilities from an outside reference.
::testing::AssertionResult SampleFitsCells(GenericRV& rv, std::span<const double> upperEdges,
                                           std::span<const double> cellProbabilities, int sampleSize);

}  // namespace quorv::testing
