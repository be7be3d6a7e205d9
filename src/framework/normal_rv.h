// The normal distribution, its support cut at the far-tail quantiles.
#pragma once

#include "framework/generic_rv.h"
#include "numeric/normal_quantile.h"

namespace quorv {

/// Normal(Mu,Sigma): Min and Max are its own quantiles at the tail probabilities.
class NormalRV : public GenericRV {
 public:
  NormalRV();

  /// Accepts Sigma > 0; otherwise warns (level 3) and keeps what it had.
  bool Init(double mu, double sigma);

  double Random() override;
  long double PDF(double x) override;
  double CDF(double x) override;
  double MGF(double theta) override;
  double InverseCDF(double p) override;
  double RawMoment(int power) override;
  double CenMoment(int power) override;
  double Mean() override;
  double Variance() override;
  double SD() override;
  double RelSkewness() override;
  double Kurtosis() override;

  double Mu = 0;
  double Sigma = 0;

 protected:
  std::optional<std::vector<ParameterSpec>> OwnParameters() const override;
  void Reinit(std::span<const double> parameters) override;
};

/// Upper-tail probability Q(v) = P(Z > v) of the standard normal for v >= 0.
double StandardNormalUpperTail(double v);

/// How far a CDF made of StandardNormalUpperTail of an increasing map may
/// fall: its two rational forms meet at 1.28 with a step of 1.4e-12 the way
/// the CDF rises, and between neighbouring doubles over [0, 9] the tail never
/// rises by more than one rounding (1.1e-16); the bound is ten of those.
inline constexpr MonotoneNoise kNormalIntegralNoise{1e-15, 0};

/// The largest |z| the polar method can give: S is at least 2^-126, so
/// |V2| sqrt(-2 ln S / S) stays below sqrt(252 ln 2) = 13.2.
constexpr double kLargestNormalDeviate = 13.3;

}  // namespace quorv
