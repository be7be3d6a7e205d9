#include "driver/bivariate_methods.h"

#include <cmath>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "driver/exact_evaluation.h"
#include "driver/halt.h"
#include "driver/ordered_blocks.h"
#include "driver/progress.h"
#include "driver/sum_frame.h"
#include "driver/unconverged_results.h"
#include "framework/normal_rv.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "platform/exit_codes.h"
#include "platform/console.h"

namespace duxel {
namespace {

/// The band counts the cache holds.
constexpr int32_t kCachedBands = 100;

/// A variance of values that never varied, or one the sums give as not above 0 (or NaN), is 0.
double ResolvedVariance(double variance, bool varies) { return varies && variance > 0 ? variance : 0; }

/// Ends the run when a grid variance is 0: r is undefined there.
void RequireGridVariances(const PairStatistics& stats) {
  for (auto [spread, name] : {std::pair{stats.SDX, "X"}, std::pair{stats.SDY, "Y"}}) {
    if (spread == 0) {
      HaltRun(std::string("The ") + name + " distribution has zero variance on the grid, so its correlation is undefined.",
              quorv::kExitCorrelation);
    }
  }
}

/// Fills state.Stats from state.Sums and checks that r is defined.
double GridCorrelation(DriverState& state, int64_t count, const ValueSpread& xs, const ValueSpread& ys) {
  state.Stats = ComputePairStatistics(count, state.Sums, xs.Varies(), ys.Varies());
  RequireGridVariances(state.Stats);
  return state.Stats.r;
}

/// " " + r as 7:4 + " " + M: the common tail of the report lines.
std::string LineTail(double r, int32_t steps) {
  return quorv::Fixed(r, 7, 4) + " " + quorv::IntegerString(steps);
}

/// The grid's points (i - 1/2)/M, i = 1..M, as the loops have always made
/// them: by adding 1/M to -1/(2M) once a step, whose roundings every value
/// depends on.
std::vector<double> GridPoints(int32_t steps) {
  std::vector<double> points(static_cast<size_t>(steps));
  const double h = 1.0 / steps;
  double q = -h / 2;
  for (double& point : points) {
    q += h;
    point = q;
  }
  return points;
}

/// StdNormal's quantiles of the grid points, the same for every outer step.
std::vector<double> NormalQuantilesOfGrid(WorkerPool& pool, const std::vector<double>& points) {
  std::vector<double> z(points.size());
  quorv::GenericRV& stdNormal = quorv::StdNormal();
  ForEachRange(pool, points.size(), pool.Workers() * kRangesPerWorker, [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) z[i] = stdNormal.InverseCDF(points[i]);
  });
  return z;
}

/// The uncached grid sums of one band width (count 1/bw) into state.Sums; the
/// grid values go to xs and ys.
void ComputeBandSums(DriverState& state, double bw, bool mirrored, int32_t bands, ValueSpread& xs, ValueSpread& ys) {
  const int32_t steps = state.Settings.ApproxSteps;
  const double m = steps;
  quorv::GenericRV& x = *state.M.X;
  quorv::GenericRV& y = *state.M.Y;
  MomentSums& s = state.Sums;
  StartMomentSums(s, state.M);
  const std::vector<double> points = GridPoints(steps);
  Progress progress("Bands-method grid", "rows", steps, state.Started);
  // A row: its x, then the M values of y in its band.
  const auto computeRow = [&](size_t i, std::span<double> row) {
    const double p = points[i];
    row[0] = x.InverseCDF(p);
    // The last band also takes a p/bw that rounds up to the band count.
    int32_t k = static_cast<int32_t>(p / bw);
    if (k > bands - 1) k = bands - 1;
    double lo = k * bw;
    if (mirrored) lo = 1 - lo - bw;
    for (size_t j = 0; j < points.size(); ++j) row[j + 1] = y.InverseCDF(points[j] * bw + lo);
  };
  const auto takeRow = [&](size_t, std::span<const double> row) {
    quorv::console::PollKeyboard();
    progress.Advance();
    xs.Add(row[0]);
    const double framedX = s.AddX(row[0], m);  // each x stands for M grid cells
    for (const double yv : row.subspan(1)) {
      ys.Add(yv);
      s.AddY(framedX, yv);
    }
  };
  ComputeInOrder(*state.Pool, points.size(), points.size() + 1, computeRow, takeRow);
}

}  // namespace

