#include "driver/marginals.h"

#include "driver/halt.h"
#include "driver/undefined_correlation.h"
#include "framework/quorv_state.h"
#include "language/builder.h"

namespace duxel {

std::unique_ptr<quorv::GenericRV> BuildMarginal(const std::string& which, const std::string& spec) {
  std::unique_ptr<quorv::GenericRV> rv = quorv::DistributionFromText(spec);
  if (!rv || !rv->Initialized) HaltRun("Cannot build the " + which + " distribution from: " + spec);
  return rv;
}

bool IsNormal(const quorv::GenericRV& rv) { return rv.Name.rfind("Normal(", 0) == 0; }

namespace {

/// The marginal's Mean and SD, and whether an integration inside them did
/// not converge (the SD may take the mean's integrals from the caches without
/// a new warning, so both count as resting on it).
MarginalMoments TakeMoments(quorv::GenericRV& rv, bool& unconverged) {
  const int64_t before = quorv::Quorv().UnconvergedResults;
  const MarginalMoments moments = TakeMarginalMoments(rv);
  unconverged = quorv::Quorv().UnconvergedResults != before;
  return moments;
}

}  // namespace

void BuildMarginals(DriverState& state) {
  Marginals& m = state.M;
  m.X = BuildMarginal("X", state.Settings.XSpec);
  const MarginalMoments x = TakeMoments(*m.X, m.XMuUnconverged);
  m.XMu = x.Mu;
  m.XSigma = x.Sigma;
  m.XVariance = x.Variance;
  m.XSigmaUnconverged = m.XMuUnconverged;
  m.Y = BuildMarginal("Y", state.Settings.YSpec);
  const MarginalMoments y = TakeMoments(*m.Y, m.YMuUnconverged);
  m.YMu = y.Mu;
  m.YSigma = y.Sigma;
  m.YVariance = y.Variance;
  m.YSigmaUnconverged = m.YMuUnconverged;
}

}  // namespace duxel
