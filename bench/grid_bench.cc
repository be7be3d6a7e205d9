// One NOR grid evaluation and one whole SEA search of Exponential(1) x Uniform(0,2).
#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <streambuf>

#include "driver/bivariate_methods.h"
#include "driver/driver_state.h"
#include "driver/search.h"
#include "framework/exponential_rv.h"
#include "framework/quorv_state.h"
#include "framework/uniform_rv.h"

namespace {

// Grid points on each axis, so one NOR evaluation visits 200 x 200 = 40,000 cells.
constexpr int32_t kApproxSteps = 200;

/// Swallows the search's console trace while it is timed.
class NullBuffer : public std::streambuf {
 protected:
  // With no put area set, characters written to the stream end up here. Returning the character
  // rather than EOF reports success, so std::cout does not enter a failed state.
  int overflow(int c) override { return c; }
};

std::unique_ptr<duxel::DriverState> ExponentialByUniform(duxel::BivariateStructure structure) {
  auto state = std::make_unique<duxel::DriverState>();
  auto x = std::make_unique<quorv::ExponentialRV>();
  x->Init(1);
  auto y = std::make_unique<quorv::UniformRV>();
  y->Init(0, 2);
  state->M.X = std::move(x);
  state->M.Y = std::move(y);
  state->Settings.Structure = structure;
  state->Settings.ApproxSteps = kApproxSteps;
  duxel::InitBandCache(state->BandCache);
  return state;
}

void BM_NormalGridEvaluation(benchmark::State& st) {
  quorv::ResetQuorvForTests();
  auto state = ExponentialByUniform(duxel::BivariateStructure::NOR);
  state->Settings.RhoController = 0.5;
  for (auto _ : st) {
    // A fresh stream in each pass keeps the report text from piling up over the iterations.
    std::ostringstream report;
    benchmark::DoNotOptimize(duxel::NormalMethodCorrelation(*state, report));
  }
  // Counts grid cells as items, 40,000 for each iteration, so the reported rate is cells per
  // second.
  st.SetItemsProcessed(st.iterations() * kApproxSteps * kApproxSteps);
}
BENCHMARK(BM_NormalGridEvaluation)->Unit(benchmark::kMillisecond);

void BM_NormalSearch(benchmark::State& st) {
  quorv::ResetQuorvForTests();
  NullBuffer null;
  std::streambuf* console = std::cout.rdbuf(&null);
  for (auto _ : st) {
    // Built anew in each pass so that no search starts from the controller value or sums the last
    // one left; the set-up is therefore part of the measured time.
    auto state = ExponentialByUniform(duxel::BivariateStructure::NOR);
    state->Settings.DesiredCorrelation = 0.5;
    state->Settings.Tolerance = 1e-4;
    std::ostringstream report;
    duxel::SearchController(*state, report);
    benchmark::DoNotOptimize(state->Settings.RhoController);
  }
  // Must come before null goes out of scope, or std::cout would keep a pointer to a destroyed
  // buffer.
  std::cout.rdbuf(console);
}
BENCHMARK(BM_NormalSearch)->Unit(benchmark::kMillisecond);

}  // namespace
