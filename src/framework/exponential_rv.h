// The exponential distribution with a given rate, its support cut at the
// far-tail probabilities.
#pragma once

#include "framework/generic_rv.h"

namespace quorv {

/// The largest standard exponential deviate, -ln(2^-63): the smallest nonzero
/// uniform real is 2^-63.
constexpr double kLargestExponentialDeviate = 43.67;

/// Exponential(Rate): Min is LowerTailProb itself (the quantile there for a
/// Rate above 100), Max the quantile at UpperTailProb.
class ExponentialRV : public GenericRV {
 public:
  ExponentialRV();

  /// Accepts Rate > 0 whose largest draw, 43.67 / Rate, is a double;
  /// otherwise warns (level 3) and keeps what it had.
  bool Init(double rate);

  double Random() override;
  long double PDF(double x) override;
  double CDF(double x) override;
  double InverseCDF(double p) override;
  double Mean() override;
  double Variance() override;
  double SD() override;
  double RelSkewness() override;
  double Kurtosis() override;

  double Rate = 0;

 protected:
  std::optional<std::vector<ParameterSpec>> OwnParameters() const override;
  void Reinit(std::span<const double> parameters) override;
};

}  // namespace quorv