void ClearMomentSums(MomentSums& sums) { sums.Sx = sums.Sxx = sums.Sy = sums.Syy = sums.Sxy = 0; }

void StartMomentSums(MomentSums& sums, const Marginals& marginals) {
  const SumFrame x = SumFrameFor(*marginals.X);
  const SumFrame y = SumFrameFor(*marginals.Y);
  sums = MomentSums{};
  sums.XShift = x.Shift;
  sums.XFactor = x.Factor;
  sums.YShift = y.Shift;
  sums.YFactor = y.Factor;
}

PairStatistics ComputePairStatistics(int64_t count, const MomentSums& sums, bool xVaries, bool yVaries) {
  PairStatistics stats;
  if (count < 1) return stats;
  // The statistics of the values in their frames; r depends on neither shift nor scale.
  const double n = static_cast<double>(count);
  const double meanX = sums.Sx / n;
  const double meanY = sums.Sy / n;
  const double varX = ResolvedVariance((sums.Sxx - n * meanX * meanX) / n, xVaries);
  const double varY = ResolvedVariance((sums.Syy - n * meanY * meanY) / n, yVaries);
  const double covXY = (sums.Sxy - n * meanX * meanY) / n;
  if (varX > 0 && varY > 0) stats.r = covXY / std::sqrt(varX * varY);
  // Dividing by a power of two is exact; only a variance or covariance beyond
  // the double range is lost, never a mean or a standard deviation. An
  // unshifted mean is left as it is (adding 0 would turn -0 into +0).
  const double fx = sums.XFactor;
  const double fy = sums.YFactor;
  stats.MeanX = sums.XShift == 0 ? meanX / fx : meanX / fx + sums.XShift;
  stats.MeanY = sums.YShift == 0 ? meanY / fy : meanY / fy + sums.YShift;
  stats.VarX = varX / fx / fx;
  stats.VarY = varY / fy / fy;
  stats.CovXY = covXY / fx / fy;
  stats.SDX = std::sqrt(varX) / fx;
  stats.SDY = std::sqrt(varY) / fy;
  return stats;
}

void InitBandCache(BandSumsCache& cache) {
  for (MomentSums& entry : cache) {
    entry = MomentSums{};
    entry.Sxx = -1;
  }
}

BandSetting SetBands(double nb) {
  BandSetting bands;
  bands.N1 = static_cast<int32_t>(nb);
  bands.N2 = bands.N1 + 1;
  bands.w1 = 1 - (nb - bands.N1);
  bands.BW1 = 1.0 / bands.N1;
  bands.BW2 = 1.0 / bands.N2;
  return bands;
}

namespace {

/// BandSums, with the grid values of a fresh evaluation going to xs and ys. A
/// cached entry counts as varying: the evaluation that filled it passed the
/// zero-variance check, or the run would have ended there.
void TrackedBandSums(DriverState& state, double bw, bool mirrored, ValueSpread& xs, ValueSpread& ys) {
  const int32_t bands = static_cast<int32_t>(std::nearbyint(1 / bw));
  const bool cached = bands >= 1 && bands <= kCachedBands;
  if (cached && state.BandCache[static_cast<size_t>(bands)].Sxx > 0) {
    state.Sums = state.BandCache[static_cast<size_t>(bands)];
    xs.MarkVaried();
    ys.MarkVaried();
    return;
  }
  ComputeBandSums(state, bw, mirrored, bands, xs, ys);
  if (cached) state.BandCache[static_cast<size_t>(bands)] = state.Sums;
}

}  // namespace

