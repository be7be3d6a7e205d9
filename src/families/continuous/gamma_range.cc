// Where the gamma families' numerics hold: a support [1e-8, far end] that
// fits the double range and holds all but a sliver of the mass.
#include <cmath>

#include "families/continuous/gamma_family.h"
#include "framework/messages.h"
#include "framework/quorv_state.h"
#include "framework/spread.h"
#include "numeric/gamma_integral.h"
#include "numeric/ln_gamma.h"

namespace quorv {
namespace {

/// The largest share of the mass that may lie below the support's start.
constexpr double kLargestMassBelowStart = 0.5;
/// The largest share where the start lies above the search's resolution, so
/// that the quantiles of that share are given a value measurably too large.
constexpr double kLargestMassBelowResolvedStart = 1e-6;

}  // namespace

GammaRangeFault CheckGammaRange(double shape, double rate, double farEnd, double largestDraw) {
  if (!std::isfinite(largestDraw)) return GammaRangeFault::TooWide;
  // A shape so small that LnGamma loses it (below about 1e-19) has all its mass there too.
  const double lnGamma = LnGamma(shape);
  if (!std::isfinite(lnGamma)) return GammaRangeFault::MassBelowStart;
  const double massBelowStart = GammaIntegral(rate * LowerTailProb(), shape, lnGamma);
  const double resolution = static_cast<double>(Quorv().Constants.BisectionTolerance) * farEnd;
  const bool resolvedStart = LowerTailProb() > resolution;
  if (!(massBelowStart <= (resolvedStart ? kLargestMassBelowResolvedStart : kLargestMassBelowStart))) {
    return GammaRangeFault::MassBelowStart;
  }
  return GammaRangeFault::None;
}

const char* GammaRangeRefusal(GammaRangeFault fault, const char* tooWide, const char* massBelowStart) {
  switch (fault) {
    case GammaRangeFault::TooWide: return tooWide;
    case GammaRangeFault::MassBelowStart: return massBelowStart;
    case GammaRangeFault::None: break;
  }
  return nullptr;
}

double GammaSD(double variance, double shape, double rate) {
  return StandardDeviation(variance, std::sqrt(shape) / rate);
}

}  // namespace quorv
