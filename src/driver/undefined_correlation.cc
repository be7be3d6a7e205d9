/*
 * Classifies a marginal's variance from its SD and the warnings raised while its moments are
 * taken, and turns that class into the sentence that says why Pearson's r is undefined. The
 * refusal halts with the same sentence, testing X before Y.
 */
#include "driver/undefined_correlation.h"

#include <cmath>

#include "driver/exit_codes.h"
#include "driver/halt.h"
#include "framework/quorv_state.h"

namespace duxel {
namespace {

/// The warning level of a summary measure that cannot be formed: an infinite
/// or non-existing moment.
constexpr uint8_t kUnformableMeasureWarning = 5;

}  // namespace

MarginalMoments TakeMarginalMoments(quorv::GenericRV& rv) {
  uint8_t& lastWarning = quorv::Quorv().LastWarning;
  // Cleared first, so that a level 5 left by earlier work is not taken for a refusal of this
  // marginal's mean or SD.
  lastWarning = 0;
  MarginalMoments moments;
  moments.Mu = rv.Mean();
  const bool meanRefused = lastWarning == kUnformableMeasureWarning;
  moments.Sigma = rv.SD();
  const bool sdRefused = lastWarning == kUnformableMeasureWarning;
  // Tested before the refusals: a Sigma of +infinity counts as infinite variance even when a
  // warning came with it, while a NaN falls through to undefined.
  if (std::isinf(moments.Sigma) && moments.Sigma > 0) {
    moments.Variance = VarianceKind::Infinite;
  } else if (meanRefused || sdRefused || !std::isfinite(moments.Sigma)) {
    moments.Variance = VarianceKind::Undefined;
  }
  return moments;
}

std::string UndefinedCorrelationReason(const Marginals& m, char which) {
  const VarianceKind kind = which == 'X' ? m.XVariance : m.YVariance;
  if (kind == VarianceKind::Finite) return "";
  const std::string& name = which == 'X' ? m.X->Name : m.Y->Name;
  const char* variance = kind == VarianceKind::Infinite ? "infinite variance" : "no defined variance";
  return std::string("The ") + which + " distribution " + name + " has " + variance +
         ", so its Pearson correlation is undefined.";
}

void RefuseUndefinedCorrelation(const Marginals& m) {
  for (char which : {'X', 'Y'}) {
    const std::string reason = UndefinedCorrelationReason(m, which);
    if (!reason.empty()) HaltRun(reason, kUndefinedCorrelationExitCode);
  }
}

}  // namespace duxel
