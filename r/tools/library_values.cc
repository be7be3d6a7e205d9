// Writes the library's own values that the package's tests compare with, in
// 17 significant digits: with no argument, at five probabilities each
// specification's quantile and its density and CDF there, with its mean and
// SD (tests/testthat/fixtures/library_values.csv); with "draws", the first
// draws of a few specifications from two streams of one seed
// (tests/testthat/fixtures/library_draws.csv). Built in the repository
// against the libraries of a CMake build, for example:
//   g++ -std=c++20 -O2 -Isrc r/tools/library_values.cc build/test/libquorv_language.a \
//     build/test/libquorv_families.a build/test/libquorv_framework.a build/test/libquorv_numeric.a \
//     build/test/libquorv_platform.a -o library_values
#include <cstdio>
#include <memory>
#include <string>

#include "framework/generic_rv.h"
#include "framework/quorv_state.h"
#include "framework/random_source.h"
#include "language/builder.h"

namespace {

int WriteDraws() {
  const char* specs[] = {"Normal(0,1)", "Gamma(2,1)", "Poisson(3)", "Beta(0.5,0.5)"};
  constexpr uint32_t kSeed = 42;
  std::printf("spec,seed,stream,draw\n");
  for (uint32_t stream : {0u, 3u}) {
    const quorv::StreamSeeds seeds = quorv::SeedsOfStream(kSeed, stream);
    quorv::StartQuorvWithSeeds(seeds.Seed1, seeds.Seed2);
    for (const char* spec : specs) {
      std::unique_ptr<quorv::GenericRV> rv = quorv::DistributionFromText(spec);
      if (!rv || !rv->Initialized) return 1;
      for (int i = 0; i < 5; ++i) std::printf("\"%s\",%u,%u,%.17g\n", spec, kSeed, stream, rv->Random());
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "draws") return WriteDraws();
  const char* specs[] = {
      "Normal(100,15)", "Gamma(2,1)",  "RNGamma(0.5,2)",   "Beta(2,3)",      "LogNormal(0,1)",
      "t(5)",           "F(5,10)",     "Weibull(2,1.5,0)", "Logistic(0,2)",  "ExGaussian(0,1,2)",
      "Poisson(3)",     "Binomial(10,0.3)", "ExpSum(1,3)", "Mixture(0.3,Normal(0,1),0.7,Gamma(3,1))",
      "LinearTrans(Beta(2,5),10,-3)",
  };
  const double levels[] = {0.001, 0.1, 0.5, 0.9, 0.999};
  quorv::StartQuorvWithDefaultSeeds();
  std::printf("spec,p,quantile,density,cdf,mean,sd\n");
  for (const char* spec : specs) {
    std::unique_ptr<quorv::GenericRV> rv = quorv::DistributionFromText(spec);
    if (!rv || !rv->Initialized) return 1;
    const double mean = rv->Mean(), sd = rv->SD();
    for (double p : levels) {
      const double x = rv->InverseCDF(p);
      std::printf("\"%s\",%.17g,%.17g,%.17g,%.17g,%.17g,%.17g\n", spec, p, x, static_cast<double>(rv->PDF(x)),
                  rv->CDF(x), mean, sd);
    }
  }
  return 0;
}
