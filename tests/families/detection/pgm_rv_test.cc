// PGM: one grain is the grain time itself, the cuts of the responding-grain
// counts, what it refuses, and a repeated Init that replaces its components.
#include "families/detection/pgm_rv.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/quorv_state.h"
#include "language/builder.h"
#include "support/library_test.h"
#include "support/parameter_protocol.h"

namespace quorv {
namespace {

using testing::CapturedStderr;

class PGMTest : public testing::LibraryTest {};

// ExpSumT(1,2,1.5): F(x) = integral over t in [0, min(x,1.5)] of the
// truncated exponential density e^-t / (1 - e^-1.5) times 1 - e^(-2(x - t)),
// by scipy.integrate.quad; the mean is the truncated exponential's
// (quad of t e^-t / (1 - e^-1.5) over [0, 1.5]) plus 1/2.
struct PointCase {
  double x;
  double cdf;
};
const PointCase kGrainTime[] = {{0.3, 0.08646904704580279}, {1, 0.5143415027800174}, {2.5, 0.9698026165776814}};

TEST_F(PGMTest, OneGrainIsTheGrainTime) {
  PGMRV pgm;
  ASSERT_TRUE(pgm.Init(1, 1, 1, 2, 1.5));
  EXPECT_EQ(pgm.NComponents, 1);
  EXPECT_NEAR(pgm.CapturedMass, 0.7768698398515702, 1e-15);  // 1 - e^-1.5
  EXPECT_EQ(pgm.Name, "PGM(1,1,1,2,1.5) -> Pr(Resp)=0.7769");
  for (const PointCase& c : kGrainTime) EXPECT_NEAR(pgm.CDF(c.x), c.cdf, 1e-12) << c.x;
  // The moment integral stops at the 1 - 1e-8 quantile and converges to 1e-7.
  EXPECT_NEAR(pgm.Mean(), 1.0691746248166976, 1e-5);
  EXPECT_NEAR(pgm.CDF(pgm.InverseCDF(0.25)), 0.25, 1e-6);
}

TEST_F(PGMTest, ComponentsCoverTheLikelyGrainCounts) {
  PGMRV pgm;
  ASSERT_TRUE(pgm.Init(50, 500, 1, 1, 2));
  // Binomial(500, 1 - e^-2): mean 432.3, SD 7.6; each cut leaves under 1e-4.
  EXPECT_GT(pgm.KLo, 400);
  EXPECT_LT(pgm.KHi, 465);
  EXPECT_EQ(pgm.NComponents, pgm.KHi - pgm.KLo + 1);
  EXPECT_GT(pgm.CapturedMass, 0.9998);
  // binom.cdf(459, 500, 1 - exp(-2)) - binom.cdf(401, 500, 1 - exp(-2)) =
  // 0.99986 over the cuts 402..459 (scipy); the normal approximation gave 0.9998.
  EXPECT_EQ(pgm.KLo, 402);
  EXPECT_EQ(pgm.KHi, 459);
  EXPECT_NEAR(pgm.CapturedMass, 0.9998575801804884, 1e-13);
  EXPECT_EQ(pgm.Name, "PGM(50,500,1,1,2) -> Pr(Resp)=0.9999");
  EXPECT_TRUE(pgm.Min > 0 && pgm.Min < pgm.Max);
}

/// Grain counts that hold little probability, the counts that stand in and
/// whether the cuts cross on the way.
struct SmallResponseCase {
  int16_t crit;
  int16_t nGrains;
  double rate1;
  int16_t kLo;
  int16_t kHi;
  bool crossed;
};

// With Crit = NGrains each cut stops at the one count: it stands however
// small its probability, and nothing crosses. Below NGrains the counts from
// Crit up can hold less than 1e-4 together (3 p^2 (1 - p) + p^3 with p =
// 1 - e^-0.001, 3.0e-6); then the cuts cross, and all of them stand in.
const SmallResponseCase kSmallResponseCases[] = {
    {1, 1, 0.00001, 1, 1, false},
    {3, 3, 0.01, 3, 3, false},
    {2, 3, 0.001, 2, 3, true},
};

TEST_F(PGMTest, CutsStopAtTheFarEndAndCrossOnlyPastEachOther) {
  for (const SmallResponseCase& c : kSmallResponseCases) {
    PGMRV pgm;
    std::string errors = CapturedStderr([&] { EXPECT_TRUE(pgm.Init(c.crit, c.nGrains, c.rate1, 1, 1)); });
    EXPECT_EQ(errors.find("Tried to initialize PGM with too small probability of response.") != std::string::npos,
              c.crossed)
        << pgm.Name << "\n" << errors;
    EXPECT_EQ(pgm.KLo, c.kLo) << pgm.Name;
    EXPECT_EQ(pgm.KHi, c.kHi) << pgm.Name;
    EXPECT_TRUE(pgm.Initialized) << pgm.Name;
  }
}

struct RefusalCase {
  const char* spec;
  const char* message;
};

TEST_F(PGMTest, RefusesWhatTheMixtureOrItsComponentsCannotTake) {
  const RefusalCase cases[] = {
      {"PGM(0,10,1,1,2)", "Tried to initialize PGM with illegal parms."},
      {"PGM(11,10,1,1,2)", "Tried to initialize PGM with illegal parms."},
      {"PGM(2,10,0,1,2)", "Tried to initialize PGM with illegal parms."},
      {"PGM(2,10,1,-1,2)", "Tried to initialize PGM with illegal parms."},
      {"PGM(2,10,1,1,0)", "Tried to initialize PGM with illegal parms."},
      // The cuts cross, and the fallback to 1..2000 needs 2000 components.
      {"PGM(1,2000,0.000000001,1,1)", "Binomial basis of PGM requires too many distributions in mixture."},
      // About 28000 grains respond: more than an order statistic takes.
      {"PGM(1,32767,1,1,2)", "more responding grains than an order statistic takes"},
      // No probability at all on the counts from Crit up.
      {"PGM(3,3,1e-300,1,1)", "too small probability of response"},
  };
  for (const RefusalCase& c : cases) {
    ResetQuorvForTests();
    std::unique_ptr<GenericRV> rv;
    std::string errors = CapturedStderr([&] { rv = DistributionFromText(c.spec); });
    ASSERT_NE(rv, nullptr) << c.spec;
    EXPECT_FALSE(rv->Initialized) << c.spec;
    EXPECT_NE(errors.find(c.message), std::string::npos) << c.spec << "\n" << errors;
  }
}

TEST_F(PGMTest, RepeatedInitReplacesTheComponents) {
  PGMRV pgm;
  ASSERT_TRUE(pgm.Init(50, 500, 1, 1, 2));
  ASSERT_TRUE(pgm.Init(1, 1, 1, 2, 1.5));
  EXPECT_EQ(pgm.NComponents, 1);
  EXPECT_NEAR(pgm.CDF(1), 0.5143415027800174, 1e-12);
  // A refused one keeps them.
  CapturedStderr([&] { EXPECT_FALSE(pgm.Init(0, 1, 1, 2, 1.5)); });
  EXPECT_TRUE(pgm.Initialized);
  EXPECT_EQ(pgm.NComponents, 1);
  EXPECT_NEAR(pgm.CDF(1), 0.5143415027800174, 1e-12);
}

// The quantile comes from the library's certified search on the mixture's
// CDF, which must land on the plain bisection's point.
TEST_F(PGMTest, QuantileIsThePlainBisections) {
  PGMRV pgm;
  ASSERT_TRUE(pgm.Init(50, 500, 1, 1, 2));
  for (int i = 0; i <= 40; ++i) {
    double p = i / 40.0;
    EXPECT_EQ(pgm.InverseCDF(p), pgm.BisectionInverse(FunctionCode::CDF, p, pgm.Min, pgm.Max)) << p;
  }
}

TEST_F(PGMTest, ParametersTravelThroughTheList) {
  PGMRV pgm;
  ASSERT_TRUE(pgm.Init(2, 10, 1, 1, 2));
  ParameterList list;
  pgm.ReportParameters(list);
  ASSERT_EQ(list.ValueCursor, 5);
  list.ValueCursor = 0;
  list.FlagCursor = 0;
  list.Values[4] = 1.5;
  pgm.SetParameters(list);
  EXPECT_EQ(pgm.Name.rfind("PGM(2,10,1,1,1.5) -> Pr(Resp)=", 0), 0u) << pgm.Name;
}


// A refused set keeps the object as it was; PGM's set does not clear LastWarning first.
TEST_F(PGMTest, ARefusedSetKeepsTheObjectAndLeavesLastWarning) {
  const testing::ParameterProtocolCase kCases[] = {
      {"PGM(2,5,1,1,1)", {2, 5, -1, 1, 1}, false},
      {"PGM(2,5,1,1,1)", {2, 40000, 1, 1, 1}, false},
  };
  for (const auto& c : kCases) testing::ExpectParameterProtocol(c);
}

}  // namespace
}  // namespace quorv
