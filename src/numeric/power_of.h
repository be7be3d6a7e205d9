// A guarded power function in extended precision.
#pragma once

namespace quorv {

/// base^power: 1 when power = 0 (also for base 0), 0 for base 0, a signed
/// result for a negative base and an integer power. An overflowing or invalid
/// expression (negative base, fractional power) reports its line as a halt,
/// which ends the run with kExitNumerical.
long double PowerOf(long double base, long double power);

}  // namespace quorv
