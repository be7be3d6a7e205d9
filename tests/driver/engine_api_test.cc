/*
 * Exercises the engine's function interface in process, where results and failures come back as
 * values: a Status with an exit code, a Halt text and separate Messages. The correlation and
 * controller tests compare with closed forms or feed a found controller back into PairCorrelation.
 * The sampling tests run the command-line program on an equivalent control file in a sandbox, seed
 * the library with the same stream and compare the numbers. That comparison needs the seeding to
 * come directly before the sampling call, since any draw in between would shift the sequence.
 */
#include "driver/engine_api.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/library_test.h"

namespace duxel {
namespace {

using quorv::testing::LibraryTest;

class EngineApiTest : public LibraryTest {};

/// What a call wrote to the console, which must be nothing.
template <typename Call>
std::string ConsoleTextOf(Call call) {
  std::ostringstream out, err;
  std::streambuf* savedOut = std::cout.rdbuf(out.rdbuf());
  std::streambuf* savedErr = std::cerr.rdbuf(err.rdbuf());
  call();
  // The original buffers go back before out and err are destroyed; otherwise the global streams
  // would keep pointing at dead buffers.
  std::cout.rdbuf(savedOut);
  std::cerr.rdbuf(savedErr);
  return out.str() + err.str();
}

TEST_F(EngineApiTest, LimitsAndCorrelationOfKnownPairs) {
  // Two Exponential(1): the comonotone coupling gives 1, the antithetic one
  // 1 - pi^2/6 (the closed form of E[log U log(1 - U)] - 1).
  const LimitsResult limits = PairLimits({"Exponential(1)", "Exponential(1)"});
  ASSERT_TRUE(limits.Status.Ok()) << limits.Status.Halt;
  EXPECT_NEAR(limits.Maximum, 1, 1e-6);
  // About -0.645, so two exponentials cannot come near -1. The "not attainable" case below relies
  // on this with its target of -0.9.
  EXPECT_NEAR(limits.Minimum, 1 - M_PI * M_PI / 6, 1e-6);
  // Two normals under NOR: the correlation is the controller.
  const CorrelationResult r = PairCorrelation({"Normal(0,1)", "Normal(5,2)"}, 0.35);
  ASSERT_TRUE(r.Status.Ok()) << r.Status.Halt;
  // Shifting and scaling a normal leaves its correlation unchanged, so the 5 and 2 of the second
  // marginal do not matter.
  EXPECT_NEAR(r.Correlation, 0.35, 1e-9);
}

TEST_F(EngineApiTest, FoundControllerGivesTheTarget) {
  const PairModel model{"Gamma(2,1)", "Poisson(3)"};
  const ControllerResult found = FindController(model, 0.4, 1e-5);
  ASSERT_TRUE(found.Status.Ok()) << found.Status.Halt;
  EXPECT_NEAR(found.Correlation, 0.4, 1e-5);
  // Evaluating the found controller afresh shows that the pair (Controller, Correlation) belongs
  // together, not just that the reported correlation is near the target.
  EXPECT_NEAR(PairCorrelation(model, found.Controller).Correlation, 0.4, 1e-5);
}

TEST_F(EngineApiTest, RunEndingProblemsComeBackWithTheCliText) {
  struct Case {
    const char* label;
    PairModel model;
    double target;
    int exitCode;
    const char* text;
  };
  // Exit code 4 marks valid input whose correlation cannot be had, 1 marks input that is refused.
  // The texts are matched as substrings because details such as the attainable range follow them.
  const Case cases[] = {
      {"not attainable", {"Exponential(1)", "Exponential(1)"}, -0.9, 4, "Desired correlation not attainable.\nAttainable range:"},
      {"infinite variance", {"Cauchy(0,1)", "Normal(0,1)"}, 0.5, 4, "infinite variance, so its Pearson correlation is undefined."},
      {"unknown family", {"Gamma(2,1)", "Nosuch(1)"}, 0.5, 1, "Cannot build the Y distribution from: Nosuch(1)"},
      {"target out of range", {"Gamma(2,1)", "Gamma(3,1)"}, 1.5, 1, "DesiredCorrelation = 1.5 is outside -1..1."},
  };
  for (const Case& c : cases) {
    // Declared outside the lambda so that the result outlives the console capture and can be
    // checked after it.
    ControllerResult result;
    EXPECT_EQ(ConsoleTextOf([&] { result = FindController(c.model, c.target, 1e-4); }), "") << c.label;
    EXPECT_EQ(result.Status.ExitCode, c.exitCode) << c.label;
    EXPECT_NE(result.Status.Halt.find(c.text), std::string::npos) << c.label << ": " << result.Status.Halt;
  }
  // The warning of a refused family stays apart from the halt it leads to.
  const CorrelationResult refused = PairCorrelation({"Gamma(-2,1)", "Normal(0,1)"}, 0.5);
  EXPECT_EQ(refused.Status.ExitCode, 1);
  EXPECT_NE(refused.Status.Messages.find("Warning from UQuorv1:"), std::string::npos) << refused.Status.Messages;
  EXPECT_EQ(refused.Status.Halt.find("Warning"), std::string::npos) << refused.Status.Halt;
}

TEST_F(EngineApiTest, StoppedSearchNamesItsClosestEvaluation) {
  // The 50-step grid gives a correlation a hair off 0 at NormalRho 0, so with
  // tolerance 0 the next step would evaluate the same controller again.
  const PairModel model{"Exponential(2)", "Uniform(0,2)", BivariateStructure::NOR, 50};
  const ControllerResult stopped = FindController(model, 0, 0);
  ASSERT_EQ(stopped.Status.ExitCode, 5) << stopped.Status.Halt;
  EXPECT_NE(stopped.Status.Halt.find("Search stopped after"), std::string::npos);
  EXPECT_NE(stopped.Status.Halt.find("closest: RhoController = 0 -> Correlation"), std::string::npos);
  EXPECT_EQ(stopped.Controller, 0);
  // Exact equality holds because the same controller on the same grid repeats the same arithmetic.
  EXPECT_EQ(PairCorrelation(model, stopped.Controller).Correlation, stopped.Correlation);
}

TEST_F(EngineApiTest, SampledPairsEqualTheCliDataForTheSameSeed) {
  testing::CliSandbox sandbox;
  // The last line carries the controller 0.6 and the sample size 7, the same values SamplePairs
  // gets below.
  sandbox.Write("pairs.In", "Gamma(2,1)\nPoisson(3)\nMIX\nGEN\n0.6 7\n");
  const testing::CliResult run = sandbox.Run({"--seed", "11", "--csv", "pairs"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  quorv::StartQuorvWithSeeds(quorv::SeedsOfStream(11, 0).Seed1, quorv::SeedsOfStream(11, 0).Seed2);
  std::vector<double> pairs;
  const EngineStatus status = SamplePairs({"Gamma(2,1)", "Poisson(3)", BivariateStructure::MIX}, 0.6, 7, pairs);
  ASSERT_TRUE(status.Ok()) << status.Halt;
  std::vector<double> fromFile;
  std::istringstream file(sandbox.Read("pairs.Dat"));
  std::string line;
  // Drops the heading line, which holds no numbers to parse.
  std::getline(file, line);
  while (std::getline(file, line)) {
    fromFile.push_back(std::stod(line.substr(0, line.find(','))));
    fromFile.push_back(std::stod(line.substr(line.find(',') + 1)));
  }
  // Both vectors are flat, x1, y1, x2, y2 and so on, 14 values here. They can be compared exactly
  // because CSV output reads back to the same double.
  EXPECT_EQ(pairs, fromFile);
}

TEST_F(EngineApiTest, SampledRowsEqualTheCliDataForTheSameSeed) {
  testing::CliSandbox sandbox;
  // The correlations form the lower triangle without its diagonal: 0.5 for variables 2 and 1, then
  // 0.3 and 0.2 for variable 3 with 1 and 2.
  sandbox.Write("rows.In", "VARIABLES 3\nGamma(2,1)\nPoisson(3)\nNormal(0,1)\nNOR\nGEN\n0.0001 5 3 12\nPEARSON\n0.5\n0.3 0.2\n");
  const testing::CliResult run = sandbox.Run({"--seed", "5", "rows"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  quorv::StartQuorvWithSeeds(quorv::SeedsOfStream(5, 0).Seed1, quorv::SeedsOfStream(5, 0).Seed2);
  MatrixModel model;
  model.Specs = {"Gamma(2,1)", "Poisson(3)", "Normal(0,1)"};
  model.Target = quorv::SquareMatrix::Identity(3);
  // Both halves are filled, since an asymmetric target is refused.
  model.Target(0, 1) = model.Target(1, 0) = 0.5;
  model.Target(0, 2) = model.Target(2, 0) = 0.3;
  model.Target(1, 2) = model.Target(2, 1) = 0.2;
  std::vector<double> rows;
  const EngineStatus status = SampleMatrix(model, 5, rows);
  ASSERT_TRUE(status.Ok()) << status.Halt;
  std::istringstream file(sandbox.Read("rows.Dat"));
  std::vector<double> fromFile;
  for (double x; file >> x;) fromFile.push_back(x);
  ASSERT_EQ(rows.size(), fromFile.size());
  // The file holds 12 decimals.
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_NEAR(rows[i], fromFile[i], 5e-13) << i;
}

TEST_F(EngineApiTest, MatrixFaultsAreRefusedWithTheirReason) {
  struct Case {
    const char* label;
    size_t size;
    double r01, r10;
    const char* text;
  };
  // Each case breaks one rule only: the 1.5 entries are symmetric, and the 3 x 3 target is
  // symmetric and in range but meets two marginals.
  const Case cases[] = {
      {"not symmetric", 2, 0.5, 0.4, "the target matrix is not symmetric"},
      {"out of range", 2, 1.5, 1.5, "is outside -1..1, found 1.5"},
      {"wrong size", 3, 0.5, 0.5, "The target matrix is 3 x 3, expected 2 x 2"},
  };
  for (const Case& c : cases) {
    MatrixModel model;
    model.Specs = {"Gamma(2,1)", "Normal(0,1)"};
    model.Target = quorv::SquareMatrix::Identity(c.size);
    model.Target(0, 1) = c.r01;
    model.Target(1, 0) = c.r10;
    std::vector<double> rows;
    const EngineStatus status = SampleMatrix(model, 3, rows);
    EXPECT_EQ(status.ExitCode, 1) << c.label;
    EXPECT_NE(status.Halt.find(c.text), std::string::npos) << c.label << ": " << status.Halt;
  }
  // Targets no controllers can give together: the CLI's repair limit.
  MatrixModel infeasible;
  infeasible.Specs = {"Normal(0,1)", "Normal(0,1)", "Normal(0,1)"};
  // The entries of a correlation matrix sum to at least 0, so three correlations average at least
  // -0.5. From -0.9, some target must therefore move by 0.4 or more, well beyond the MaxRepair of
  // 0.1.
  infeasible.Target = quorv::SquareMatrix(3, -0.9);
  for (size_t i = 0; i < 3; ++i) infeasible.Target(i, i) = 1;
  infeasible.MaxRepair = 0.1;
  std::vector<double> rows;
  const EngineStatus status = SampleMatrix(infeasible, 3, rows);
  EXPECT_EQ(status.ExitCode, 4);
  EXPECT_NE(status.Halt.find("The nearest correlation matrix of the controllers moves a target by"), std::string::npos)
      << status.Halt;
}

}  // namespace
}  // namespace duxel
