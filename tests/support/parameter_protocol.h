// The protocol every family keeps in its parameter exchange: a set that Init
// refuses leaves the object as it was, and a set begins by clearing
// LastWarning unless the family's set is one that keeps it.
#pragma once

#include <string>
#include <vector>

#include "framework/warning_level.h"

namespace quorv::testing {

/// One family's case: an object built from `spec`, a set whose values (in
/// list order, every parameter free) it refuses and the level it refuses
/// them with, and whether a set clears LastWarning first.
struct ParameterProtocolCase {
  std::string spec;
  std::vector<double> refused;
  bool clearsLastWarning = true;
  WarningLevel refusal = WarningLevel::kRefusedParameters;
};

/// Checks the case: after the refused set LastWarning is the refusal's level
/// and Name, Initialized and the reported parameters are those of before;
/// a set of the reported parameters themselves, with an earlier warning
/// standing, leaves LastWarning cleared or standing as the case says.
void ExpectParameterProtocol(const ParameterProtocolCase& c);

}  // namespace quorv::testing
