// The 6-byte real: sign, 8-bit exponent, 40-bit significand with an implicit
// leading bit (about 11 to 12 significant digits).
#pragma once

namespace quorv {

/// A double rounded to the 6-byte real format, widened again when read.
class Real48 {
 public:
  /// Largest magnitude: (2 − 2^−39)·2^126, about 1.7e38.
  static constexpr double kMax = 0x1.fffffffffep126;
  /// Smallest non-zero magnitude: 2^−128, about 2.9e−39; below it values become 0.
  static constexpr double kMinPositive = 0x1p-128;

  Real48() = default;

  /// Rounds x to 40 significant bits, ties to even; magnitudes below
  /// kMinPositive become 0. A value that does not fit (check Fits first)
  /// is kept as a signed infinity, a NaN as a NaN.
  explicit Real48(double x) : value_(Round(x)) {}

  /// True when x, once rounded, lies within the format's range.
  static bool Fits(double x);

  /// x rounded as a cell would hold it.
  static double Round(double x);

  operator double() const { return value_; }
  double Value() const { return value_; }

 private:
  double value_ = 0;
};

}  // namespace quorv
