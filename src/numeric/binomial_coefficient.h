// The binomial coefficient in extended precision.
#pragma once

#include <cstdint>

namespace quorv {

/// C(n, k); 0 when n < k, 1 when k <= 0 and n >= k.
long double BinomialCoefficient(int32_t n, int32_t k);

}  // namespace quorv
