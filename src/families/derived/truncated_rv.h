// The truncated distribution: a basis conditioned on lying between two bounds.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/generic_rv.h"

namespace quorv {

/// Truncated(B,Min,Max) and TruncatedP(B,MinP,MaxP): the basis conditioned on
/// TMin <= X <= TMax, answered through the basis rescaled by the probability
/// D between the bounds.
class TruncatedRV : public GenericRV {
 public:
  /// Below this D a draw is taken by inversion: rejection would need about
  /// 1/D basis draws for each.
  static constexpr double kRejectionMinProbability = 0.05;

  TruncatedRV();
  ~TruncatedRV() override;

  /// Clips [a, b] to the basis's support (to its first and last values
  /// inside, for a discrete basis). Refuses an uninitialised basis (level 9),
  /// and a < b failing after clipping or no probability between (level 3);
  /// a refused Init keeps what the object had.
  bool Init(double a, double b);

  bool LegalValue(double x) override;
  double NearestLegal(double x) override;
  double IthValue(int32_t i) override;
  double Random() override;
  long double PDF(double x) override;
  double CDF(double x) override;
  double InverseCDF(double p) override;
  double RawMoment(int power) override;
  void ReportParameters(ParameterList& list) override;
  void SetParameters(ParameterList& list) override;

  double TMin = 0;
  double TMax = 0;
  double CDFAtMin = 0;  // basis probability below TMin
  double CDFAtMax = 0;  // basis probability at or below TMax
  /// The basis, owned.
  std::unique_ptr<GenericRV> Basis;

 protected:
  std::optional<std::vector<ParameterSpec>> OwnParameters() const override;
  void Reinit(std::span<const double> parameters) override;

 private:
  double Inside() const { return CDFAtMax - CDFAtMin; }
  int32_t FirstBasisIndex = 1;  // discrete basis: the index of TMin among its values
};

/// TruncatedP: the truncation of `basis` to its quantiles at minP and maxP.
/// The basis is asked only when it is initialised; otherwise Init refuses it.
std::unique_ptr<TruncatedRV> TruncatedAtProbabilities(std::unique_ptr<GenericRV> basis, double minP, double maxP);

}  // namespace quorv
