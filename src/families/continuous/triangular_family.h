// The triangular densities: the symmetric one on [Min, Max] and the general
// one with its peak anywhere in [Min, Max].
#pragma once

#include <cfloat>
#include <optional>
#include <string>

#include "framework/generic_rv.h"

namespace quorv {

/// Triangular(Min,Max): the symmetric triangle with its peak at the midpoint.
class TriangularRV : public GenericRV {
 public:
  TriangularRV();

  /// Accepts Min < Max whose variance is a normal double; otherwise warns
  /// (level 3) and keeps what it had.
  bool Init(double min, double max);

  long double PDF(double x) override;
  double CDF(double x) override;
  double InverseCDF(double p) override;
  double Random() override;
  double Mean() override;
  double Variance() override;
  double RelSkewness() override;
  double Kurtosis() override;

  double Low = 0;   // the parameter Min
  double High = 0;  // the parameter Max
  double Mid = 0;   // (Min + Max)/2
  // 4/(Max - Min)², the density's slope. Extended, so that it neither
  // overflows nor underflows for any two doubles.
  long double Slope = 0;

 protected:
  std::optional<std::vector<ParameterSpec>> OwnParameters() const override;
  void Reinit(std::span<const double> parameters) override;
};

/// TriangularG(Min,Peak,Max): the triangle on [Min, Max] with its peak at Peak.
class TriangularGRV : public GenericRV {
 public:
  TriangularGRV();

  /// Accepts Min < Max with Min <= Peak <= Max whose variance is a normal
  /// double; otherwise warns (level 3) and keeps what it had.
  bool Init(double min, double peak, double max);

  long double PDF(double x) override;
  double CDF(double x) override;
  double CenMoment(int power) override;
  double Mean() override;
  double Variance() override;

  double Low = 0;   // the parameter Min
  double High = 0;  // the parameter Max
  double Peak = 0;
  double PeakCDF = 0;      // 0.5·Height·(Peak - Min), the probability below Peak
  long double Height = 0;  // 2/(Max - Min), the density at Peak (extended, as Triangular's Slope)

 protected:
  std::optional<std::vector<ParameterSpec>> OwnParameters() const override;
  void Reinit(std::span<const double> parameters) override;
};

/// Whether a triangle's variance, computed in extended precision, is a
/// normal double: a range so wide that it overflows, or so narrow that it
/// underflows, is refused with "Trying to initialize <family> distrib. with a
/// range too wide or too narrow for its variance to be represented."
inline std::optional<std::string> TriangleVarianceRefusal(long double variance, const char* family) {
  if (variance >= DBL_MIN && variance <= DBL_MAX) return std::nullopt;
  return "Trying to initialize " + std::string(family) +
         " distrib. with a range too wide or too narrow for its variance to be represented.";
}

}  // namespace quorv
