/*
 * Sums each value's power weighted by its PDF, through virtual calls; NValues of 0 gives 0.
 */
#include "families/discrete/discrete_family.h"
#include "numeric/power_of.h"

namespace quorv {

double RawMomentOverValues(GenericRV& rv, int power) {
  long double sum = 0;
  for (int32_t i = 1; i <= rv.NValues; ++i) {
    double x = rv.IthValue(i);
    sum += PowerOf(x, power) * rv.PDF(x);
  }
  return static_cast<double>(sum);
}

}  // namespace quorv
