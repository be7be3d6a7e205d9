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
  void ReportParameters(ParameterList& list) override;
  void SetParameters(ParameterList& list) override;

  double Range = 0;  // Max - Min
};

}  // namespace quorv
