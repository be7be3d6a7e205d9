#include "driver/marginals.h"

#include "driver/halt.h"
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

/// Evaluates `moment` and tells whether an integration inside it did not converge.
template <typename Moment>
double MomentOf(Moment moment, bool& unconverged) {
  const int64_t before = quorv::Quorv().UnconvergedResults;
  const double value = moment();
  unconverged = quorv::Quorv().UnconvergedResults != before;
  return value;
}

}  // namespace

void BuildMarginals(DriverState& state) {
  Marginals& m = state.M;
  m.X = BuildMarginal("X", state.Settings.XSpec);
  m.XMu = MomentOf([&] { return m.X->Mean(); }, m.XMuUnconverged);
  m.XSigma = MomentOf([&] { return m.X->SD(); }, m.XSigmaUnconverged);
  // The SD may take the mean's integrals from the caches without a new warning.
  m.XSigmaUnconverged = m.XSigmaUnconverged || m.XMuUnconverged;
  m.Y = BuildMarginal("Y", state.Settings.YSpec);
  m.YMu = MomentOf([&] { return m.Y->Mean(); }, m.YMuUnconverged);
  m.YSigma = MomentOf([&] { return m.Y->SD(); }, m.YSigmaUnconverged);
  m.YSigmaUnconverged = m.YSigmaUnconverged || m.YMuUnconverged;
}

}  // namespace duxel
