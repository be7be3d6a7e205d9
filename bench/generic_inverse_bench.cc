// InverseCDF through the generic numerical inverse: the certified search
// against the plain bisection it reproduces, on a family that supplies only a
// CDF, on the gamma families, and on one that supplies only a density (each
// probe then integrates, and the search is the plain bisection). The counter
// evaluations/call is the number of CDF evaluations a quantile costs.
#include <benchmark/benchmark.h>

#include <memory>

#include "framework/generic_rv.h"
#include "framework/quorv_state.h"
#include "language/builder.h"

namespace {

/// F(x) = x² on [0, 1], nothing else native.
class SquareCdfRV : public quorv::GenericRV {
 public:
  SquareCdfRV() {
    SetNative(quorv::FunctionCode::CDF);
    Max = 1;
  }
  double CDF(double x) override {
    ++evaluations;
    return x <= 0 ? 0 : (x >= 1 ? 1 : x * x);
  }
  int64_t evaluations = 0;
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
  state.counters["evaluations/call"] = static_cast<double>(rv.evaluations) / static_cast<double>(i);
}
BENCHMARK(BM_InverseCdfOfCdfOnly);

void BM_BisectionOfCdfOnly(benchmark::State& state) {
  quorv::ResetQuorvForTests();
  SquareCdfRV rv;
  int64_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(rv.BisectionInverse(quorv::FunctionCode::CDF, ProbabilityAt(i++), 0, 1));
  state.counters["evaluations/call"] = static_cast<double>(rv.evaluations) / static_cast<double>(i);
}
BENCHMARK(BM_BisectionOfCdfOnly);

/// The certified search (`certified`) or the plain bisection on a family's own CDF.
void GammaInverse(benchmark::State& state, const char* spec, bool certified) {
  quorv::ResetQuorvForTests();
  std::unique_ptr<quorv::GenericRV> rv = quorv::DistributionFromText(spec);
  const int64_t before = rv->InverseEvaluations();
  int64_t i = 0;
  for (auto _ : state) {
    double p = ProbabilityAt(i++);
    benchmark::DoNotOptimize(certified ? rv->AnyInverse(quorv::FunctionCode::CDF, p, rv->Min, rv->Max)
                                       : rv->BisectionInverse(quorv::FunctionCode::CDF, p, rv->Min, rv->Max));
  }
  if (certified) {
    state.counters["evaluations/call"] =
        static_cast<double>(rv->InverseEvaluations() - before) / static_cast<double>(i);
  }
}
BENCHMARK_CAPTURE(GammaInverse, Gamma_certified, "Gamma(2,1)", true);
BENCHMARK_CAPTURE(GammaInverse, Gamma_bisection, "Gamma(2,1)", false);
BENCHMARK_CAPTURE(GammaInverse, RNGamma_certified, "RNGamma(2.5,1)", true);
BENCHMARK_CAPTURE(GammaInverse, RNGamma_bisection, "RNGamma(2.5,1)", false);
// A density infinite at 0: below p = 0.25 the bracket keeps halving in
// probability after it is 1e-7 of the support wide.
BENCHMARK_CAPTURE(GammaInverse, RNGammaSmallShape_certified, "RNGamma(0.1,1)", true);
BENCHMARK_CAPTURE(GammaInverse, RNGammaSmallShape_bisection, "RNGamma(0.1,1)", false);
// The slow quantiles of the peer comparison: a CDF with a long double Mills
// ratio, a mixture of a closed form and a gamma, and the incomplete beta.
BENCHMARK_CAPTURE(GammaInverse, ExGaussian_certified, "ExGaussian(0,1,10)", true);
BENCHMARK_CAPTURE(GammaInverse, ExGaussian_bisection, "ExGaussian(0,1,10)", false);
BENCHMARK_CAPTURE(GammaInverse, Mixture_certified, "Mixture(0.3,Normal(0,1),0.7,Gamma(2,1))", true);
BENCHMARK_CAPTURE(GammaInverse, Beta_certified, "Beta(2,3)", true);
BENCHMARK_CAPTURE(GammaInverse, t_certified, "t(10)", true);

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
