// COM at ApproxSteps 0 (tables built afresh each time, as in one run) against
// the grid at ApproxSteps 200 (NOR and BAN), and one SEA at 0, for Exponential(1) x
// Uniform(0,1) and Exponential(1) x Gamma(2,1).
#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>

#include "driver/bivariate_methods.h"
#include "driver/driver_state.h"
#include "driver/search.h"
#include "framework/quorv_state.h"
#include "language/builder.h"

namespace {

/// Swallows the search's console trace while it is timed.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};

const char* const kYOf[] = {"Uniform(0,1)", "Gamma(2,1)"};

std::unique_ptr<duxel::DriverState> ExponentialBy(int64_t y, duxel::BivariateStructure structure, int32_t steps) {
  auto state = std::make_unique<duxel::DriverState>();
  state->M.X = quorv::DistributionFromText("Exponential(1)");
  state->M.Y = quorv::DistributionFromText(kYOf[y]);
  state->Settings.Structure = structure;
  state->Settings.ApproxSteps = steps;
  duxel::InitBandCache(state->BandCache);
  return state;
}

/// One COM: a fresh state, so the exact evaluation builds its tables.
void Com(benchmark::State& st, duxel::BivariateStructure structure, int32_t steps, double controller) {
  quorv::ResetQuorvForTests();
  st.SetLabel(std::string("Exponential(1) x ") + kYOf[st.range(0)]);
  for (auto _ : st) {
    auto state = ExponentialBy(st.range(0), structure, steps);
    state->Settings.RhoController = controller;
    std::ostringstream report;
    benchmark::DoNotOptimize(duxel::EvaluateStructure(*state, report));
  }
}

void BM_NormalComExact(benchmark::State& st) { Com(st, duxel::BivariateStructure::NOR, 0, 0.5); }
void BM_NormalComGrid200(benchmark::State& st) { Com(st, duxel::BivariateStructure::NOR, 200, 0.5); }
void BM_BandsComExact(benchmark::State& st) { Com(st, duxel::BivariateStructure::BAN, 0, 4.5); }
void BM_BandsComGrid200(benchmark::State& st) { Com(st, duxel::BivariateStructure::BAN, 200, 4.5); }
BENCHMARK(BM_NormalComExact)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormalComGrid200)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BandsComExact)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BandsComGrid200)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

/// One whole SEA at 0, desired 0.5, Tolerance 1e-6.
void Search(benchmark::State& st, duxel::BivariateStructure structure) {
  quorv::ResetQuorvForTests();
  st.SetLabel(std::string("Exponential(1) x ") + kYOf[st.range(0)]);
  NullBuffer null;
  std::streambuf* console = std::cout.rdbuf(&null);
  for (auto _ : st) {
    auto state = ExponentialBy(st.range(0), structure, 0);
    state->Settings.DesiredCorrelation = 0.5;
    state->Settings.Tolerance = 1e-6;
    std::ostringstream report;
    duxel::SearchController(*state, report);
    benchmark::DoNotOptimize(state->Settings.RhoController);
  }
  std::cout.rdbuf(console);
}
void BM_NormalSearchExact(benchmark::State& st) { Search(st, duxel::BivariateStructure::NOR); }
void BM_BandsSearchExact(benchmark::State& st) { Search(st, duxel::BivariateStructure::BAN); }
BENCHMARK(BM_NormalSearchExact)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BandsSearchExact)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
