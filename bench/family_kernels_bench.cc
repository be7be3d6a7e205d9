// The per-value kernels the driver calls on a marginal, for every family built
// so far: InverseCDF (grid evaluation, fit bins, the normal method), CDF (the
// mixture and bands generators) and Random.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "families/discrete/discrete_family.h"
#include "framework/generic_rv.h"
#include "framework/quorv_state.h"
#include "language/builder.h"

namespace {

/// One row a family: the specification the driver would be given.
const char* const kFamilies[] = {
    "Uniform(0,2)", "Exponential(1)",   "Normal(0,1)",     "Gamma(2,1)",
    "RNGamma(2.5,1)", "RNGamma(0.5,2)", "ChiSquare(4)",    "LogNormal(0,0.5)",
    "Beta(2,3)",      "F(5,10)",        "t(10)",
    "Geary(25)",      "Lilliefors(20)", "StudRng(10,4)",  "rPearson(10)",
    "Weibull(2,1.5,-1)", "ExpoNo(0.5,0.8)", "Laplace(1,2)",  "Logistic(0,-1)",
    "Cauchy(5,2)",     "Rayleigh(2)",      "ExtremeVal(1,2)", "Cosine",
    // The derived families over a closed-form basis and over one whose
    // inverse bisects.
    "LinearTrans(Normal(0,1),2,3)", "LinearTrans(Gamma(2,1),-1.5,4)",
    "InverseTrans(Uniform(1,3))", "InverseTrans(Gamma(2,1))",
    "ExpTrans(Normal(0,1))", "ExpTrans(Gamma(2,1))",
    "LnTrans(Uniform(1,3))", "LnTrans(Gamma(2,1))",
    "PowerTrans(Uniform(0,1),2)", "PowerTrans(Gamma(2,1),0.5)",
    "Truncated(Normal(0,1),-1,1)", "Truncated(Gamma(2,1),1,3)",
    "TruncatedP(Normal(0,1),0.025,0.975)", "TruncatedP(Gamma(2,1),0.1,0.9)",
    "Mixture(0.5,Uniform(0,1),0.5,Uniform(2,3))", "Mixture(0.3,Normal(0,1),0.7,Gamma(2,1))",
    "ExpSum(1,2)",     "ExpSumT(1,2,0.5)", "ExGaussian(0,1,1)", "ExGaussian(0,1,10)",
    "ExGaussRat(0,1,0.5)", "Triangular(0,2)", "TriangularG(0,0.3,1)",
    "Convolution(Normal(0,1),Exponential(1))", "ConvolutionIID(3,Uniform(0,1))",
    "Order(2,Exponential(1),Exponential(2),Exponential(3))", "OrderIID(5,9,Gamma(2,1))",
    "OrdExp(2,5,1)", "OrdBinary(3,4,Normal(0,1),3,Exponential(1))",
    "Constant(2)",    "Poisson(4)",     "Poisson(100)",    "Binomial(10,0.3)",
    "Binomial(100,0.5)",
    "ZfromP(100,0.3,0.5)", "YNdPrime(50,0.8,50,0.2,0.5)", "YNdPrime(300,0.5,300,0.5,0.5)",
    "YNdPrimeSym(20,1,0)", "APrime(150,0.8,150,0.2)", "APrime(1000,0.8,1000,0.2)", "APrimeSym(20,0.8)",
    "PGM(50,500,1,1,2)",
};

/// The text of a Bins file of n bins on [0, 1], the probabilities rising and
/// falling like a tent.
std::string TentBins(int n) {
  std::string text = "0 1 " + std::to_string(n) + "\n";
  double total = 0;
  for (int i = 0; i < n; ++i) total += 1 + (i < n / 2 ? i : n - 1 - i);
  for (int i = 0; i < n; ++i) text += std::to_string((1 + (i < n / 2 ? i : n - 1 - i)) / total) + "\n";
  return text;
}

/// The text of a Vals file of n values 0, 1, ..., n - 1 listed backwards, equally likely.
std::string EvenVals(int n) {
  std::string text = "0\n" + std::to_string(n) + "\n";
  for (int i = n - 1; i >= 0; --i) text += std::to_string(i) + " " + std::to_string(1.0 / n) + "\n";
  return text;
}

/// A family whose parameter is a probability file: its label and the file's text.
struct FileRow {
  const char* family;
  std::string content;
  std::string label;
};

const FileRow kFileFamilies[] = {
    {"Bins", TentBins(10000), "Bins(10000 bins)"},
    {"Vals", EvenVals(1000), "Vals(1000 values)"},
};

/// Probabilities spread over (0, 1) so that probes rarely repeat.
double ProbabilityAt(int64_t i) { return static_cast<double>(i % 997 + 1) / 999.0; }

std::unique_ptr<quorv::GenericRV> Build(const char* spec) {
  quorv::ResetQuorvForTests();
  return quorv::DistributionFromText(spec);
}

/// The object of a file row, read from a file that exists only meanwhile
/// (named without blanks or underscores, which the language drops).
std::unique_ptr<quorv::GenericRV> Build(const FileRow& row) {
  std::string name = "quorv-bench-" + std::to_string(getpid()) + ".txt";
  std::ofstream(name) << row.content;
  std::string spec = std::string(row.family) + "(" + name + ")";
  auto rv = Build(spec.c_str());
  std::remove(name.c_str());
  return rv;
}

template <class Row>
void InverseCdf(benchmark::State& state, const Row& spec) {
  auto rv = Build(spec);
  int64_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(rv->InverseCDF(ProbabilityAt(i++)));
}

template <class Row>
void Cdf(benchmark::State& state, const Row& spec) {
  auto rv = Build(spec);
  const double lo = rv->Min;
  const double width = rv->Max - rv->Min;
  int64_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(rv->CDF(lo + width * ProbabilityAt(i++)));
}

template <class Row>
void Random(benchmark::State& state, const Row& spec) {
  auto rv = Build(spec);
  for (auto _ : state) benchmark::DoNotOptimize(rv->Random());
}

/// Registers the three kernels for every family row.
int RegisterAll() {
  for (const char* spec : kFamilies) {
    benchmark::RegisterBenchmark((std::string("InverseCDF/") + spec).c_str(), InverseCdf<const char*>, spec);
    benchmark::RegisterBenchmark((std::string("CDF/") + spec).c_str(), Cdf<const char*>, spec);
    benchmark::RegisterBenchmark((std::string("Random/") + spec).c_str(), Random<const char*>, spec);
  }
  for (const FileRow& row : kFileFamilies) {
    benchmark::RegisterBenchmark(("InverseCDF/" + row.label).c_str(), InverseCdf<FileRow>, row);
    benchmark::RegisterBenchmark(("CDF/" + row.label).c_str(), Cdf<FileRow>, row);
    benchmark::RegisterBenchmark(("Random/" + row.label).c_str(), Random<FileRow>, row);
  }
  return 0;
}

const int kRegistered = RegisterAll();

/// Init of Binomial(N, 0.5): the exact table spans about 19 standard
/// deviations, so its cost grows with the square root of N.
void BinomialInit(benchmark::State& state) {
  quorv::ResetQuorvForTests();
  quorv::BinomialRV rv;
  const auto n = static_cast<int32_t>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(rv.Init(n, 0.5));
}
BENCHMARK(BinomialInit)->Arg(100)->Arg(1000000)->Arg(2000000000)->Unit(benchmark::kMillisecond);

}  // namespace
