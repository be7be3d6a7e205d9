// How far a computed operation that is non-decreasing in theory may stray from
// a non-decreasing function: the bound the exact inverse's certificates rest on.
#pragma once

#include <limits>

namespace quorv {

/// A computed operation lies within Absolute + Relative * s of some
/// non-decreasing function, s = min(v, 1 - v) for a probability v (a CDF) and
/// the largest |v| over the bracket otherwise. Rounding makes every computed
/// CDF wiggle by a few units in the last place; a series or continued fraction
/// stopped at a tolerance also jumps where its number of terms changes.
struct MonotoneNoise {
  double Absolute = 0;
  double Relative = 0;

  /// A bound that is no bound: the inverse then evaluates every midpoint.
  bool Unknown() const { return !(Absolute < kInfinity && Relative < kInfinity); }

  static constexpr double kInfinity = std::numeric_limits<double>::infinity();
};

/// Nothing is known: the plain bisection.
inline constexpr MonotoneNoise kUnknownNoise{MonotoneNoise::kInfinity, 0};

/// A CDF computed in closed form from the library's special functions, whose
/// series and continued fractions stop at relative tolerances of at most 3e-7
/// (the largest descent measured on dense scans of GammaIntegral, BETAI and
/// the normal integral is 8e-8, where the incomplete gamma integral switches
/// from its series to its continued fraction).
inline constexpr MonotoneNoise kSpecialFunctionCdfNoise{1e-6, 0};

}  // namespace quorv
