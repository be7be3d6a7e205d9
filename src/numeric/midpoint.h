// The midpoint of two doubles, which stays a double where their sum does not.
#pragma once

#include <cmath>

namespace quorv {

/// (a + b) / 2, and a / 2 + b / 2 where a + b leaves the double range (two
/// ends near the largest double): the same bits wherever the sum is finite.
inline double Midpoint(double a, double b) {
  double sum = a + b;
  return std::isfinite(sum) ? sum / 2 : a / 2 + b / 2;
}

}  // namespace quorv
