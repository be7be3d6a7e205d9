// The logistic map of the real line onto (lo, hi) and its inverse.
#pragma once

namespace quorv {

/// lo + (hi − lo)/(exp(−y·slope) + 1): any real y lands in (lo, hi).
double LogisticMap(double lo, double hi, double slope, double y);

/// ln((x − lo)/(hi − x))/slope, the inverse of LogisticMap for lo < x < hi.
double LogitMap(double lo, double hi, double slope, double x);

}  // namespace quorv
