// PGM: the time of the Crit-th response among NGrains grains, a mixture over
// the number of grains that respond of the order statistics of their times.
#pragma once

#include <cstdint>
#include <memory>

#include "families/continuous/exponential_sum_family.h"
#include "families/derived/mixture_rv.h"
#include "framework/exponential_rv.h"

namespace quorv {

/// PGM(Crit,NGrains,Rate1,Rate2,Dur): each of NGrains grains responds with
/// probability PrResp = 1 - e^(-Rate1 Dur); given k >= Crit responding
/// grains, the value is the Crit-th smallest of k independent
/// ExpSumT(Rate1,Rate2,Dur) times. The mixture's components are those order
/// statistics for the grain counts KLo..KHi that carry all but 1e-4 of the
/// probability at either end, weighted by the binomial probabilities
/// renormalised over them. All components share GrainTime.
class PGMRV : public MixtureRV {
 public:
  PGMRV();
  /// Releases the components before GrainTime, which they lean on.
  ~PGMRV() override;

  /// Refuses (level 3) Crit outside 1..NGrains, rates or a duration that are
  /// not positive and finite (or that ExpSumT refuses), more than 1000
  /// components, more responding grains than an order statistic takes, and
  /// a captured mass of 0; a refused Init keeps what the object had.
  bool Init(int16_t crit, int16_t nGrains, double rate1, double rate2, double dur);

  /// From the CDF about the middle of the support (see cdf_moments.h).
  double RawMoment(int power) override;
  /// The central moment from the CDF, without the raw moments' cancellation.
  double Variance() override;
  void ReportParameters(ParameterList& list) override;
  void SetParameters(ParameterList& list) override;

  int16_t NGrains = 0;
  int16_t Crit = 0;
  int16_t KLo = 0;
  int16_t KHi = 0;
  double Rate1 = 0;
  double Rate2 = 0;
  double Dur = 0;
  double PrResp = 0;
  double CapturedMass = 0;
  double TailThreshold = 0;
  std::unique_ptr<ExponentialRV> RespExponential;
  std::unique_ptr<ExpSumTRV> GrainTime;

 protected:
  std::optional<std::vector<ParameterSpec>> OwnParameters() const override;
  void Reinit(std::span<const double> parameters) override;
};

}  // namespace quorv
