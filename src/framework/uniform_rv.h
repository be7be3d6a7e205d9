// The continuous uniform distribution on [Min, Max].
#pragma once

#include "framework/generic_rv.h"

namespace quorv {

/// Uniform(Min,Max): its Min and Max are the base fields.
class UniformRV : public GenericRV {
 public:
  UniformRV();

  /// Accepts Min < Max; otherwise warns (level 3) and keeps what it had.
  bool Init(double min, double max);

  double Random() override;
  long double PDF(double x) override;
  double CDF(double x) override;
  double InverseCDF(double p) override;
  double RawMoment(int power) override;
  double ConditionalRawMoment(double lower, double upper, int power) override;
  double SD() override;

  double Range = 0;  // Max - Min; infinite when the two lie more than the largest double apart
  long double WideRange = 0;  // Max - Min in extended precision, finite for every pair of doubles

 protected:
  std::optional<std::vector<ParameterSpec>> OwnParameters() const override;
  void Reinit(std::span<const double> parameters) override;

 private:
  /// Whether Range overflowed, so the forms below take WideRange instead.
  bool Wide() const;
};

}  // namespace quorv
