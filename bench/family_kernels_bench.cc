// The per-value kernels the driver calls on a marginal, for every family built
// so far: InverseCDF (grid evaluation, fit bins, the normal method), CDF (the
// mixture and bands generators) and Random.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include "framework/generic_rv.h"
#include "framework/quorv_state.h"
#include "language/builder.h"

namespace {

/// One row a family: the specification the driver would be given.
const char* const kFamilies[] = {
    "Uniform(0,2)", "Exponential(1)",   "Normal(0,1)",     "Gamma(2,1)",
    "RNGamma(2.5,1)", "RNGamma(0.5,2)", "ChiSquare(4)",    "LogNormal(0,0.5)",
    "Beta(2,3)",      "F(5,10)",        "t(10)",
    "Weibull(2,1.5,-1)", "ExpoNo(0.5,0.8)", "Laplace(1,2)",  "Logistic(0,-1)",
    "Cauchy(5,2)",     "Rayleigh(2)",      "ExtremeVal(1,2)", "Cosine",
    "Convolution(Normal(0,1),Exponential(1))", "ConvolutionIID(3,Uniform(0,1))",
    "Order(2,Exponential(1),Exponential(2),Exponential(3))", "OrderIID(5,9,Gamma(2,1))",
    "OrdExp(2,5,1)", "OrdBinary(3,4,Normal(0,1),3,Exponential(1))",
};

/// Probabilities spread over (0, 1) so that probes rarely repeat.
double ProbabilityAt(int64_t i) { return static_cast<double>(i % 997 + 1) / 999.0; }

std::unique_ptr<quorv::GenericRV> Build(const char* spec) {
  quorv::ResetQuorvForTests();
  return quorv::DistributionFromText(spec);
}

void InverseCdf(benchmark::State& state, const char* spec) {
  auto rv = Build(spec);
  int64_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(rv->InverseCDF(ProbabilityAt(i++)));
}

void Cdf(benchmark::State& state, const char* spec) {
  auto rv = Build(spec);
  const double lo = rv->Min;
  const double width = rv->Max - rv->Min;
  int64_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(rv->CDF(lo + width * ProbabilityAt(i++)));
}

void Random(benchmark::State& state, const char* spec) {
  auto rv = Build(spec);
  for (auto _ : state) benchmark::DoNotOptimize(rv->Random());
}

/// Registers the three kernels for every family row.
int RegisterAll() {
  for (const char* spec : kFamilies) {
    benchmark::RegisterBenchmark((std::string("InverseCDF/") + spec).c_str(), InverseCdf, spec);
    benchmark::RegisterBenchmark((std::string("CDF/") + spec).c_str(), Cdf, spec);
    benchmark::RegisterBenchmark((std::string("Random/") + spec).c_str(), Random, spec);
  }
  return 0;
}

const int kRegistered = RegisterAll();

}  // namespace
