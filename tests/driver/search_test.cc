#include "driver/search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "driver/bivariate_methods.h"
#include "driver/method_fixture.h"
#include "support/library_test.h"

namespace duxel {
namespace {

using quorv::testing::ExitCodeOf;
using testing::Exponential;
using testing::MakeState;
using testing::Normal;
using testing::Uniform;

class SearchTest : public quorv::testing::LibraryTest {};

/// The search's console text and exit code (-1 when it returned).
struct SearchRun {
  std::string console;
  int exitCode;
};

SearchRun RunSearch(DriverState& state, std::ostream& report) {
  ::testing::internal::CaptureStdout();
  const int code = ExitCodeOf([&] { SearchController(state, report); });
  return {::testing::internal::GetCapturedStdout(), code};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

DriverState SearchState(BivariateStructure structure, double desired, double tolerance, int32_t steps) {
  DriverState state = MakeState(Exponential(1), Uniform(0, 2), structure, steps);
  state.Settings.DesiredCorrelation = desired;
  state.Settings.Tolerance = tolerance;
  return state;
}

TEST_F(SearchTest, TwoNormalsUnderNorTakeTheDesiredValueWithoutEvaluating) {
  for (double d : {0.6, -0.25}) {
    DriverState state = MakeState(Normal(0, 1), Normal(5, 2), BivariateStructure::NOR, 100);
    state.Settings.DesiredCorrelation = d;
    std::ostringstream report;
    SearchRun run = RunSearch(state, report);
    EXPECT_EQ(run.exitCode, -1);
    EXPECT_EQ(run.console, d > 0 ? "Desired parameter value is  6.00000000000000E-0001\n"
                                 : "Desired parameter value is -2.50000000000000E-0001\n");
    EXPECT_EQ(report.str(), "");
    EXPECT_EQ(state.Settings.RhoController, d);
  }
}

TEST_F(SearchTest, FindsAControllerWithinTolerance) {
  struct Case {
    BivariateStructure structure;
    double desired;
  };
  const Case cases[] = {{BivariateStructure::NOR, 0.5},  {BivariateStructure::NOR, -0.7},
                        {BivariateStructure::BAN, 0.6},  {BivariateStructure::MIX, -0.3},
                        {BivariateStructure::NOR, 0.0}};
  for (const Case& c : cases) {
    DriverState state = SearchState(c.structure, c.desired, 1e-4, 40);
    std::ostringstream report;
    SearchRun run = RunSearch(state, report);
    ASSERT_EQ(run.exitCode, -1) << run.console;
    // An independent evaluation at the controller found must agree.
    std::ostringstream check;
    EXPECT_NEAR(EvaluateStructure(state, check), c.desired, 1e-4) << "D " << c.desired;
    std::vector<std::string> lines = Lines(report.str());
    EXPECT_EQ(lines.back().rfind("Search result: RhoController, ComputedRho = ", 0), 0u) << report.str();
    EXPECT_EQ(Lines(run.console)[1].rfind("RhoController = ", 0), 0u) << run.console;
  }
}

TEST_F(SearchTest, ZeroDesiredStopsAtTheFirstStep) {
  DriverState state = SearchState(BivariateStructure::NOR, 0, 1e-6, 40);
  std::ostringstream report;
  SearchRun run = RunSearch(state, report);
  EXPECT_EQ(run.exitCode, -1);
  EXPECT_EQ(Lines(run.console), (std::vector<std::string>{"Searching:", "RhoController = 0 -> Correlation  0.0000"}));
  EXPECT_EQ(state.Settings.RhoController, 0);
}

TEST_F(SearchTest, MixtureAtHalfTheMaximumTakesOneStep) {
  DriverState state = MakeState(Uniform(0, 1), Uniform(0, 1), BivariateStructure::MIX, 100);
  state.Settings.DesiredCorrelation = 0.5;
  state.Settings.Tolerance = 1e-3;
  std::ostringstream report;
  SearchRun run = RunSearch(state, report);
  EXPECT_EQ(run.exitCode, -1);
  EXPECT_EQ(report.str(),
            "Maximum correlation, ApproxSteps =  1.0000 100\n"
            "Maximum correlation, ApproxSteps =  1.0000 100\n"
            "Mixture method: MatchProb, ResultRho, ApproxSteps =  0.5000 0.5000 100\n"
            "Search result: RhoController, ComputedRho =    0.50000  0.5000\n");
  EXPECT_EQ(run.console, "Searching:\nRhoController = 0.5 -> Correlation  0.5000\n");
}

TEST_F(SearchTest, UnattainableCorrelationEndsWithExitCodeOne) {
  // Exponential(1) with Uniform(0,2) reaches only about +-0.866.
  for (double d : {0.95, -0.9}) {
    DriverState state = SearchState(BivariateStructure::NOR, d, 1e-4, 100);
    std::ostringstream report;
    SearchRun run = RunSearch(state, report);
    EXPECT_EQ(run.exitCode, 1);
    std::vector<std::string> lines = Lines(report.str());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind(d > 0 ? "Maximum correlation" : "Minimum correlation", 0), 0u);
    EXPECT_EQ(lines[1], "Desired correlation not attainable.");
    EXPECT_EQ(run.console, "");
  }
}

TEST_F(SearchTest, UnreachableToleranceStopsAfterTheStepBound) {
  DriverState state = SearchState(BivariateStructure::NOR, 0.3, 0, 8);
  std::ostringstream report;
  SearchRun run = RunSearch(state, report);
  EXPECT_EQ(run.exitCode, 1);
  std::vector<std::string> console = Lines(run.console);
  ASSERT_EQ(console.size(), 1u + kMaxSearchSteps + 1u);
  EXPECT_EQ(console.back().rfind("Search stopped after 200 steps; closest: RhoController = ", 0), 0u) << console.back();
  EXPECT_EQ(report.str().find("Search result"), std::string::npos);
}

TEST_F(SearchTest, NegativeDesiredUnderBandsEvaluatesMirroredBandsOnly) {
  DriverState state = MakeState(Uniform(0, 1), Uniform(0, 1), BivariateStructure::BAN, 30);
  state.Settings.DesiredCorrelation = -0.8;
  state.Settings.Tolerance = 1e-4;
  std::ostringstream report;
  SearchRun run = RunSearch(state, report);
  ASSERT_EQ(run.exitCode, -1) << run.console;
  int evaluations = 0;
  const std::string prefix = "Bands method: NBands, ResultRho, ApproxSteps = ";
  for (const std::string& line : Lines(report.str())) {
    if (line.rfind(prefix, 0) != 0) continue;
    ++evaluations;
    EXPECT_LT(std::stod(line.substr(prefix.size(), 7)), 0) << line;
  }
  EXPECT_GT(evaluations, 0);
  // n bands give -(1 - 1/n^2) and a fraction mixes the covariances of 2 and 3
  // bands: w*3/4 + (1 - w)*8/9 = 0.8 at w = 0.64, so NBands = -2.36 on a
  // continuum; the 30-step grid moves it by under 0.01.
  EXPECT_NEAR(state.Settings.RhoController, -2.36, 0.01);
}

TEST_F(SearchTest, BandsNearTheExtremeGoBeyondTheCachedCounts) {
  // Bands correlations of two uniforms approach 1 only as the band count grows.
  DriverState state = MakeState(Uniform(0, 1), Uniform(0, 1), BivariateStructure::BAN, 400);
  state.Settings.DesiredCorrelation = 0.99995;
  state.Settings.Tolerance = 2e-5;
  std::ostringstream report;
  SearchRun run = RunSearch(state, report);
  ASSERT_EQ(run.exitCode, -1) << run.console;
  EXPECT_GT(state.Settings.RhoController, 100);
}

}  // namespace
}  // namespace duxel
