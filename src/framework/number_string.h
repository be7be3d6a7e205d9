// The one formatting module: every real or integer the system shows goes
// through these functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quorv {

/// A real in compact form: 0 to 8 decimals chosen by magnitude, trailing
/// zeros (and a bare ".") removed. 0.5 -> "0.5", 1234.56 -> "1235"; a value
/// below zero keeps its sign when it rounds to zero: -1e-9 -> "-0".
std::string NumberString(double x);

/// An integer plainly: digits with a leading "-" when negative.
std::string IntegerString(int64_t i);

/// x rounded to `decimals` decimals, right-aligned in `width` characters
/// (wider when it does not fit), never with an exponent; Fixed(-0.00001, 8, 4)
/// is " -0.0000".
std::string Fixed(double x, int width, int decimals);

/// NumberString and Fixed written into a caller's buffer, for paths that must
/// not allocate (a line per generated pair). Each returns the length written,
/// or 0, writing nothing, when the text and one spare byte do not fit in `room`.
size_t WriteNumberString(char* out, size_t room, double x);
size_t WriteFixed(char* out, size_t room, double x, int width, int decimals);

/// The 23-character scientific form " 6.00000000000000E-0001": a blank or "-",
/// one digit, ".", 14 digits, "E", the exponent's sign and four digits.
std::string Scientific23(double x);

}  // namespace quorv
