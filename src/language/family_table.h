// The vocabulary of the specification language: the lookup of a command name
// among the registry's families and the syntax report of a family.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/family_registry.h"

namespace quorv {

/// The family a command name selects: an exact match (ASCII letter case
/// ignored), else the one family whose name begins with it; 0 when none.
int FindFamily(const std::string& name);

/// For a name that FindFamily does not take: the families it begins (when
/// it could be several), else the nearest names within two edits, as one
/// sentence ("Exp could be Exponential, ExpSum or ExpoNo." or "Did you mean
/// Normal?"); "" when nothing is near.
std::string FamilyNameHint(const std::string& name);

/// The families whose arguments are all numbers and counted against NParams.
bool IsSimpleFamily(int familyIndex);

/// Writes the three-line syntax report: the heading, the message and the
/// family's correct syntax.
void ReportSyntaxError(int familyIndex, const std::string& message);

}  // namespace quorv
