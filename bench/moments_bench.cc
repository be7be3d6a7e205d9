// The cost of a mean and SD where a family computes them by its own
// integrals: the normal logit, the range of normals times the error estimate,
// and the order statistics' integrals of their CDF (over a mixed kind too).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "framework/generic_rv.h"
#include "framework/quorv_state.h"
#include "language/builder.h"

namespace {

const char* const kFamilies[] = {
    "ExpoNo(0,3)",
    "StudRng(3,2)",
    "StudRng(10,100)",
    "Mixture(0.5,Beta(0.5,0.5),Uniform(0,1))",
    "OrderIID(3,10,Uniform(0,1))",
    "OrderIID(2500,5000,Uniform(0,1))",
    "Order(1,Constant(0.5),Uniform(0,1))",
    "OrderIID(1,2,Mixture(0.5,Constant(0.5),Uniform(0,1)))",
    "PGM(50,500,1,1,2)",
};

void MeanAndSD(benchmark::State& state, const char* spec) {
  quorv::ResetQuorvForTests();
  std::unique_ptr<quorv::GenericRV> rv = quorv::DistributionFromText(spec);
  for (auto _ : state) {
    benchmark::DoNotOptimize(rv->Mean());
    benchmark::DoNotOptimize(rv->SD());
  }
}

int RegisterAll() {
  for (const char* spec : kFamilies) {
    benchmark::RegisterBenchmark((std::string("MeanAndSD/") + spec).c_str(), MeanAndSD, spec)
        ->Unit(benchmark::kMillisecond);
  }
  return 0;
}

const int kRegistered = RegisterAll();

}  // namespace
