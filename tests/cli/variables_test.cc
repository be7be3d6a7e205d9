// Files of several variables: their form and its mistakes, the exact model
// and its repair, and samples whose correlations meet the targets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "support/cli_runner.h"

namespace duxel {
namespace {

using testing::CliSandbox;
using ::testing::HasSubstr;
using ::testing::Not;

/// "VARIABLES k", the specifications, NOR, the mode lines and the targets.
std::string Variables(const std::vector<std::string>& specs, const std::string& modeLines, const std::string& targets) {
  std::string text = "* several variables\nVARIABLES " + std::to_string(specs.size()) + "\n";
  for (const std::string& spec : specs) text += spec + "\n";
  // The mode lines and targets are appended as they are, so the caller must end each of their
  // lines with a newline.
  return text + "NOR\n" + modeLines + targets;
}

/// The matrix under `title` in a report, rows of numbers (a "!" before them is skipped).
std::vector<std::vector<double>> MatrixAfter(const std::string& report, const std::string& title) {
  std::vector<std::vector<double>> rows;
  // The first occurrence counts, so a title must be specific enough to miss other matrices in the
  // report. A title that is absent gives no rows, which callers notice by the size.
  const size_t at = report.find(title);
  if (at == std::string::npos) return rows;
  // Reading starts on the line after the title, so callers may pass just the beginning or the end
  // of a title line.
  std::istringstream lines(report.substr(report.find('\n', at) + 1));
  size_t k = 0;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line[0] == '!') line.erase(0, 1);
    std::istringstream numbers(line);
    std::vector<double> row;
    // Extraction stops at the first thing that is not a number, so a line of plain text gives an
    // empty row.
    for (double v; numbers >> v;) row.push_back(v);
    // The first row may have any length and sets the width k; a later row of another length, or
    // one without numbers, ends the matrix early. The caller then gets fewer than k rows.
    if (row.empty() || (k > 0 && row.size() != k)) break;
    k = row.size();
    rows.push_back(row);
    // The matrix is square, so a first row of 3 numbers ends the reading after 3 rows, and numbers
    // printed further down are not taken in.
    if (rows.size() == k) break;
  }
  return rows;
}

TEST(VariablesTest, MistakesInTheFormNameTheirLine) {
  const std::string two = "Normal(0,1)\nGamma(2,1)\n";
  struct Case {
    const char* what;
    std::string control;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"one variable", "VARIABLES 1\nNormal(0,1)\nNOR\nCOM\n0.001\nPEARSON\n",
       "run.In, line 1: the number of variables is out of range 2..1000, found 1"},
      {"no count", "VARIABLES three\n", "run.In, line 1: expected VARIABLES and the number of variables"},
      {"a comment among the specifications", "VARIABLES 2\nNormal(0,1)\n* Y\nGamma(2,1)\n",
       "run.In, line 3: expected specification 2 of 2, found a comment line"},
      {"MIX", "VARIABLES 2\n" + two + "MIX\nCOM\n0.001\nPEARSON\n0.5\n",
       "run.In, line 4: a file of several variables takes NOR only; MIX and BAN couple a pair of variables"},
      {"BAN", "VARIABLES 2\n" + two + "BAN\n", "run.In, line 4: a file of several variables takes NOR only"},
      {"a search", "VARIABLES 2\n" + two + "NOR\nSEA\n", "run.In, line 5: a file of several variables takes GEN, COM or LIM"},
      {"an unknown measure", "VARIABLES 2\n" + two + "NOR\nCOM\n0.001\nPERSON\n0.5\n",
       "run.In, line 7: expected the correlation measure PEARSON, SPEARMAN or KENDALL, found \"PERSON\""},
      {"too few rows", Variables({"Normal(0,1)", "Normal(0,1)", "Normal(0,1)"}, "COM\n0.001\nPEARSON\n", "0.5\n"),
       "run.In: expected row 3 of the target correlations, found the end of the file"},
      {"a value outside -1..1", Variables({"Normal(0,1)", "Normal(0,1)", "Normal(0,1)"}, "COM\n0.001\nPEARSON\n", "0.5\n0.2 1.5\n"),
       "run.In, line 11: the target of variables 2 and 3 is outside -1..1, found 1.5"},
      {"a mis-shaped triangle", Variables({"Normal(0,1)", "Normal(0,1)", "Normal(0,1)"}, "COM\n0.001\nPEARSON\n", "0.5\n0.2\n"),
       "run.In, line 11: row 3 of the target correlations holds 1 values, expected 2"},
      {"a first row of neither shape", Variables({"Normal(0,1)", "Normal(0,1)", "Normal(0,1)"}, "COM\n0.001\nPEARSON\n", "0.5 0.1\n"),
       "run.In, line 10: row 2 of the target correlations holds 2 values, expected 1 (the lower triangle) or 3 (the whole matrix)"},
      {"a matrix that is not symmetric", Variables({"Normal(0,1)", "Normal(0,1)"}, "COM\n0.001\nPEARSON\n", "1 0.5\n0.4 1\n"),
       "run.In, line 10: the target matrix is not symmetric: row 2 holds 0.4 for variable 1, row 1 holds 0.5 for variable 2"},
      {"rows to spare", Variables({"Normal(0,1)", "Normal(0,1)"}, "COM\n0.001\nPEARSON\n", "0.5\n0.1\n"),
       "run.In, line 10: more rows than the target correlations of 2 variables take"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CliSandbox box;
    box.Write("run.In", c.control);
    const testing::CliResult result = box.Run({"!run"});
    EXPECT_NE(result.exitCode, 0);
    // A substring match, so some cases give only the beginning of their message.
    EXPECT_THAT(result.err, HasSubstr(c.message));
    EXPECT_FALSE(box.Exists("run.Dat"));
  }
}

