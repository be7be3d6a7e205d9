// Shell sort with Hibbard's gaps 2^k − 1 (Shell, CACM 2, 1959; Hibbard, CACM 6, 1963).
#include "framework/sort_reals.h"

#include <utility>

namespace quorv {

void SortReals(int32_t n, double* a) {
  // The largest gap of the form 2^k − 1 with 2^k the first power of two
  // (from 2) whose double reaches n.
  int32_t gap = 2;
  while (2 * static_cast<int64_t>(gap) < n) gap *= 2;
  gap -= 1;
  for (; gap > 0; gap /= 2) {
    for (int32_t i = 1; i <= n - gap; ++i) {
      // Sift a[i] down its gap chain.
      for (int32_t j = i; j >= 1 && a[j] > a[j + gap]; j -= gap) std::swap(a[j], a[j + gap]);
    }
  }
}

}  // namespace quorv
