#include "framework/active_random_source.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/quorv_state.h"
#include "support/family_test_support.h"
#include "support/library_test.h"

namespace quorv::testing {
namespace {

constexpr int kDraws = 50;

using ActiveRandomSourceTest = LibraryTest;

// Each family that takes uniforms itself, a derived object that takes them
// through its bases and the standard objects, and one that draws by the
// inverse of its CDF.
const char* const kSpecs[] = {
    "Uniform(-1,3)",      "Exponential(2)",      "Normal(5,2)",       "ExpSum(1,3)",
    "Gamma(3,2)",         "Beta(2,3)",           "Poisson(4.5)",      "Mixture(0.3,Normal(0,1),0.7,ExpSum(1,2))",
    "OrderIID(2,5,Normal(0,1))", "Truncated(Normal(0,1),-1,1)", "ExGaussian(0,1,2)",
};

// A caller's source seeded as the process default yields the process
// default's draws, and the default itself is left where it was.
TEST_F(ActiveRandomSourceTest, OwnSourceGivesTheDefaultsDrawsAndLeavesTheDefaultAlone) {
  for (const char* spec : kSpecs) {
    std::unique_ptr<GenericRV> rv = Built(spec);
    ResetQuorvForTests();
    std::vector<double> fromDefault;
    for (int i = 0; i < kDraws; ++i) fromDefault.push_back(rv->Random());

    ResetQuorvForTests();
    RandomSource own;  // default seeds, as the process default after reset
    std::vector<double> fromOwn;
    for (int i = 0; i < kDraws; ++i) fromOwn.push_back(rv->Random(own));
    EXPECT_EQ(fromOwn, fromDefault) << spec;

    RandomSource untouched;
    EXPECT_EQ(Quorv().Random.NextWord32(), untouched.NextWord32()) << spec << " drew from the process default";
  }
}

// Sources seeded apart give their own sequences, whichever is drawn first.
TEST_F(ActiveRandomSourceTest, InterleavedSourcesKeepTheirOwnSequences) {
  std::unique_ptr<GenericRV> rv = Built("Mixture(0.5,Normal(0,1),0.5,Gamma(2,1))");
  auto sequence = [&](uint32_t stream) {
    StreamSeeds seeds = SeedsOfStream(7, stream);
    RandomSource source;
    source.SetSeeds(seeds.Seed1, seeds.Seed2);
    std::vector<double> draws;
    for (int i = 0; i < kDraws; ++i) draws.push_back(rv->Random(source));
    return draws;
  };
  std::vector<double> first = sequence(1);
  std::vector<double> second = sequence(2);

  StreamSeeds seeds1 = SeedsOfStream(7, 1);
  StreamSeeds seeds2 = SeedsOfStream(7, 2);
  RandomSource one;
  RandomSource two;
  one.SetSeeds(seeds1.Seed1, seeds1.Seed2);
  two.SetSeeds(seeds2.Seed1, seeds2.Seed2);
  for (size_t i = 0; i < static_cast<size_t>(kDraws); ++i) {
    EXPECT_EQ(rv->Random(two), second[i]);
    EXPECT_EQ(rv->Random(one), first[i]);
  }
  EXPECT_NE(first, second);
}

// The scope restores the source before it, so a draw with a source inside
// another's leaves the outer one active; outside all scopes the default is.
TEST_F(ActiveRandomSourceTest, ScopesNestAndRestore) {
  EXPECT_EQ(&ActiveRandomSource(), &Quorv().Random);
  RandomSource outer;
  RandomSource inner;
  {
    ActiveSourceScope outerScope(outer);
    EXPECT_EQ(&ActiveRandomSource(), &outer);
    {
      ActiveSourceScope innerScope(inner);
      EXPECT_EQ(&ActiveRandomSource(), &inner);
    }
    EXPECT_EQ(&ActiveRandomSource(), &outer);
  }
  EXPECT_EQ(&ActiveRandomSource(), &Quorv().Random);
}

}  // namespace
}  // namespace quorv::testing
