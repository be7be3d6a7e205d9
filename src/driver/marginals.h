// The run's marginals built from their specifications, with the moments the
// summary shows.
#pragma once

#include <memory>
#include <string>

#include "driver/driver_state.h"
#include "framework/generic_rv.h"

namespace duxel {

/// Builds one marginal; one that cannot be built, or whose parameters were
/// refused, ends the run after the library's warnings. `which` names it in
/// the message ("X", "variable 3").
std::unique_ptr<quorv::GenericRV> BuildMarginal(const std::string& which, const std::string& spec);

/// A normal marginal, which the normal method maps without its quantile.
bool IsNormal(const quorv::GenericRV& rv);

/// X and Y of the settings, with their means and standard deviations.
void BuildMarginals(DriverState& state);

}  // namespace duxel
