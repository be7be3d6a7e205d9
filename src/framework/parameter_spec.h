// How a family's own parameters travel through a ParameterList: one
// description per parameter, from which the base class reports and takes them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "framework/parameter_list.h"

namespace quorv {

/// The range a parameter is exchanged in; in the unconstrained form of the
/// list every real number maps into it.
enum class ParameterRange : uint8_t {
  kAny,            // every real
  kAbove,          // above Lo
  kBetween,        // between Lo and Hi
  kAbovePrevious,  // above the parameter before it, as just taken or kept
};

/// One of a family's own parameters: its current value and how it travels.
struct ParameterSpec {
  double Value = 0;
  ParameterRange Range = ParameterRange::kAny;
  double Lo = 0;
  double Hi = 0;
  /// A count: the value taken is rounded to the nearest integer (ties to
  /// even); values below 1 and NaN become 0, which Init refuses with its own
  /// message; values beyond the 16-bit range are refused with TooBigMessage.
  const char* TooBigMessage = nullptr;
  /// A real parameter whose taken value is rounded to the nearest integer
  /// (ties to even) and left to Init to judge; a kept value stays as it is.
  bool RoundTaken = false;
};

/// Appends each free parameter in the form its range asks for.
void ReportOwnParameters(ParameterList& list, std::span<const ParameterSpec> specs);

/// The parameters after a set: each free one taken from the list in its
/// range, each fixed one kept, counts rounded. False after the warning of a
/// count beyond the 16-bit range (the values are then not to be used); the
/// rest are taken all the same, so that the list's cursors end where a whole
/// set leaves them for whatever reads on (the next basis or component).
bool TakeOwnParameters(ParameterList& list, std::span<const ParameterSpec> specs, std::vector<double>& values);

}  // namespace quorv
