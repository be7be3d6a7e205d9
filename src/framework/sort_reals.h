// In-place ascending sort of a 1-based array of reals.
#pragma once

#include <cstdint>

namespace quorv {

/// Sorts a[1..n] ascending (a Shell sort with gaps 2^k − 1); a[0] is not
/// touched. Any n is accepted; n <= 1 leaves the array as it is.
void SortReals(int32_t n, double* a);

}  // namespace quorv
