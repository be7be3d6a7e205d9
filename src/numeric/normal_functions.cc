/*
 * Takes both tails from erfc, so that the interval and quantile functions can subtract in
 * whichever tail is small and keep their digits.
 */
#include "numeric/normal_functions.h"

#include <cmath>
#include <numbers>

namespace quorv {
namespace {

constexpr double kInvSqrtTwo = 0.70710678118654752440084436210485;
constexpr int kNewtonSteps = 6;

}  // namespace

double NormalDensity(double z) { return std::exp(-0.5 * z * z) * (0.5 * std::numbers::inv_sqrtpi * std::numbers::sqrt2); }

double NormalLower(double z) { return 0.5 * std::erfc(-z * kInvSqrtTwo); }

double NormalUpper(double z) { return 0.5 * std::erfc(z * kInvSqrtTwo); }

double NormalBetween(double a, double b) {
  if (a >= 0) return NormalUpper(a) - NormalUpper(b);
  if (b <= 0) return NormalLower(b) - NormalLower(a);
  return 1 - NormalLower(a) - NormalUpper(b);
}

double NormalQuantileRefined(double p, double start) {
  // Work in the smaller tail, where the probability keeps its relative accuracy.
  const bool upper = p > 0.5;
  const double q = upper ? 1 - p : p;
  // By symmetry p = 0.975 is solved as the lower-tail point of 0.025, and the sign is turned back
  // on return.
  double z = upper ? -start : start;
  for (int step = 0; step < kNewtonSteps; ++step) {
    const double density = NormalDensity(z);
    // Far out the density underflows to zero, and the Newton step would divide by it.
    if (!(density > 0)) break;
    const double next = z - (NormalLower(z) - q) / density;
    if (next == z) break;
    z = next;
  }
  return upper ? -z : z;
}

}  // namespace quorv
