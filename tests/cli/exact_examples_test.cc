// The examples at ApproxSteps 0 run as shipped and report the exact values.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/cli_runner.h"

namespace duxel {
namespace {

using testing::CliSandbox;
using testing::LinesOf;

TEST(ExactExamplesTest, ComAndSgeAtZeroReportTheExactCorrelation) {
  // COM: scipy.integrate.quad of gX(z) h(z) phi(z), gX the Gamma(2,1) map cut at
  // its 0.99999999 quantile, h(z) = quad of gY(-0.8 z + 0.6 w) phi(w), gY the
  // Exponential(1) map cut likewise: -0.6012746, written as 7:4.
  CliSandbox box;
  box.CopyFromSource("examples/com_exact.In", "com_exact.In");
  ASSERT_EQ(box.Run({"com_exact"}).exitCode, 0);
  EXPECT_EQ(box.Read("com_exact.Dux"), "Normal method: NormalRho, ResultRho, ApproxSteps = -0.8000-0.6013 0\n");

  // SGE: the search ends within its Tolerance of -0.6 on the exact function.
  box.CopyFromSource("examples/sge_exact.In", "sge_exact.In");
  const testing::CliResult result = box.Run({"sge_exact"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::vector<std::string> lines = LinesOf(box.Read("sge_exact.Dux"));
  const auto found = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.rfind("Search result: RhoController, ComputedRho = ", 0) == 0;
  });
  ASSERT_NE(found, lines.end());
  EXPECT_TRUE(found->ends_with("-0.6000")) << *found;
}

}  // namespace
}  // namespace duxel
