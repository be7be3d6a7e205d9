#include "driver/unconverged_results.h"

#include "framework/quorv_state.h"

namespace duxel {

std::string UnconvergedResultMark(const DriverState& state) {
  return quorv::Quorv().UnconvergedResults != state.UnconvergedAtModeStart ? kUnconvergedMark : "";
}

}  // namespace duxel
