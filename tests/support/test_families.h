// Three small families that exist only in the tests. Each supplies a single
// route (a CDF, a density, or a table of values), so everything else they
// answer comes from GenericRV's numerical defaults.
#pragma once

#include <memory>
#include <vector>

#include "framework/generic_rv.h"

namespace quorv::testing {

/// Native CDF only: F(x) = ((x - a)/(b - a))^2 on [a, b], density 2(x - a)/(b - a)^2.
/// Mean a + 2(b - a)/3, variance (b - a)^2/18.
class CdfOnlyRV : public GenericRV {
 public:
  CdfOnlyRV();
  /// Accepts a < b; otherwise warns (level 3) and keeps what it had.
  bool Init(double a, double b);
  double CDF(double x) override;
};

/// Native PDF only: the skewed polynomial density 12u(1 - u)²/(b - a) on
/// [a, b], u = (x - a)/(b - a) (a beta(2,3) shape), so F = 6u² - 8u³ + 3u⁴.
/// Mean a + 2(b - a)/5, variance (b - a)²/25. Smooth, so Romberg integrates it
/// to its tolerance.
class PdfOnlyRV : public GenericRV {
 public:
  PdfOnlyRV();
  /// Accepts a < b; otherwise warns (level 3) and keeps what it had.
  bool Init(double a, double b);
  long double PDF(double x) override;
};

/// Discrete with a native PDF only: the values 1, 2, 4, 7 with probabilities
/// 0.1, 0.2, 0.3, 0.4 unless other values are given.
/// Mean 4.5, variance 5.05 (E[X²] = 25.3) for the default table.
class DiscreteTableRV : public GenericRV {
 public:
  DiscreteTableRV();
  /// Accepts increasing values with positive probabilities, one of each; the
  /// probabilities are used as given (so a table may hold less than 1).
  bool Init(std::vector<double> values, std::vector<double> probabilities);
  bool LegalValue(double x) override;
  double NearestLegal(double x) override;
  double IthValue(int32_t i) override;
  long double PDF(double x) override;

  std::vector<double> Values;
  std::vector<double> Probabilities;
};

/// CdfOnlyRV on [0, 1]: F(x) = x², mean 2/3, variance 1/18.
std::unique_ptr<GenericRV> MakeCdfOnlyRV();
/// PdfOnlyRV on [0, 1]: mean 0.4, variance 0.04.
std::unique_ptr<GenericRV> MakePdfOnlyRV();
/// DiscreteTableRV with the default table: mean 4.5, variance 5.05.
std::unique_ptr<GenericRV> MakeDiscreteTableRV();

}  // namespace quorv::testing
