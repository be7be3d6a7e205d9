// The exponential sums, the ex-Gaussians and the triangles as marginals of
// whole runs: every mode ends normally, without a warning, and writes no
// infinity or NaN.
#include <gtest/gtest.h>

#include <string>

#include "support/cli_runner.h"

namespace duxel {
namespace {

using testing::CliSandbox;

struct RunCase {
  const char* what;
  std::string control;
  bool writesData;
};

// Sigma·Rate = 10 puts much of ExGaussian(0,1,10) where the tail form is
// needed; the normal method reaches p = 0 and 1 for each marginal.
const RunCase kRuns[] = {
    {"GEN NOR", "ExGaussian(0,1,10)\nTriangularG(0,0.3,1)\nNOR\nGEN\n0.5 2000\n", true},
    {"GEN MIX", "ExpSumT(1,2,0.5)\nTriangular(-1,1)\nMIX\nGEN\n0.5 2000\n", true},
    {"GEN BAN", "ExGaussRat(0,1,0.5)\nExpSum(1,2)\nBAN\nGEN\n5 2000\n", true},
    {"COM", "ExpSum(1,1)\nExGaussian(1,0,2)\nNOR\nCOM\n0.5 20\n", false},
    {"LIM", "TriangularG(0,0,1)\nExGaussRat(3,2,0)\nNOR\nLIM\n20\n", false},
    {"SEA", "ExGaussian(0,1,10)\nExpSumT(2,1,1000000)\nMIX\nSEA\n0.3 20 0.01\n", false},
    {"SGE", "Triangular(0,2)\nExGaussian(0,1,10)\nNOR\nSGE\n0.3 20 0.01 2000\n", true},
};

bool HasNonFinite(const std::string& text) {
  for (const char* word : {"nan", "NaN", "inf", "Inf"}) {
    if (text.find(word) != std::string::npos) return true;
  }
  return false;
}

TEST(SumAndTriangleFamiliesTest, EveryModeRunsCleanly) {
  for (const RunCase& c : kRuns) {
    SCOPED_TRACE(c.what);
    CliSandbox box;
    box.Write("run.In", c.control);
    const testing::CliResult result = box.Run({"run"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err.find("Warning"), std::string::npos) << result.err;
    EXPECT_FALSE(HasNonFinite(box.Read("run.Dux"))) << box.Read("run.Dux");
    EXPECT_EQ(box.Exists("run.Dat"), c.writesData);
    if (c.writesData) {
      EXPECT_FALSE(HasNonFinite(box.Read("run.Dat")));
    }
  }
}

}  // namespace
}  // namespace duxel
