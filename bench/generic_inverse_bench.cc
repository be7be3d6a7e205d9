// InverseCDF through the generic bisection, on a family that supplies only a
// CDF and on one that supplies only a density (each probe then integrates).
#include <benchmark/benchmark.h>

#include "framework/generic_rv.h"
#include "framework/quorv_state.h"

namespace {

/// F(x) = x² on [0, 1], nothing else native.
class SquareCdfRV : public quorv::GenericRV {
 public:
  SquareCdfRV() {
    SetNative(quorv::FunctionCode::CDF);
    Max = 1;
  }
  double CDF(double x) override { return x <= 0 ? 0 : (x >= 1 ? 1 : x * x); }
};

/// Density 2x on [0, 1], nothing else native.
class LinearPdfRV : public quorv::GenericRV {
 public:
  LinearPdfRV() {
    SetNative(quorv::FunctionCode::PDF);
    Max = 1;
  }
  long double PDF(double x) override { return x < 0 || x > 1 ? 0 : 2.0L * x; }
};

/// Probabilities spread over (0, 1) so that the probes rarely repeat.
double ProbabilityAt(int64_t i) { return static_cast<double>(i % 997 + 1) / 999.0; }

void BM_InverseCdfOfCdfOnly(benchmark::State& state) {
  quorv::ResetQuorvForTests();
  SquareCdfRV rv;
  int64_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(rv.InverseCDF(ProbabilityAt(i++)));
}
BENCHMARK(BM_InverseCdfOfCdfOnly);

void BM_InverseCdfOfPdfOnly(benchmark::State& state) {
  quorv::ResetQuorvForTests();
  LinearPdfRV rv;
  int64_t i = 0;
  for (auto _ : state) {
    // A fresh cache each time, as after an Init: every probe integrates.
    rv.ClearCaches();
    benchmark::DoNotOptimize(rv.InverseCDF(ProbabilityAt(i++)));
  }
}
BENCHMARK(BM_InverseCdfOfPdfOnly);

}  // namespace
