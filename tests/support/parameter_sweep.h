// The parameter-domain sweep: every family built over a grid of its
// parameters, across its accepted range and past it, must either refuse the
// point at Init or give an object whose bounds, moments, quantiles and random
// draws are sound.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "framework/generic_rv.h"

namespace quorv::testing {

/// The values one parameter takes in the sweep.
using SweepAxis = std::vector<double>;

/// lo..hi (0 < lo < hi) spaced evenly in the logarithm, `perDecade` a decade, ends included.
SweepAxis LogAxis(double lo, double hi, int perDecade = 2);
/// The magnitudes of LogAxis with both signs, and 0.
SweepAxis SignedLogAxis(double lo, double hi, int perDecade = 2);
/// Explicit values.
SweepAxis Values(std::initializer_list<double> values);

/// Builds one object from one point of the sweep (one value per axis). It may
/// return nullptr (refused by the language) or an object whose Init refused.
using SweepFactory = std::function<std::unique_ptr<GenericRV>(std::span<const double>)>;

/// Builds "Family(v1,v2,...)" (just "Family" without axes) through
/// DistributionFromText, each value written with 17 significant digits, so
/// integer parameters go through the language's own rounding and range checks.
SweepFactory TextFactory(std::string family);

/// One row of the sweep table.
struct SweepCase {
  std::string label;  // the family's name, then a capitalised qualifier if any ("GammaTiny")
  std::vector<SweepAxis> axes;  // one per parameter
  SweepFactory make;
  double inverseTolerance = 1e-6;  // |CDF(InverseCDF(p)) - p| for a continuous family
  bool discrete = false;           // discrete: CDF(InverseCDF(p)) >= p - tolerance instead
};

/// Lets gtest show the label of a row instead of its bytes.
void PrintTo(const SweepCase& row, std::ostream* out);

/// Every row of the sweep.
std::vector<SweepCase> AllSweeps();

/// Builds every point of the row's grid and checks each object that was not
/// refused; names every point that fails (the first few in full).
::testing::AssertionResult SweepIsSound(const SweepCase& row);

}  // namespace quorv::testing
