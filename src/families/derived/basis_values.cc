/*
 * Tolerant matching of computed points to a discrete basis's values, and bisections over their
 * indices, which rely on IthValue and CDF not decreasing with the index.
 */
#include "families/derived/basis_values.h"

#include <algorithm>
#include <cmath>

namespace quorv {

// Purely relative, so 0 matches only itself; MergesInto, absolute near 0, would join 0 and 1e-12.
bool SameValue(double a, double b) {
  return std::fabs(a - b) <= kSameValueTolerance * std::max(std::fabs(a), std::fabs(b));
}

bool MergesInto(double lower, double value) {
  return value - lower <= kMergeTolerance * std::max(1.0, std::fabs(lower));
}

double SnappedToValue(GenericRV& rv, double x) {
  if (rv.Continuous != kDiscrete) return x;
  double nearest = rv.NearestLegal(x);
  return SameValue(nearest, x) ? nearest : x;
}

bool IsValueOf(GenericRV& rv, double x) {
  double nearest = rv.NearestLegal(x);
  return SameValue(nearest, x) && rv.LegalValue(nearest);
}

int32_t FirstIndexAtLeast(GenericRV& rv, double x, int32_t first, int32_t last) {
  int32_t lo = first;
  int32_t hi = last + 1;  // the answer lies in [lo, hi]
  while (lo < hi) {
    int32_t mid = lo + (hi - lo) / 2;
    if (rv.IthValue(mid) >= x) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return lo;
}

// With NValues = 0 the loop is skipped and 1 comes back, so a caller needs at least one value.
int32_t FirstIndexReaching(GenericRV& rv, double p) {
  int32_t lo = 1;
  int32_t hi = rv.NValues;  // the last value reaches every p by definition
  while (lo < hi) {
    int32_t mid = lo + (hi - lo) / 2;
    if (rv.CDF(rv.IthValue(mid)) >= p) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return lo;
}

}  // namespace quorv