// Solves one target, 0.45, for the same two marginals by SEA and by a file of two variables, and
// compares the controllers. Numbers of four decimals differ by 0 or by at least 0.0001, so the
// tolerance of 6e-5 asks for the same printed digits.
TEST(VariablesTest, ThePairsControllerIsTheTwoVariableSearchsAtApproxStepsZero) {
  CliSandbox box;
  box.Write("sea.In", "Gamma(2,1)\nPoisson(3)\nNOR\nSEA\n0.45 0 0.0001\n");
  ASSERT_EQ(box.Run({"!sea"}).exitCode, 0);
  const std::string search = box.Read("sea.Dux");
  // 13 is the length of "ComputedRho =", so the stream starts at the number after it.
  std::istringstream found(search.substr(search.find("ComputedRho =") + 13));
  double controller = 0;
  found >> controller;
  box.Write("com.In", Variables({"Gamma(2,1)", "Poisson(3)"}, "COM\n0.0001\nPEARSON\n", "0.45\n"));
  const testing::CliResult result = box.Run({"!com"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const auto controllers = MatrixAfter(box.Read("com.Dux"), "Controllers found (NormalRho):");
  ASSERT_EQ(controllers.size(), 2u);
  // Both to the four decimals the reports give.
  EXPECT_NEAR(controllers[1][0], controller, 6e-5);
}

TEST(VariablesTest, ATargetOutsideItsPairsRangeIsNamedWithTheRange) {
  CliSandbox box;
  // Uniform and exponential marginals reach at most sqrt(3)/2 = 0.8660.
  box.Write("run.In", Variables({"Uniform(0,1)", "Exponential(1)"}, "COM\n0.001\nPEARSON\n", "0.9\n"));
  const testing::CliResult result = box.Run({"!run"});
  EXPECT_NE(result.exitCode, 0);
  // Variables are counted from 1. The range is symmetric about 0 because the uniform marginal is:
  // mirroring it turns the largest correlation into the smallest.
  EXPECT_THAT(result.err, HasSubstr("The target 0.9 of variables 1 and 2 (Uniform(0,1) and Exponential(1)) is not "
                                    "attainable: their correlation lies in -0.8660..0.8660."));
}

// The determinant shows that the targets fit no correlation matrix: 1 + 2*0.9*0.7*0.3 - 0.81 -
// 0.49 - 0.09 = -0.012. The same targets run twice, first without a limit on the repair and then
// with one.
TEST(VariablesTest, ATargetThatIsNotPositiveDefiniteIsRepairedToTheNearestCorrelationMatrix) {
  // Three normals: the controllers are the targets, 0.9, 0.7 and 0.3, whose
  // matrix has a negative eigenvalue. numpy's alternating projections with
  // Dykstra's correction (Y = A; dS = 0; R = Y - dS; w, V = numpy.linalg.eigh(R);
  // X = (V * numpy.maximum(w, 0)) @ V.T; dS = X - R; Y = X with unit diagonal)
  // give 0.894575291994027, 0.696620766588876, 0.3025436001268435.
  const std::string control = Variables({"Normal(0,1)", "Normal(0,1)", "Normal(0,1)"}, "COM\n0.001\nPEARSON\n", "0.9\n0.7 0.3\n");
  CliSandbox box;
  box.Write("run.In", control);
  const testing::CliResult result = box.Run({"!run"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::string report = box.Read("run.Dux");
  // This title picks the repaired matrix, the one that must match the numpy values.
  const auto used = MatrixAfter(report, "their nearest correlation matrix is used (NormalRho):");
  ASSERT_EQ(used.size(), 3u);
  // Four printed decimals are off by at most 5e-5, which the tolerance just covers.
  EXPECT_NEAR(used[1][0], 0.894575291994027, 6e-5);
  EXPECT_NEAR(used[2][0], 0.696620766588876, 6e-5);
  EXPECT_NEAR(used[2][1], 0.3025436001268435, 6e-5);
  // The first target moves most: 0.9 - 0.8946 = 0.0054, against 0.0034 and 0.0025 for the other
  // two.
  EXPECT_THAT(report, HasSubstr("Largest |model - target| = 0.0054"));
  // A largest repair below what is needed halts the run instead.
  box.Write("strict.In", Variables({"Normal(0,1)", "Normal(0,1)", "Normal(0,1)"}, "COM\n0.001\nPEARSON 0.001\n", "0.9\n0.7 0.3\n"));
  const testing::CliResult strict = box.Run({"!strict"});
  EXPECT_NE(strict.exitCode, 0);
  EXPECT_THAT(strict.err, HasSubstr("moves a target by 0.0054, more than the largest repair of 0.001"));
}

/// The largest distance of a sample's matrix from the model's in normal-theory standard errors (1 - r^2)/sqrt(n).
double LargestStandardErrors(const std::string& report, int n) {
  const auto model = MatrixAfter(report, "Model correlations (");
  const auto sample = MatrixAfter(report, "! Sample correlations (");
  // EXPECT rather than ASSERT, since the fatal form can only be used in a function that returns
  // void.
  EXPECT_EQ(model.size(), sample.size());
  // Without this check a missing matrix would leave the result at 0 and pass as a perfect fit.
  EXPECT_FALSE(model.empty());
  double most = 0;
  // Bounded by both sizes, because a failed size check above does not stop the function.
  for (size_t i = 0; i < model.size() && i < sample.size(); ++i) {
    // Only below the diagonal: on it r is 1 and the standard error 0, which would divide 0 by 0.
    for (size_t j = 0; j < i; ++j) {
      // For r = 0.5 and n = 200000 this is 0.75 / 447.2 = 0.00168, so three standard errors allow
      // about 0.005.
      const double se = (1 - model[i][j] * model[i][j]) / std::sqrt(n);
      most = std::max(most, std::fabs(sample[i][j] - model[i][j]) / se);
    }
  }
  return most;
}

// Generates a sample per case and holds its largest deviation, over all pairs, below three
// standard errors. The 10 x 10 case has 45 pairs, and the worst of them decides.
TEST(VariablesTest, SamplesMeetTheirModelWithinThreeStandardErrors) {
  struct Case {
    const char* what;
    std::vector<std::string> specs;
    std::string measure;
    // The lower triangle without its diagonal: row i holds i - 1 values, starting with row 2.
    std::string targets;
    int rows;
  };
  const std::vector<Case> cases = {
      {"3 x 3 Pearson, a discrete one among them", {"Gamma(4,1)", "Poisson(10)", "Uniform(0,1)"}, "PEARSON",
       "0.5\n0.3 -0.2\n", 200000},
      {"10 x 10 Pearson",
       {"Normal(0,1)", "Uniform(0,1)", "Gamma(4,1)", "Beta(2,3)", "Poisson(10)", "LogNormal(0,0.25)", "Normal(5,2)",
        "Uniform(-1,1)", "Binomial(20,0.4)", "Triangular(0,1)"},
       "PEARSON",
       "0.3\n0.2 0.1\n0.1 0.2 0.3\n0 0.1 0.2 0.3\n0.2 0.1 0 -0.1 0.2\n0.1 0 0.2 0.1 0.3 0.2\n"
       "0 0.1 0.1 0.2 0 0.1 0.2\n0.2 0.2 0 0.1 0.1 0 0.3 0.1\n0.1 0 0.1 0 0.2 0.1 0 0.2 0.1\n",
       100000},
      {"Spearman", {"Gamma(2,1)", "Exponential(1)", "Beta(2,5)"}, "SPEARMAN", "0.6\n-0.3 0.2\n", 100000},
      {"Kendall", {"Gamma(2,1)", "Exponential(1)", "Beta(2,5)"}, "KENDALL", "0.5\n0.3 -0.25\n", 50000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CliSandbox box;
    // The row count written here is also the n of the standard error below, so the two must stay
    // the same number.
    box.Write("run.In", Variables(c.specs, "GEN\n0.0001 " + std::to_string(c.rows) + "\n" + c.measure + "\n", c.targets));
    const testing::CliResult result = box.Run({"!run"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string report = box.Read("run.Dux");
    EXPECT_LT(LargestStandardErrors(report, c.rows), 3) << report;
    // Every row holds one value of each variable.
    const std::string data = box.Read("run.Dat");
    std::istringstream first(data.substr(0, data.find('\n')));
    size_t values = 0;
    for (double v; first >> v;) ++values;
    EXPECT_EQ(values, c.specs.size());
  }
}

// Two pairs contain the Cauchy marginal, 1 and 3 as well as 2 and 3; the message is expected to
// name the first.
TEST(VariablesTest, APearsonTargetOfAMarginalWithoutAVarianceIsRefused) {
  CliSandbox box;
  box.Write("run.In", Variables({"Normal(0,1)", "Gamma(2,1)", "Cauchy(0,1)"}, "COM\n0.001\nPEARSON\n", "0.5\n0.3 0.2\n"));
  const testing::CliResult result = box.Run({"!run"});
  EXPECT_NE(result.exitCode, 0);
  EXPECT_THAT(result.err, HasSubstr("Cauchy(0,1) has infinite variance, so its Pearson correlation is undefined."));
  EXPECT_THAT(result.err, HasSubstr("(Normal(0,1) and Cauchy(0,1), variables 1 and 3)"));
  // Its ranks have a correlation all the same.
  box.Write("ranks.In", Variables({"Normal(0,1)", "Gamma(2,1)", "Cauchy(0,1)"}, "COM\n0.001\nSPEARMAN\n", "0.5\n0.3 0.2\n"));
  EXPECT_EQ(box.Run({"!ranks"}).exitCode, 0);
}

// One marginal with atoms is enough for the refusal, although the gamma beside it is continuous.
// Poisson marginals are accepted under PEARSON in the tests above.
TEST(VariablesTest, RankTargetsRefuseAMarginalWithAtoms) {
  CliSandbox box;
  box.Write("run.In", Variables({"Gamma(2,1)", "Poisson(3)"}, "COM\n0.001\nSPEARMAN\n", "0.5\n"));
  const testing::CliResult result = box.Run({"!run"});
  EXPECT_NE(result.exitCode, 0);
  EXPECT_THAT(result.err, HasSubstr("The Spearman target of variables 1 and 2 needs continuous marginals: Poisson(3) "
                                    "has atoms, whose ties change the measure."));
}

// LIM takes neither a measure nor targets here, so the file ends with the mode line. Three
// variables give three pairs.
TEST(VariablesTest, LimitsGiveEachPairsRange) {
  CliSandbox box;
  box.Write("run.In", "VARIABLES 3\nUniform(0,1)\nExponential(1)\nNormal(0,1)\nNOR\nLIM\n");
  const testing::CliResult result = box.Run({"!run"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // sqrt(3)/2 for uniform and exponential, sqrt(3/pi) for uniform and normal,
  // and for exponential and normal E[(E - 1) Z] with E = -ln(1 - Phi(Z)):
  // scipy.integrate.quad(lambda z: -scipy.stats.norm.logsf(z) * z * scipy.stats.norm.pdf(z), -38, 38) = 0.903197.
  const std::string report = box.Read("run.Dux");
  // Each of the three pairs has a uniform or a normal marginal, which is symmetric, so each
  // minimum is the maximum with its sign changed.
  EXPECT_THAT(report, HasSubstr("V1 V2 -0.8660  0.8660\n"));
  EXPECT_THAT(report, HasSubstr("V1 V3 -0.9772  0.9772\n"));
  EXPECT_THAT(report, HasSubstr("V2 V3 -0.9032  0.9032\n"));
  EXPECT_FALSE(box.Exists("run.Dat"));
}

}  // namespace
}  // namespace duxel
