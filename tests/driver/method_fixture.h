// Driver states built directly from the basic families, for the tests of the
// bivariate methods, the search and the generation.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "driver/bivariate_methods.h"
#include "driver/driver_state.h"
#include "framework/exponential_rv.h"
#include "framework/normal_rv.h"
#include "framework/uniform_rv.h"

namespace duxel::testing {

inline std::unique_ptr<quorv::GenericRV> Uniform(double min, double max) {
  auto rv = std::make_unique<quorv::UniformRV>();
  rv->Init(min, max);
  return rv;
}

inline std::unique_ptr<quorv::GenericRV> Normal(double mu, double sigma) {
  auto rv = std::make_unique<quorv::NormalRV>();
  rv->Init(mu, sigma);
  return rv;
}

inline std::unique_ptr<quorv::GenericRV> Exponential(double rate) {
  auto rv = std::make_unique<quorv::ExponentialRV>();
  rv->Init(rate);
  return rv;
}

/// A state with the two marginals (Mu, Sigma and BothNormal taken as the run does)
/// and an empty band cache.
inline DriverState MakeState(std::unique_ptr<quorv::GenericRV> x, std::unique_ptr<quorv::GenericRV> y,
                             BivariateStructure structure, int32_t approxSteps) {
  DriverState state;
  state.M.XMu = x->Mean();
  state.M.XSigma = x->SD();
  state.M.YMu = y->Mean();
  state.M.YSigma = y->SD();
  state.M.BothNormal = x->Name.rfind("Normal(", 0) == 0 && y->Name.rfind("Normal(", 0) == 0;
  state.M.X = std::move(x);
  state.M.Y = std::move(y);
  state.Settings.Structure = structure;
  state.Settings.ApproxSteps = approxSteps;
  InitBandCache(state.BandCache);
  return state;
}

}  // namespace duxel::testing