void BandSums(DriverState& state, double bw, bool mirrored) {
  ValueSpread xs, ys;
  TrackedBandSums(state, bw, mirrored, xs, ys);
}

namespace {

/// The limit correlation: exact at ApproxSteps 0, else on the grid.
double LimitCorrelation(DriverState& state, bool maximum) {
  if (state.Settings.ApproxSteps == 0) return ExactOutcome(state, LimitCross(ExactTablesOf(state), maximum));
  const int32_t steps = state.Settings.ApproxSteps;
  quorv::GenericRV& x = *state.M.X;
  quorv::GenericRV& y = *state.M.Y;
  MomentSums& s = state.Sums;
  StartMomentSums(s, state.M);
  ValueSpread xs, ys;
  const std::vector<double> points = GridPoints(steps);
  Progress progress(maximum ? "Maximum-correlation grid" : "Minimum-correlation grid", "points", steps,
                    state.Started);
  const auto computePoint = [&](size_t k, std::span<double> pair) {
    const double p = points[k];
    pair[0] = x.InverseCDF(p);
    pair[1] = y.InverseCDF(maximum ? p : 1 - p);
  };
  const auto takePoint = [&](size_t, std::span<const double> pair) {
    quorv::console::PollKeyboard();
    progress.Advance();
    xs.Add(pair[0]);
    ys.Add(pair[1]);
    s.AddPair(pair[0], pair[1]);
  };
  ComputeInOrder(*state.Pool, points.size(), 2, computePoint, takePoint);
  return GridCorrelation(state, steps, xs, ys);
}

}  // namespace

double CorrelationLimit(DriverState& state, bool maximum, std::ostream& report) {
  const int32_t steps = state.Settings.ApproxSteps;
  const double r = LimitCorrelation(state, maximum);
  report << (maximum ? "Maximum" : "Minimum") << " correlation, ApproxSteps = " << LineTail(r, steps)
         << UnconvergedResultMark(state) << '\n';
  return r;
}

namespace {

/// NOR's correlation at rho: exact at ApproxSteps 0, else on the grid.
double NormalCorrelation(DriverState& state, double rho) {
  if (state.Settings.ApproxSteps == 0) return ExactOutcome(state, NormalMethodCross(ExactTablesOf(state), rho, state.Pool.get()));
  const int32_t steps = state.Settings.ApproxSteps;
  const double m = steps;
  const double s = std::sqrt(1 - rho * rho);
  quorv::GenericRV& x = *state.M.X;
  quorv::GenericRV& y = *state.M.Y;
  quorv::GenericRV& stdNormal = quorv::StdNormal();
  const std::vector<double> points = GridPoints(steps);
  const std::vector<double> zOfGrid = NormalQuantilesOfGrid(*state.Pool, points);
  MomentSums& sums = state.Sums;
  StartMomentSums(sums, state.M);
  ValueSpread xs, ys;
  Progress progress("Normal-method grid", "rows", steps, state.Started);
  // A row: its x, then the M values of y given its normal score.
  const auto computeRow = [&](size_t i, std::span<double> row) {
    row[0] = x.InverseCDF(points[i]);
    const double a = rho * zOfGrid[i];
    for (size_t j = 0; j < zOfGrid.size(); ++j) row[j + 1] = y.InverseCDF(stdNormal.CDF(s * zOfGrid[j] + a));
  };
  const auto takeRow = [&](size_t, std::span<const double> row) {
    quorv::console::PollKeyboard();
    progress.Advance();
    xs.Add(row[0]);
    const double framedX = sums.AddX(row[0], m);  // each x stands for M grid cells
    for (const double yv : row.subspan(1)) {
      ys.Add(yv);
      sums.AddY(framedX, yv);
    }
  };
  ComputeInOrder(*state.Pool, points.size(), points.size() + 1, computeRow, takeRow);
  return GridCorrelation(state, int64_t{steps} * steps, xs, ys);
}

}  // namespace

