// A program that never calls a start function: its first use of the library
// starts it. The file holds this one test alone, because the fixture of the
// other tests is itself a start-up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/generic_rv.h"
#include "framework/quorv_state.h"
#include "language/builder.h"

namespace quorv {
namespace {

struct Evaluated {
  double cdf = 0, quantile = 0, mean = 0;
  std::vector<double> drawn;
};

/// Builds each text's object, evaluates it and draws from it.
std::vector<Evaluated> BuildEvaluateAndDraw(const std::vector<std::string>& texts) {
  std::vector<Evaluated> results;
  for (const std::string& text : texts) {
    std::unique_ptr<GenericRV> rv = DistributionFromText(text);
    EXPECT_TRUE(rv && rv->Initialized) << text;
    if (!rv || !rv->Initialized) continue;
    Evaluated e{rv->CDF(2), rv->InverseCDF(0.975), rv->Mean(), {}};
    for (int i = 0; i < 5; ++i) e.drawn.push_back(rv->Random());
    results.push_back(e);
  }
  return results;
}

TEST(StartOnFirstUseTest, BuildsEvaluatesAndDrawsWithoutAStartCallAndWritesNothing) {
  // Gamma and LogNormal draw through the standard objects of the start-up.
  const std::vector<std::string> texts = {"Normal(0,1)", "Gamma(3,2)", "LogNormal(0,1)"};
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const std::vector<Evaluated> first = BuildEvaluateAndDraw(texts);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  ASSERT_EQ(first.size(), texts.size());
  EXPECT_NEAR(first[0].cdf, 0.9772498680518208, 1e-7);       // scipy.stats.norm.cdf(2)
  EXPECT_NEAR(first[0].quantile, 1.959963984540054, 1e-6);   // scipy.stats.norm.ppf(0.975)
  EXPECT_NEAR(first[1].cdf, 0.7618966944464556, 1e-7);       // scipy.stats.gamma.cdf(2, 3, scale=1/2)

  // The start of a first use is the default-seeds start-up: the same values
  // and the same draws.
  StartQuorvWithDefaultSeeds();
  const std::vector<Evaluated> again = BuildEvaluateAndDraw(texts);
  ASSERT_EQ(again.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(again[i].cdf, first[i].cdf) << texts[i];
    EXPECT_EQ(again[i].quantile, first[i].quantile) << texts[i];
    EXPECT_EQ(again[i].mean, first[i].mean) << texts[i];
    EXPECT_EQ(again[i].drawn, first[i].drawn) << texts[i];
  }
}

}  // namespace
}  // namespace quorv
