// The prefix table that answers Random and InverseCDF of every discrete
// family gives exactly what the plain walk over the values gives.
#include "families/discrete/walk_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "families/discrete/discrete_family.h"
#include "framework/quorv_state.h"
#include "support/library_test.h"
#include "support/probability_files.h"

namespace quorv {
namespace {

using testing::BinsFileText;
using testing::FromProbabilityFile;
using testing::ValsFileText;

constexpr int kGridPoints = 1001;
constexpr int kMaxBoundaries = 300;  // running sums whose neighbourhood is probed
constexpr int kDraws = 500;

template <class RV, class... Args>
std::function<std::unique_ptr<GenericRV>()> Made(Args... args) {
  return [=] {
    auto rv = std::make_unique<RV>();
    rv->Init(args...);
    return std::unique_ptr<GenericRV>(std::move(rv));
  };
}

std::function<std::unique_ptr<GenericRV>()> FromFile(std::string family, std::string content) {
  return [=] { return FromProbabilityFile(family, content); };
}

/// Probabilities 0.1, 0.2, ... repeated, with some zeros: a table whose sums
/// cross many thresholds and stand still in places.
std::vector<double> BumpyProbabilities(int n, double total) {
  std::vector<double> p(static_cast<size_t>(n));
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    p[static_cast<size_t>(i)] = i % 7 == 3 ? 0 : 1 + i % 10;
    sum += p[static_cast<size_t>(i)];
  }
  for (double& x : p) x *= total / sum;
  return p;
}

struct WalkCase {
  std::string label;
  std::function<std::unique_ptr<GenericRV>()> make;
};

std::vector<WalkCase> AllWalkCases() {
  std::vector<std::pair<double, double>> merged = {{3, 0.5}, {1, 0.25}, {3.0000000001, 0.25}, {-4, 0}};
  std::vector<std::pair<double, double>> shortList = {{-2, 0.1}, {0.5, 0.2}, {9, 0.3}};
  return {
      {"Constant(2.5)", Made<ConstantRV>(2.5)},
      {"Poisson(0)", Made<PoissonRV>(0.0)},
      {"Poisson(1)", Made<PoissonRV>(1.0)},
      {"Poisson(4.5)", Made<PoissonRV>(4.5)},
      {"Poisson(100)", Made<PoissonRV>(100.0)},
      {"Poisson(2000)", Made<PoissonRV>(2000.0)},
      {"Binomial(10,0.3)", Made<BinomialRV>(10, 0.3)},
      {"Binomial(1500,0.01)", Made<BinomialRV>(1500, 0.01)},
      {"Binomial(100,0.5)", Made<BinomialRV>(100, 0.5)},
      {"Binomial(2000,0.99)", Made<BinomialRV>(2000, 0.99)},
      {"Binomial(1000,0.001)", Made<BinomialRV>(1000, 0.001)},
      {"Binomial(1000,0.999)", Made<BinomialRV>(1000, 0.999)},
      {"Binomial(10,0)", Made<BinomialRV>(10, 0.0)},
      {"Binomial(10,1)", Made<BinomialRV>(10, 1.0)},
      {"Bins(0,10,5)", FromFile("Bins", BinsFileText(0, 10, {0.1, 0.2, 0.4, 0.2, 0.1}))},
      {"Bins with zeros, adding up to 0.9", FromFile("Bins", BinsFileText(-3, 5, BumpyProbabilities(40, 0.9)))},
      {"Bins adding up to 1.2", FromFile("Bins", BinsFileText(0, 1, BumpyProbabilities(30, 1.2)))},
      {"Bins of 10000", FromFile("Bins", BinsFileText(0, 1, BumpyProbabilities(10000, 1)))},
      {"Vals merged", FromFile("Vals", ValsFileText(merged))},
      {"Vals adding up to 0.6", FromFile("Vals", ValsFileText(shortList))},
  };
}

/// The probabilities to ask for: a grid over [0, 1], the ends and beyond,
/// and each running sum of the walk with the doubles just below and above.
std::vector<double> Probes(GenericRV& rv) {
  std::vector<double> probes = {-0.0, -1, 2, 1, std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::denorm_min(), 1e-300};
  for (int i = 0; i < kGridPoints; ++i) probes.push_back(static_cast<double>(i) / (kGridPoints - 1));
  int step = std::max(1, rv.NValues / kMaxBoundaries);
  long double cum = 0;
  for (int32_t i = 1; i <= rv.NValues; ++i) {
    cum += rv.PDF(rv.IthValue(i));
    if (i % step != 0) continue;
    double p = static_cast<double>(cum);
    probes.push_back(p);
    probes.push_back(std::nextafter(p, -1.0));
    probes.push_back(std::nextafter(p, 2.0));
  }
  return probes;
}

class WalkTableTest : public testing::LibraryTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(WalkTableTest, InverseCdfIsThePlainWalks) {
  std::unique_ptr<GenericRV> rv = GetParam().make();
  ASSERT_TRUE(rv && rv->Initialized);
  int differences = 0;
  for (double p : Probes(*rv)) {
    double fast = rv->InverseCDF(p);
    double walked = rv->GenericRV::InverseCDF(p);
    if (fast != walked && ++differences <= 5) ADD_FAILURE() << "p = " << p << ": " << fast << " but the walk gives " << walked;
  }
  EXPECT_EQ(differences, 0);
}

TEST_P(WalkTableTest, RandomIsThePlainWalks) {
  std::unique_ptr<GenericRV> rv = GetParam().make();
  ASSERT_TRUE(rv && rv->Initialized);
  std::vector<double> fast;
  for (int i = 0; i < kDraws; ++i) fast.push_back(rv->Random());
  ResetQuorvForTests();  // the same uniform draws again
  std::vector<double> walked;
  for (int i = 0; i < kDraws; ++i) walked.push_back(rv->GenericRV::Random());
  EXPECT_EQ(fast, walked);
}

INSTANTIATE_TEST_SUITE_P(DiscreteFamilies, WalkTableTest, ::testing::ValuesIn(AllWalkCases()),
                         [](const auto& info) {
                           std::string name;
                           for (char c : info.param.label) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

// A sum that falls (a negative probability) cannot be searched: the table
// stays unbuilt and the walk answers instead.
TEST(WalkTable, FallingSumsAreNotSearched) {
  WalkTable table;
  table.Adopt({0.5L, 0.25L, 1.0L}, 3);
  EXPECT_FALSE(table.Built());
  table.Adopt({0.5L, 0.5L, 1.0L}, 3);
  ASSERT_TRUE(table.Built());
  EXPECT_EQ(table.StopIndex(0.5), 1);
  EXPECT_EQ(table.StopIndex(0.75), 3);
  EXPECT_EQ(table.StopIndex(1.5), 3);   // the sums stay below: the last index
  EXPECT_EQ(table.StopIndex(0), 1);
  table.Adopt({0.5L, 0.75L, 1.0L}, 2);  // sums past the walk's last index are not searched
  EXPECT_EQ(table.StopIndex(0.9), 2);
}

}  // namespace
}  // namespace quorv
