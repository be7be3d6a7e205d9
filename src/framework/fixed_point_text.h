// The fixed-point text of a double, rounded exactly: the one place where a
// real becomes digits for NumberString and Fixed.
#pragma once

#include <cstddef>

namespace quorv {

/// x with exactly `decimals` decimals (0 or more) and no exponent, rounded to
/// nearest with ties to even on the exact binary value, as printf rounds.
/// A value below zero keeps its "-" even when it rounds to zero (-0.00001 to
/// 4 decimals is "-0.0000"); zero, of either sign, has none. NaN and the
/// infinities are "NaN", "Inf" and "-Inf". The text is right-aligned in
/// `width` characters (blanks in front) when it is shorter. Returns the length
/// written, or 0 when the text and one spare byte do not fit in `room`.
size_t WriteFixedPoint(char* out, size_t room, double x, int decimals, int width = 0);

}  // namespace quorv
