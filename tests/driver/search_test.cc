#include "driver/search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "driver/bivariate_methods.h"
#include "driver/method_fixture.h"
#include "support/library_test.h"
#include "platform/exit_codes.h"

namespace duxel {
namespace {

using quorv::testing::ExitCodeOf;
using testing::Exponential;
using testing::MakeState;
using testing::Normal;
using testing::Uniform;

class SearchTest : public quorv::testing::LibraryTest {};

/// The search's console text, standard error and exit code (-1 when it returned).
struct SearchRun {
  std::string console;
  std::string err;
  int exitCode;
};

// The search changes the caller's state, so the controller it found is read from there afterwards.
// ExitCodeOf comes back even when the search halts, which lets the stdout capture be closed on
// both paths; GoogleTest allows only one such capture at a time.
SearchRun RunSearch(DriverState& state, std::ostream& report, int maxSteps = kMaxSearchSteps) {
  SearchRun run;
  ::testing::internal::CaptureStdout();
  run.exitCode = ExitCodeOf([&] { SearchController(state, report, maxSteps); }, &run.err);
  run.console = ::testing::internal::GetCapturedStdout();
  return run;
}

// A final newline adds no empty line, and empty text gives no lines at all, so line counts can be
// compared directly.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The marginals are deliberately not both normal: under NOR two normals would take the desired
// value directly and no search would run.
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
    // Exact equality is meant: the value is taken over as it is, not approximated.
    EXPECT_EQ(state.Settings.RhoController, d);
  }
}

TEST_F(SearchTest, FindsAControllerWithinTolerance) {
  // ApproxSteps 0 searches the exact function, with a Tolerance no grid meets.
  struct Case {
    BivariateStructure structure;
    double desired;
    int32_t steps = 40;
    double tolerance = 1e-4;
  };
  const Case cases[] = {{BivariateStructure::NOR, 0.5},       {BivariateStructure::NOR, -0.7},
                        {BivariateStructure::BAN, 0.6},       {BivariateStructure::MIX, -0.3},
                        {BivariateStructure::NOR, 0.0},       {BivariateStructure::NOR, 0.5, 0, 1e-7},
                        {BivariateStructure::NOR, -0.85, 0, 1e-7}, {BivariateStructure::BAN, 0.6, 0, 1e-7},
                        {BivariateStructure::MIX, -0.3, 0, 1e-7}};
  for (const Case& c : cases) {
    DriverState state = SearchState(c.structure, c.desired, c.tolerance, c.steps);
    std::ostringstream report;
    SearchRun run = RunSearch(state, report);
    ASSERT_EQ(run.exitCode, -1) << run.console;
    // An independent evaluation at the controller found must agree.
    std::ostringstream check;
    EXPECT_NEAR(EvaluateStructure(state, check), c.desired, c.tolerance) << "D " << c.desired;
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

// Two equal uniforms can reach correlation 1, and a mixture gives MatchProb times that. A target
// of 0.5 is therefore met by the first controller, 0.5. The whole report is compared, including
// the maximum line that appears twice.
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

TEST_F(SearchTest, UnattainableCorrelationEndsWithItsExitCodeAndTheRange) {
  // The grid limits at 100 steps (numpy: corrcoef of the marginals' scipy
  // ppf at p = (k - 0.5)/100, and at 1 - p for the minimum): Exponential(1)
  // with Uniform(0,2) reaches +-0.877776; two Exponential(1) reach -0.664660
  // and 1 (the range line gives the side not asked too).
  // At ApproxSteps 0 the range is the exact one, +-sqrt(3)/2 for the first pair.
  struct Case {
    bool uniformY;
    double desired;
    const char* range;
    int32_t steps = 100;
  };
  const Case cases[] = {
      {true, 0.95, "Attainable range: Minimum, Maximum, ApproxSteps = -0.8778 0.8778 100"},
      {true, 0.9, "Attainable range: Minimum, Maximum, ApproxSteps = -0.8660 0.8660 0", 0},
      {true, -0.9, "Attainable range: Minimum, Maximum, ApproxSteps = -0.8778 0.8778 100"},
      {false, -0.7, "Attainable range: Minimum, Maximum, ApproxSteps = -0.6647 1.0000 100"},
  };
  for (const Case& c : cases) {
    DriverState state = c.uniformY ? SearchState(BivariateStructure::NOR, c.desired, 1e-4, c.steps)
                                   : MakeState(Exponential(1), Exponential(1), BivariateStructure::NOR, c.steps);
    state.Settings.DesiredCorrelation = c.desired;
    state.Settings.Tolerance = 1e-4;
    std::ostringstream report;
    SearchRun run = RunSearch(state, report);
    EXPECT_EQ(run.exitCode, quorv::kExitCorrelation);
    std::vector<std::string> lines = Lines(report.str());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind(c.desired > 0 ? "Maximum correlation" : "Minimum correlation", 0), 0u);
    EXPECT_EQ(lines[1], "Desired correlation not attainable.");
    EXPECT_EQ(lines[2], c.range);
    EXPECT_EQ(run.console, "");
    EXPECT_EQ(run.err, "Desired correlation not attainable.\n" + std::string(c.range) + "\n");
  }
}

TEST_F(SearchTest, AStoppedSearchNamesItsClosestEvaluation) {
  struct Case {
    const char* what;
    double rate;  // of the exponential marginal, against Uniform(0,2)
    double desired;
    int32_t approxSteps;
    int maxSteps;
    int evaluations;  // expected
  };
  const Case cases[] = {
      // The grid gives a correlation a hair off 0 at NormalRho 0, so the next
      // step lands on the same controller: the search stops at once.
      {"a controller that would repeat", 2, 0, 50, kMaxSearchSteps, 1},
      // Three evaluations whose printed correlations differ, so the closest shows.
      {"the step bound", 1, 0.3, 6, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DriverState state = MakeState(Exponential(c.rate), Uniform(0, 2), BivariateStructure::NOR, c.approxSteps);
    state.Settings.DesiredCorrelation = c.desired;
    state.Settings.Tolerance = 0;
    std::ostringstream report;
    SearchRun run = RunSearch(state, report, c.maxSteps);
    EXPECT_EQ(run.exitCode, quorv::kExitSearchStopped);
    const std::vector<std::string> trace = Lines(run.console);
    ASSERT_EQ(trace.size(), 1u + static_cast<size_t>(c.evaluations)) << run.console;
    // The closest of the evaluations shown, in the words of its trace line.
    std::string closest;
    double closestGap = 2;
    for (size_t i = 1; i < trace.size(); ++i) {
      const double gap = std::fabs(std::stod(trace[i].substr(trace[i].rfind(' '))) - c.desired);
      if (gap < closestGap) {
        closestGap = gap;
        closest = trace[i];
      }
    }
    const std::string stop = "Search stopped after " + std::to_string(c.evaluations) + " steps; closest: " + closest;
    EXPECT_EQ(run.err, stop + "\n");
    EXPECT_EQ(Lines(report.str()).back(), stop);
    EXPECT_EQ(report.str().find("Search result"), std::string::npos);
  }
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
    // NBands is read from the seven characters after the prefix; stod skips any leading blanks.
    EXPECT_LT(std::stod(line.substr(prefix.size(), 7)), 0) << line;
  }
  // Without this the loop would pass even if no report line matched the prefix.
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
  // On a continuum 1 - 1/n^2 = 0.99995 gives n of about 141. Even the loosest value allowed,
  // 0.99993, needs about 120 bands, so a result of 100 or less cannot be right.
  EXPECT_GT(state.Settings.RhoController, 100);
}

}  // namespace
}  // namespace duxel
