#include "driver/marginals.h"

#include "driver/halt.h"
#include "driver/undefined_correlation.h"
#include "language/builder.h"

namespace duxel {

std::unique_ptr<quorv::GenericRV> BuildMarginal(const std::string& which, const std::string& spec) {
  std::unique_ptr<quorv::GenericRV> rv = quorv::DistributionFromText(spec);
  if (!rv || !rv->Initialized) HaltRun("Cannot build the " + which + " distribution from: " + spec);
  return rv;
}

bool IsNormal(const quorv::GenericRV& rv) { return rv.Name.rfind("Normal(", 0) == 0; }

void BuildMarginals(DriverState& state) {
  Marginals& m = state.M;
  m.X = BuildMarginal("X", state.Settings.XSpec);
  const MarginalMoments x = TakeMarginalMoments(*m.X);
  m.XMu = x.Mu;
  m.XSigma = x.Sigma;
  m.XVariance = x.Variance;
  m.Y = BuildMarginal("Y", state.Settings.YSpec);
  const MarginalMoments y = TakeMarginalMoments(*m.Y);
  m.YMu = y.Mu;
  m.YSigma = y.Sigma;
  m.YVariance = y.Variance;
}

}  // namespace duxel
