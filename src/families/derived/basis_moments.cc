/*
 * Builds a basis's first two raw moments from its native mean and variance where RawMoment itself
 * is not native.
 */
#include "families/derived/basis_moments.h"

#include "framework/quorv_state.h"

namespace quorv {

double BestRawMoment(GenericRV& basis, int power) {
  if (basis.IsNative(FunctionCode::RawMoment) || !basis.IsNative(FunctionCode::Mean) || power < 1 || power > 2) {
    return basis.RawMoment(power);
  }
  if (power == 2 && !basis.IsNative(FunctionCode::Variance)) return basis.RawMoment(power);
  // Mean and Variance start by clearing LastWarning.
  uint8_t earlier = Quorv().LastWarning;
  double mean = basis.Mean();
  double result = power == 1 ? mean : basis.Variance() + mean * mean;
  // A warning still set here is newer and replaces the earlier one.
  if (Quorv().LastWarning == 0) Quorv().LastWarning = earlier;
  return result;
}

}  // namespace quorv
