/*
 * Evaluates a logistic curve and its inverse in long double, rounding to double on return.
 */
#include "numeric/logistic_map.h"

#include <cmath>

namespace quorv {

double LogisticMap(double lo, double hi, double slope, double y) {
  const long double ly = y;
  // If exp overflows to infinity, the quotient becomes 0 and lo results.
  return static_cast<double>(lo + (static_cast<long double>(hi) - lo) / (std::exp(-ly * slope) + 1));
}

double LogitMap(double lo, double hi, double slope, double x) {
  const long double lx = x;
  return static_cast<double>(std::log((lx - lo) / (hi - lx)) / slope);
}

}  // namespace quorv
