// The triangular densities: the symmetric one on [Min, Max] and the general
// one with its peak anywhere in [Min, Max].
#pragma once

#include <array>
#include <cfloat>
#include <cstddef>
#include <string>

#include "framework/generic_rv.h"
#include "framework/messages.h"
#include "framework/parameter_list.h"
#include "framework/quorv_state.h"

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
  void ReportParameters(ParameterList& list) override;
  void SetParameters(ParameterList& list) override;

  double Low = 0;   // the parameter Min
  double High = 0;  // the parameter Max
  double Mid = 0;   // (Min + Max)/2
  // 4/(Max - Min)², the density's slope. Extended, so that it neither
  // overflows nor underflows for any two doubles.
  long double Slope = 0;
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
  void ReportParameters(ParameterList& list) override;
  void SetParameters(ParameterList& list) override;

  double Low = 0;   // the parameter Min
  double High = 0;  // the parameter Max
  double Peak = 0;
  double PeakCDF = 0;      // 0.5·Height·(Peak - Min), the probability below Peak
  long double Height = 0;  // 2/(Max - Min), the density at Peak (extended, as Triangular's Slope)
};

/// Whether a triangle's variance, computed in extended precision, is a
/// normal double: a range so wide that it overflows, or so narrow that it
/// underflows, warns (level 3) "Trying to initialize <family> distrib. with a
/// range too wide or too narrow for its variance to be represented." and
/// gives false.
inline bool TriangleVarianceFits(long double variance, const char* family) {
  if (variance >= DBL_MIN && variance <= DBL_MAX) return true;
  Warn(WarningLevel::kRefusedParameters, "Trying to initialize " + std::string(family) +
              " distrib. with a range too wide or too narrow for its variance to be represented.");
  return false;
}

/// Appends each free parameter of a chain Min <= ... <= Max in order: the
/// first as it is, each later one above the one before it.
template <size_t N>
void ReportChainedParameters(ParameterList& list, const std::array<double, N>& values) {
  for (size_t i = 0; i < N; ++i) {
    if (!NextIsFree(list)) continue;
    if (i == 0) AddParameter(list, values[i]);
    else AddParameterAbove(list, values[i], values[i - 1]);
  }
}

/// The chain after a set: each free parameter taken from the list, above the
/// value just taken or kept before it; each fixed one kept. Clears
/// LastWarning first, so that a refusal by the Init that follows shows as
/// LastWarning = 3.
template <size_t N>
std::array<double, N> TakeChainedParameters(ParameterList& list, std::array<double, N> values) {
  Quorv().LastWarning = 0;
  for (size_t i = 0; i < N; ++i) {
    if (!NextIsFree(list)) continue;
    values[i] = i == 0 ? TakeParameter(list) : TakeParameterAbove(list, values[i - 1]);
  }
  return values;
}

}  // namespace quorv
