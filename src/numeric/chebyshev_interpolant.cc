/*
 * Tabulates the Chebyshev nodes and weights once, then maps nodes onto [a, b] and evaluates the
 * interpolant from values sampled there in the same node order.
 */
#include "numeric/chebyshev_interpolant.h"

#include <cmath>
#include <numbers>

namespace quorv {
namespace {

ChebyshevRule MakeRule() {
  ChebyshevRule rule;
  const double n = static_cast<double>(kChebyshevPoints);
  for (size_t j = 0; j < kChebyshevPoints; ++j) {
    const double angle = (2.0 * static_cast<double>(j) + 1) * std::numbers::pi / (2 * n);
    rule.Node[j] = std::cos(angle);
    rule.Weight[j] = (j % 2 == 0 ? 1 : -1) * std::sin(angle);
  }
  return rule;
}

// An immutable table computed once; it holds no state that changes.
const ChebyshevRule kRule = MakeRule();

}  // namespace

const ChebyshevRule& Chebyshev() { return kRule; }

// Nodes descend from near b: on [0, 2], j = 0 gives 1 + cos(pi/24), about 1.991.
double ChebyshevNodeOn(size_t j, double a, double b) { return 0.5 * (a + b) + 0.5 * (b - a) * kRule.Node[j]; }

double ChebyshevInterpolate(const std::array<double, kChebyshevPoints>& values, double a, double b, double x) {
  // Maps x back to [-1, 1], which needs a and b to differ.
  const double t = (2 * x - a - b) / (b - a);
  double numerator = 0, denominator = 0;
  for (size_t j = 0; j < kChebyshevPoints; ++j) {
    const double diff = t - kRule.Node[j];
    // On a node the term below would divide by zero, and the sampled value is the answer.
    if (diff == 0) return values[j];
    const double term = kRule.Weight[j] / diff;
    numerator += term * values[j];
    denominator += term;
  }
  return numerator / denominator;
}

}  // namespace quorv
