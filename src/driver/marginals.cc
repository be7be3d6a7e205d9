#include "driver/marginals.h"

#include "driver/halt.h"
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
  m.XMu = m.X->Mean();
  m.XSigma = m.X->SD();
  m.Y = BuildMarginal("Y", state.Settings.YSpec);
  m.YMu = m.Y->Mean();
  m.YSigma = m.Y->SD();
}

}  // namespace duxel
