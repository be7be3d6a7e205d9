// The text of one value in a data line: the compact form and a fixed field,
// over values of the magnitudes generated data have.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>

#include "framework/number_string.h"

namespace {

constexpr size_t kValueCount = 4096;

/// Values of both signs from 1e-6 to 1e6, a new mantissa for each.
std::array<double, kValueCount> SpreadValues() {
  std::array<double, kValueCount> values{};
  uint64_t state = 88172645463325252ULL;
  for (size_t i = 0; i < kValueCount; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const double u = static_cast<double>(state >> 11) * 0x1.0p-53;
    values[i] = (i % 2 ? -1 : 1) * std::pow(10.0, 12 * u - 6);
  }
  return values;
}

void CompactForm(benchmark::State& state) {
  const auto values = SpreadValues();
  char text[64];
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(quorv::WriteNumberString(text, sizeof text, values[i++ % kValueCount]));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(CompactForm);

void FixedField(benchmark::State& state) {
  const auto values = SpreadValues();
  const auto decimals = static_cast<int>(state.range(0));
  char text[64];
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(quorv::WriteFixed(text, sizeof text, values[i++ % kValueCount], 12, decimals));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(FixedField)->Arg(0)->Arg(4)->Arg(8)->Arg(15);

}  // namespace
