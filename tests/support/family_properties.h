// The checks every distribution family must pass, written once and applied to
// each row of a table of family instances.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <span>
#include <string>

#include "framework/generic_rv.h"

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

/// One row of the property table: a display label, a factory and its tolerances.
struct FamilyCase {
  std::string label;
  FamilyFactory make;
  PropertyTolerances tolerances;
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
