#include "numeric/lgamma_value.h"

#include <math.h>  // lgamma_r and lgammal_r, the C library's reentrant forms

namespace quorv {

double LgammaValue(double x) {
  int sign = 0;
  return ::lgamma_r(x, &sign);
}

long double LgammaValue(long double x) {
  int sign = 0;
  return ::lgammal_r(x, &sign);
}

}  // namespace quorv
