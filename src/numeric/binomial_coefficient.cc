#include "numeric/binomial_coefficient.h"

namespace quorv {

long double BinomialCoefficient(int32_t n, int32_t k) {
  if (n < k) return 0;
  long double r = 1;
  // Run the shorter of the two products, one multiplication and one division
  // per step.
  if (k > n / 2) {
    for (int32_t j = k + 1; j <= n; ++j) r = r * j / (n + 1 - j);
  } else {
    for (int32_t j = 1; j <= k; ++j) r = r * (n + 1 - j) / j;
  }
  return r;
}

}  // namespace quorv
