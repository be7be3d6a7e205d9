// The three bivariate structures' grid evaluations of the correlation, the
// limit correlations and the shared sums and statistics behind them.
#pragma once

#include <cstdint>
#include <ostream>

#include "driver/driver_state.h"

namespace duxel {

/// Sets all five sums to 0 (the frames stay).
void ClearMomentSums(MomentSums& sums);

/// Empty sums in the frames of the two marginals (see sum_frame.h).
void StartMomentSums(MomentSums& sums, const Marginals& marginals);

/// Whether a run of values held more than one distinct value. Sums alone cannot
/// tell a constant (whose Sxx - N*Mean^2 keeps rounding residue) from a narrow
/// marginal, so the loops that build the sums also watch their values.
class ValueSpread {
 public:
  void Add(double v) {
    if (!seen_) {
      first_ = v;
      seen_ = true;
    } else if (v != first_) {
      varies_ = true;
    }
  }
  /// For values known from an earlier look to vary.
  void MarkVaried() { seen_ = varies_ = true; }
  bool Varies() const { return varies_; }

 private:
  double first_ = 0;
  bool seen_ = false;
  bool varies_ = false;
};

/// Means, population variances (divisor count), covariance, standard
/// deviations and r of the sums, in the units of the values.
/// A variance of x (or y) whose values did not vary, or that the sums give as
/// not above 0, is 0, and r is then 0 as a placeholder: the caller decides what
/// an undefined r means.
PairStatistics ComputePairStatistics(int64_t count, const MomentSums& sums, bool xVaries = true, bool yVaries = true);

/// Marks every band-count entry of the cache as not computed.
void InitBandCache(BandSumsCache& cache);

/// The two neighbouring band counts of a fractional band number and the
/// probability of the lower one.
struct BandSetting {
  int32_t N1 = 1, N2 = 2;
  double w1 = 1;
  double BW1 = 1, BW2 = 0.5;
};

/// N1 = trunc(nb), N2 = N1 + 1, w1 = 1 - (nb - N1); nb >= 1.
BandSetting SetBands(double nb);

/// The grid sums of one band width into state.Sums, from the cache when the
/// band count (round(1/bw)) is 1..100 and was seen before.
void BandSums(DriverState& state, double bw, bool mirrored);

/// Grid correlation of comonotone (maximum) or antithetic pairing; writes its line.
double CorrelationLimit(DriverState& state, bool maximum, std::ostream& report);

/// Grid correlation under NOR at RhoController; writes its line.
double NormalMethodCorrelation(DriverState& state, std::ostream& report);

/// Grid correlation under MIX at RhoController; writes the limit line and its own.
double MixtureMethodCorrelation(DriverState& state, std::ostream& report);

/// Grid correlation under BAN at RhoController; writes its line.
double BandsMethodCorrelation(DriverState& state, std::ostream& report);

/// The grid correlation of the run's structure at its RhoController.
double EvaluateStructure(DriverState& state, std::ostream& report);

}  // namespace duxel
