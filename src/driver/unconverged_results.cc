/*
 * Tells whether results rest on unconverged integrations, either from a global tally compared with
 * its value at the mode's start or from the marginals' own flags.
 */
#include "driver/unconverged_results.h"

#include "framework/quorv_state.h"

namespace duxel {

std::string UnconvergedResultMark(const DriverState& state) {
  return quorv::Quorv().UnconvergedResults != state.UnconvergedAtModeStart ? kUnconvergedMark : "";
}

bool SummaryRestsOnUnconverged(const Marginals& m) {
  return m.XMuUnconverged || m.XSigmaUnconverged || m.YMuUnconverged || m.YSigmaUnconverged;
}

}  // namespace duxel
