/*
 * Walks a family's specs in order to write its parameters into a ParameterList or read them back.
 * Each spec uses up one flag but only a free one uses up a value, so both directions need the same
 * spec order and flags.
 */
#include "framework/parameter_spec.h"

#include <cmath>
#include <limits>

#include "framework/messages.h"

namespace quorv {
namespace {

/// The lower end of a parameter's range, given the values before it.
double LowerEnd(const ParameterSpec& spec, const std::vector<double>& before) {
  // The vector must not be empty here, so kAbovePrevious cannot describe the first parameter.
  return spec.Range == ParameterRange::kAbovePrevious ? before.back() : spec.Lo;
}

/// A count rounded to the nearest integer, or false beyond the 16-bit range.
bool RoundCount(const ParameterSpec& spec, double& value) {
  double rounded = std::nearbyint(value);
  // NaN fails this comparison and becomes 0 below; 32767.4 passes as 32767, while 32767.5 rounds
  // to 32768 and is refused.
  if (rounded > std::numeric_limits<int16_t>::max()) {
    Warn(WarningLevel::kRefusedParameters, spec.TooBigMessage);
    return false;
  }
  value = rounded >= 1 ? rounded : 0;
  return true;
}

}  // namespace

void ReportOwnParameters(ParameterList& list, std::span<const ParameterSpec> specs) {
  std::vector<double> reported;
  for (const ParameterSpec& spec : specs) {
    if (NextIsFree(list)) {
      switch (spec.Range) {
        case ParameterRange::kAny: AddParameter(list, spec.Value); break;
        case ParameterRange::kAbove:
        case ParameterRange::kAbovePrevious: AddParameterAbove(list, spec.Value, LowerEnd(spec, reported)); break;
        case ParameterRange::kBetween: AddParameterBetween(list, spec.Value, spec.Lo, spec.Hi); break;
      }
    }
    // Fixed values are kept too, untransformed: after a fixed 2, an unconstrained kAbovePrevious
    // value of 6 is sent as sqrt(6 - 2) = 2.
    reported.push_back(spec.Value);
  }
}

bool TakeOwnParameters(ParameterList& list, std::span<const ParameterSpec> specs, std::vector<double>& values) {
  values.clear();
  bool usable = true;  // one warning for the first count beyond range
  for (const ParameterSpec& spec : specs) {
    double value = spec.Value;
    if (NextIsFree(list)) {
      switch (spec.Range) {
        case ParameterRange::kAny: value = TakeParameter(list); break;
        case ParameterRange::kAbove:
        case ParameterRange::kAbovePrevious: value = TakeParameterAbove(list, LowerEnd(spec, values)); break;
        case ParameterRange::kBetween: value = TakeParameterBetween(list, spec.Lo, spec.Hi); break;
      }
      if (spec.RoundTaken) value = std::nearbyint(value);
    }
    // Kept counts are checked as well; after one refusal, later counts stay unrounded.
    if (spec.TooBigMessage != nullptr && usable && !RoundCount(spec, value)) usable = false;
    values.push_back(value);
  }
  return usable;
}

}  // namespace quorv
