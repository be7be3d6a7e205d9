// TruncatedP: the truncation with its bounds given as basis probabilities.
#include "families/derived/truncated_rv.h"

namespace quorv {

std::unique_ptr<TruncatedRV> TruncatedAtProbabilities(std::unique_ptr<GenericRV> basis, double minP, double maxP) {
  auto rv = std::make_unique<TruncatedRV>();
  double lo = 0;
  double hi = 0;
  if (basis && basis->Initialized) {
    lo = basis->InverseCDF(minP);
    hi = basis->InverseCDF(maxP);
  }
  rv->Basis = std::move(basis);
  rv->Init(lo, hi);
  return rv;
}

}  // namespace quorv
