// The integrands the numerical defaults hand to the Romberg integrator: each
// lives on the caller's stack for the duration of one integral.
#pragma once

#include "numeric/func_obj.h"

namespace quorv {

class GenericRV;

/// x^Power * PDF(x); the power by repeated multiplication, 1 when Power <= 0.
class PowerPDFIntegrand : public FuncObj {
 public:
  PowerPDFIntegrand(int power, GenericRV& dist) : Power(power), Dist(dist) {}
  double Eval(double x) override;

  int Power;
  GenericRV& Dist;
};

/// (x - Mu)^Power * PDF(x), the power formed as in PowerPDFIntegrand.
class CentredPowerPDFIntegrand : public FuncObj {
 public:
  CentredPowerPDFIntegrand(int power, double mu, GenericRV& dist) : Power(power), Mu(mu), Dist(dist) {}
  double Eval(double x) override;

  int Power;
  double Mu;
  GenericRV& Dist;
};

/// exp(Theta * x) * PDF(x): the integrand of the moment generating function.
class ExpPDFIntegrand : public FuncObj {
 public:
  ExpPDFIntegrand(double theta, GenericRV& dist) : Theta(theta), Dist(dist) {}
  double Eval(double x) override;

  double Theta;
  GenericRV& Dist;
};

/// Multiplier * x^Exponent * G(x) with G = 1 - CDF (Complement) or CDF: the
/// moment integrand written through the distribution function. An Exponent
/// below 0 is taken as 1, as the moment routines only pass k - 1 for k >= 0.
class CDFPowerIntegrand : public FuncObj {
 public:
  CDFPowerIntegrand(int multiplier, int exponent, bool complement, GenericRV& dist)
      : Multiplier(multiplier), Exponent(exponent), Complement(complement), Dist(dist) {}
  double Eval(double x) override;

  int Multiplier;
  int Exponent;
  bool Complement;
  GenericRV& Dist;
};

/// x^n by n repeated multiplications starting from 1 (1 when n <= 0).
long double RepeatedPower(long double x, int n);

}  // namespace quorv