double NormalMethodCorrelation(DriverState& state, std::ostream& report) {
  const double rho = state.Settings.RhoController;
  const int32_t steps = state.Settings.ApproxSteps;
  const double r = NormalCorrelation(state, rho);
  report << "Normal method: NormalRho, ResultRho, ApproxSteps = " << quorv::Fixed(rho, 7, 4) << LineTail(r, steps)
         << UnconvergedResultMark(state) << '\n';
  return r;
}

double MixtureMethodCorrelation(DriverState& state, std::ostream& report) {
  const double mp = state.Settings.RhoController;
  const bool negative = mp < 0;
  const double a = std::fabs(mp);
  const int32_t steps = state.Settings.ApproxSteps;
  CorrelationLimit(state, !negative, report);  // it has checked both variances
  if (steps == 0) {
    const double r = ExactOutcome(state, MixtureMethodCross(ExactTablesOf(state), mp));
    report << "Mixture method: MatchProb, ResultRho, ApproxSteps = " << quorv::Fixed(a, 7, 4) << LineTail(r, steps)
           << UnconvergedResultMark(state) << '\n';
    return r;
  }
  MomentSums& s = state.Sums;
  // Independent pairs contribute the product of the means.
  s.Sxy = a * s.Sxy + (1 - a) * s.Sx * s.Sy / steps;
  ValueSpread varied;
  varied.MarkVaried();
  const double r = GridCorrelation(state, steps, varied, varied);
  report << "Mixture method: MatchProb, ResultRho, ApproxSteps = " << quorv::Fixed(a, 7, 4) << LineTail(r, steps)
         << UnconvergedResultMark(state) << '\n';
  return r;
}

double BandsMethodCorrelation(DriverState& state, std::ostream& report) {
  const double nb = state.Settings.RhoController;
  const bool mirrored = nb < 0;
  const int32_t steps = state.Settings.ApproxSteps;
  if (steps == 0) {
    const double r = ExactOutcome(state, BandsMethodCross(ExactTablesOf(state), nb));
    report << "Bands method: NBands, ResultRho, ApproxSteps = " << quorv::Fixed(nb, 7, 4) << LineTail(r, steps)
           << UnconvergedResultMark(state) << '\n';
    return r;
  }
  const BandSetting bands = SetBands(std::fabs(nb));
  // Both band counts are evaluated even when w1 is 1.
  ValueSpread xs, ys;
  TrackedBandSums(state, bands.BW1, mirrored, xs, ys);
  const MomentSums s1 = state.Sums;
  TrackedBandSums(state, bands.BW2, mirrored, xs, ys);
  const MomentSums s2 = state.Sums;
  const double w1 = bands.w1;
  auto mix = [w1](double first, double second) { return w1 * first + (1 - w1) * second; };
  // Both sets carry the same frames: those of the run's marginals.
  state.Sums = s1;
  state.Sums.Sx = mix(s1.Sx, s2.Sx);
  state.Sums.Sxx = mix(s1.Sxx, s2.Sxx);
  state.Sums.Sy = mix(s1.Sy, s2.Sy);
  state.Sums.Syy = mix(s1.Syy, s2.Syy);
  state.Sums.Sxy = mix(s1.Sxy, s2.Sxy);
  const double r = GridCorrelation(state, int64_t{steps} * steps, xs, ys);
  report << "Bands method: NBands, ResultRho, ApproxSteps = " << quorv::Fixed(nb, 7, 4) << LineTail(r, steps)
         << UnconvergedResultMark(state) << '\n';
  return r;
}

double EvaluateStructure(DriverState& state, std::ostream& report) {
  switch (state.Settings.Structure) {
    case BivariateStructure::NOR:
      return NormalMethodCorrelation(state, report);
    case BivariateStructure::MIX:
      return MixtureMethodCorrelation(state, report);
    case BivariateStructure::BAN:
      return BandsMethodCorrelation(state, report);
  }
  return 0;
}

}  // namespace duxel
