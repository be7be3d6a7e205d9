// The exact evaluation over marginals users pick, across the structures: the
// pairs that must evaluate within their bound, and those that must halt saying
// why. The values themselves are checked against references in
// exact_correlation_test.cc; here each pair must reach kExactCorrelationTolerance
// (or halt with a reason a user can act on).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "driver/bivariate_methods.h"
#include "driver/exact_correlation.h"
#include "driver/method_fixture.h"
#include "language/builder.h"
#include "platform/exit_codes.h"
#include "support/library_test.h"

namespace duxel {
namespace {

using quorv::testing::ExitCodeOf;
using testing::MakeState;

class ExactSweepTest : public quorv::testing::LibraryTest {};

enum class Mode { NorHalf, NorHigh, Limit, MixHalf, BandsFour };

struct SweepCase {
  const char* x;
  const char* y;
  Mode mode;
};

BivariateStructure StructureOf(Mode m) {
  if (m == Mode::MixHalf) return BivariateStructure::MIX;
  if (m == Mode::BandsFour) return BivariateStructure::BAN;
  return BivariateStructure::NOR;
}

/// COM at 0 (NOR at 0.5 or 0.95, MIX at 0.5, BAN at 4) or LIM's maximum.
double RunAtZero(DriverState& state, Mode m) {
  std::ostringstream report;
  const double controllers[] = {0.5, 0.95, 0, 0.5, 4};
  state.Settings.RhoController = controllers[static_cast<int>(m)];
  if (m == Mode::Limit) return CorrelationLimit(state, true, report);
  return EvaluateStructure(state, report);
}

// Grown and heavy-tailed maps (LogNormal's e^z is not cut at the top, where
// Phi(z) runs out of doubles), quantiles found numerically, atoms, mixed and
// derived marginals.
const SweepCase kEvaluating[] = {
    {"LogNormal(0,1)", "Normal(0,1)", Mode::NorHalf},
    {"LogNormal(0,1)", "Normal(0,1)", Mode::Limit},
    {"LogNormal(0,1.5)", "Exponential(1)", Mode::NorHigh},
    {"LogNormal(0,1.5)", "LogNormal(0,1)", Mode::Limit},
    {"LogNormal(0,1.5)", "Poisson(3)", Mode::BandsFour},
    {"LogNormal(0,1)", "Uniform(0,1)", Mode::MixHalf},
    {"Weibull(1,0.5,0)", "LogNormal(0,1)", Mode::NorHigh},
    {"ExGaussian(0,1,0.5)", "LogNormal(0,1)", Mode::Limit},
    {"Gamma(2,1)", "Normal(0,1)", Mode::NorHigh},
    {"Beta(0.5,0.5)", "Exponential(1)", Mode::BandsFour},
    {"Binomial(10,0.3)", "LogNormal(0,1)", Mode::NorHigh},
    {"Poisson(3)", "Normal(0,1)", Mode::MixHalf},
    {"Mixture(0.3,Normal(0,1),Gamma(2,1))", "Poisson(3)", Mode::NorHalf},
    {"Truncated(Normal(0,1),-1,2)", "Uniform(0,1)", Mode::Limit},
    {"ExpTrans(Normal(0,0.5))", "Normal(0,1)", Mode::NorHigh},
    {"InverseTrans(Uniform(1,2))", "LogNormal(0,1)", Mode::BandsFour},
    {"Laplace(0,1)", "Logistic(0,1)", Mode::NorHigh},
    {"Order(2,Exponential(1),Uniform(0,1),Normal(0,1))", "Exponential(1)", Mode::MixHalf},
};

TEST_F(ExactSweepTest, CommonMarginalsEvaluateWithinTheirBound) {
  for (const SweepCase& c : kEvaluating) {
    SCOPED_TRACE(std::string(c.x) + " | " + c.y + " mode " + std::to_string(static_cast<int>(c.mode)));
    DriverState state = MakeState(quorv::DistributionFromText(c.x), quorv::DistributionFromText(c.y), StructureOf(c.mode), 0);
    std::string err;
    EXPECT_EQ(ExitCodeOf([&] { RunAtZero(state, c.mode); }, &err), -1) << err;
  }
}

struct HaltCase {
  SweepCase pair;
  const char* message;
};

// Maps of many fine steps (the detection families' statistics) move the
// correlation by more than 1e-6.
const HaltCase kHalting[] = {
    {{"YNdPrime(50,0.8,50,0.2,0.5)", "Normal(0,1)", Mode::NorHigh},
     "mostly because the quantile of the X distribution YNdPrime(50,0.8,50,0.2,0.5) is rough on a fine scale"},
    {{"Uniform(0,1)", "APrime(20,0.8,20,0.2)", Mode::NorHalf},
     "mostly because the quantile of the Y distribution APrime(20,0.8,20,0.2)"},
};

TEST_F(ExactSweepTest, PairsBeyondTheBoundHaltSayingWhy) {
  for (const HaltCase& c : kHalting) {
    SCOPED_TRACE(std::string(c.pair.x) + " | " + c.pair.y);
    DriverState state = MakeState(quorv::DistributionFromText(c.pair.x), quorv::DistributionFromText(c.pair.y),
                                  StructureOf(c.pair.mode), 0);
    std::string err;
    EXPECT_EQ(ExitCodeOf([&] { RunAtZero(state, c.pair.mode); }, &err), quorv::kExitNumerical);
    EXPECT_NE(err.find("The exact correlation cannot be evaluated"), std::string::npos) << err;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
}

}  // namespace
}  // namespace duxel
