#include "support/threaded_evaluation.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/random_source.h"

namespace quorv::testing {
namespace {

constexpr int kProbabilities = 24;  // more than the calls a bracket takes before its inverse gets a guide
constexpr int kPoints = 24;
constexpr int kDraws = 64;
constexpr uint32_t kSeed = 20270102;

/// One evaluation of the list: its name and the call.
struct Query {
  std::string name;
  std::function<double(GenericRV&)> evaluate;
};

std::vector<Query> QueriesFor(GenericRV& reference) {
  std::vector<Query> queries;
  auto add = [&](std::string name, std::function<double(GenericRV&)> evaluate) {
    queries.push_back({std::move(name), std::move(evaluate)});
  };
  for (int i = 1; i <= kProbabilities; ++i) {
    double p = i / (kProbabilities + 1.0);
    add("InverseCDF(" + std::to_string(p) + ")", [p](GenericRV& rv) { return rv.InverseCDF(p); });
  }
  // Points spread over the support, found on the reference so that both
  // objects are asked at the same doubles.
  for (int i = 0; i <= kPoints; ++i) {
    double x = reference.Min + (reference.Max - reference.Min) * i / kPoints;
    if (reference.Continuous == kDiscrete) x = reference.NearestLegal(x);
    add("CDF(" + std::to_string(x) + ")", [x](GenericRV& rv) { return rv.CDF(x); });
    add("PDF(" + std::to_string(x) + ")", [x](GenericRV& rv) { return static_cast<double>(rv.PDF(x)); });
  }
  // Not Skewness or Kurtosis: they return 0 after a warning of the moments
  // they are formed from, and an integral warns only when it is computed,
  // not when a cache answers, so their value depends on what came before
  // even on one thread.
  add("Mean", [](GenericRV& rv) { return rv.Mean(); });
  add("Variance", [](GenericRV& rv) { return rv.Variance(); });
  add("RawMoment(3)", [](GenericRV& rv) { return rv.RawMoment(3); });
  add("CenMoment(4)", [](GenericRV& rv) { return rv.CenMoment(4); });
  add("Median", [](GenericRV& rv) { return rv.Median(); });
  return queries;
}

/// The list's values in list order, evaluated from position `start` on,
/// then the draws from stream `stream`.
std::vector<double> Evaluate(GenericRV& rv, const std::vector<Query>& queries, size_t start, uint32_t stream) {
  std::vector<double> values(queries.size() + kDraws);
  for (size_t k = 0; k < queries.size(); ++k) {
    size_t i = (start + k) % queries.size();
    values[i] = queries[i].evaluate(rv);
  }
  StreamSeeds seeds = SeedsOfStream(kSeed, stream);
  RandomSource source;
  source.SetSeeds(seeds.Seed1, seeds.Seed2);
  for (size_t d = 0; d < kDraws; ++d) values[queries.size() + d] = rv.Random(source);
  return values;
}

bool SameDouble(double a, double b) {
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b) || (std::isnan(a) && std::isnan(b));
}

}  // namespace

::testing::AssertionResult ThreadsMatchSingleThreaded(GenericRV& reference, GenericRV& shared, int threads) {
  const std::vector<Query> queries = QueriesFor(reference);
  std::vector<std::vector<double>> expected;
  for (int t = 0; t < threads; ++t) expected.push_back(Evaluate(reference, queries, 0, static_cast<uint32_t>(t)));

  std::vector<std::vector<double>> got(static_cast<size_t>(threads));
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      size_t start = static_cast<size_t>(t) * queries.size() / static_cast<size_t>(threads);
      got[static_cast<size_t>(t)] = Evaluate(shared, queries, start, static_cast<uint32_t>(t));
    });
  }
  for (std::thread& worker : workers) worker.join();

  std::ostringstream differences;
  for (size_t t = 0; t < got.size(); ++t) {
    for (size_t i = 0; i < got[t].size(); ++i) {
      if (SameDouble(got[t][i], expected[t][i])) continue;
      std::string name = i < queries.size() ? queries[i].name : "Random draw " + std::to_string(i - queries.size());
      differences << "\n  thread " << t << ", " << name << ": " << got[t][i] << " instead of " << expected[t][i];
    }
  }
  if (differences.str().empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << reference.Name << " differs between threads:" << differences.str();
}

}  // namespace quorv::testing
