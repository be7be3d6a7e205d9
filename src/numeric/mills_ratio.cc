#include "numeric/mills_ratio.h"

namespace quorv {
namespace {

// Laplace's continued fraction, Abramowitz and Stegun, Handbook of
// Mathematical Functions, formula 26.2.14:
//   Q(w)/φ(w) = 1/(w + 1/(w + 2/(w + 3/(w + ...)))).
// Cut after this many terms it is within 1e-22 relative from w = 5 up, and
// closer the larger w is.
constexpr int kContinuedFractionTerms = 40;

}  // namespace

long double MillsRatio(long double w) {
  // Evaluated from the innermost term outward, which needs no rescaling.
  long double tail = 0;
  for (int k = kContinuedFractionTerms; k >= 1; --k) tail = k / (w + tail);
  return 1 / (w + tail);
}

}  // namespace quorv
