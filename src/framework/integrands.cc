/*
 * Evaluates the integrands one point at a time, calling back into Dist for the density or
 * distribution function at x; products are formed in long double and rounded to double on return.
 */
#include "framework/integrands.h"

#include <cmath>

#include "framework/generic_rv.h"

namespace quorv {

long double RepeatedPower(long double x, int n) {
  long double result = 1;
  for (int i = 0; i < n; ++i) result *= x;
  return result;
}

double PowerPDFIntegrand::Eval(double x) {
  return static_cast<double>(RepeatedPower(x, Power) * Dist.PDF(x));
}

double CentredPowerPDFIntegrand::Eval(double x) {
  // Widening x first keeps the difference from being rounded to double.
  return static_cast<double>(RepeatedPower(static_cast<long double>(x) - Mu, Power) * Dist.PDF(x));
}

double ExpPDFIntegrand::Eval(double x) {
  return static_cast<double>(std::exp(static_cast<long double>(Theta) * x) * Dist.PDF(x));
}

double CDFPowerIntegrand::Eval(double x) {
  long double power = Exponent == 0 ? 1.0L : (Exponent < 0 ? x : RepeatedPower(x, Exponent));
  double f = Dist.CDF(x);
  long double g = Complement ? 1.0L - f : f;
  return static_cast<double>(Multiplier * power * g);
}

}  // namespace quorv
