// What the derived families need to find their way among the values of a
// discrete basis: matching a computed point to a value, and searching the
// values in order.
#pragma once

#include <cstdint>

#include "framework/generic_rv.h"

namespace quorv {

/// Two values of a discrete distribution closer than this, relative to the
/// larger, are one value: (0.6 - 0.5)/0.1 is the value 1.
inline constexpr double kSameValueTolerance = 1e-9;

/// Whether a and b count as the same value.
bool SameValue(double a, double b);

/// A value of a sorted run closer than this to the one kept below it
/// (relative to that one's size, absolutely below 1) is merged into it:
/// 0.1 + 0.2 and 0.3 differ by a rounding only.
inline constexpr double kMergeTolerance = 1e-9;

/// Whether value, at or above lower in a sorted run, merges into lower.
bool MergesInto(double lower, double value);

/// x moved onto the distribution's nearest value when it is the same value;
/// x itself otherwise, and always for a continuous distribution.
double SnappedToValue(GenericRV& rv, double x);

/// Whether x is one of a discrete distribution's values (within rounding):
/// its nearest legal value is the same value. Asked this way, a family whose
/// LegalValue only checks the range still answers for its values alone.
bool IsValueOf(GenericRV& rv, double x);

/// The first index i in first .. last whose IthValue is at least x, or
/// last + 1 when there is none: a bisection over the increasing values.
int32_t FirstIndexAtLeast(GenericRV& rv, double x, int32_t first, int32_t last);

/// The first index i in 1 .. NValues whose value's CDF reaches p (NValues
/// when none does): the discrete quantile found by bisection on the object's
/// own CDF instead of a walk over its probabilities.
int32_t FirstIndexReaching(GenericRV& rv, double p);

}  // namespace quorv
