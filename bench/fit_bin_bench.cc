// Finding the fit bin of a generated value: the plain binary search over the
// 100 bounds against the finder's table, on the bins of a normal marginal.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>

#include "driver/fit_bin_finder.h"
#include "driver/generation.h"
#include "framework/quorv_state.h"
#include "language/builder.h"

namespace {

constexpr size_t kValueCount = 4096;

struct NormalBins {
  duxel::FitBins bins;
  std::array<double, kValueCount> values{};
  NormalBins() {
    quorv::ResetQuorvForTests();
    auto normal = quorv::DistributionFromText("Normal(0,1)");
    duxel::SetUpFitBins(bins, *normal);
    for (double& v : values) v = normal->Random();
  }
};

void BinarySearch(benchmark::State& state) {
  const NormalBins normal;
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(duxel::FitBinOf(normal.bins, true, normal.values[i++ % kValueCount]));
}
BENCHMARK(BinarySearch);

void Finder(benchmark::State& state) {
  const NormalBins normal;
  const duxel::FitBinFinder finder(normal.bins);
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(finder.Bin(normal.values[i++ % kValueCount]));
}
BENCHMARK(Finder);

}  // namespace
