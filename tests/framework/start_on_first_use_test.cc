// A program that never calls a start function: its first use of the library
// starts it. The file holds only tests of a library that nothing has started
// yet, since the fixture of the other tests is itself a start-up; CTest runs
// each test in a process of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/generic_rv.h"
#include "framework/quorv_state.h"
#include "language/builder.h"
#include "platform/run_end.h"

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

TEST(StartOnFirstUseTest, AStartThatEndsTheRunLeavesTheNextUseToStartTheLibrary) {
  namespace fs = std::filesystem;
  const fs::path home = fs::current_path();
  const fs::path dir = fs::path(::testing::TempDir()) / ("first_use_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::current_path(dir);
  std::ofstream(dir / "Quorv.Rnd") << "not a generator state\n";
  ::testing::internal::CaptureStderr();
  bool ended = false;
  try {
    StartQuorv();
  } catch (const RunEnded&) {
    ended = true;
  }
  ::testing::internal::GetCapturedStderr();
  fs::current_path(home);
  fs::remove_all(dir);
  EXPECT_TRUE(ended);

  // A program that carries on after the halt can still build and draw.
  const std::vector<Evaluated> evaluated = BuildEvaluateAndDraw({"Gamma(3,2)"});
  ASSERT_EQ(evaluated.size(), 1u);
  EXPECT_NEAR(evaluated[0].cdf, 0.7618966944464556, 1e-7);  // scipy.stats.gamma.cdf(2, 3, scale=1/2)
}

}  // namespace
}  // namespace quorv
