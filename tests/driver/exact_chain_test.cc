// The whole chain at ApproxSteps 0: the controller the search finds on the
// exact function generates pairs whose r estimates the desired correlation.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/generation.h"
#include "driver/method_fixture.h"
#include "driver/search.h"
#include "language/builder.h"
#include "support/library_test.h"

namespace duxel {
namespace {

class ExactChainTest : public quorv::testing::LibraryTest {};

TEST_F(ExactChainTest, GeneratedPairsAtTheFoundControllerHaveTheDesiredCorrelation) {
  // The MIX case with a discrete X joins this table once its generator spreads
  // an atom across its CDF step.
  struct Case {
    const char* x;
    const char* y;
    BivariateStructure structure;
    double desired;
  };
  const Case cases[] = {
      {"Gamma(2,1)", "Exponential(1)", BivariateStructure::NOR, -0.6},
      {"Exponential(1)", "Uniform(0,1)", BivariateStructure::BAN, 0.8},
  };
  // 10^6 pairs in 20 batches from the default seeds; the batches' spread gives
  // the standard error of their mean r (about 0.0006 here).
  constexpr int kBatches = 20;
  constexpr int32_t kBatchSize = 50000;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.x) + " | " + c.y);
    DriverState state = testing::MakeState(quorv::DistributionFromText(c.x), quorv::DistributionFromText(c.y),
                                           c.structure, 0);
    state.Settings.DesiredCorrelation = c.desired;
    state.Settings.Tolerance = 1e-6;
    std::ostringstream report;
    ::testing::internal::CaptureStdout();
    SearchController(state, report);
    ::testing::internal::GetCapturedStdout();
    state.Settings.SampleSize = kBatchSize;
    state.Settings.FreeFormat = true;
    std::ostream discard(nullptr);
    std::vector<double> r;
    for (int batch = 0; batch < kBatches; ++batch) {
      GenerateSample(state, discard);
      r.push_back(state.Stats.r);
    }
    const double mean = std::accumulate(r.begin(), r.end(), 0.0) / kBatches;
    double squares = 0;
    for (double v : r) squares += (v - mean) * (v - mean);
    const double standardError = std::sqrt(squares / (kBatches - 1) / kBatches);
    EXPECT_NEAR(mean, c.desired, 3 * standardError) << "standard error " << standardError;
  }
}

}  // namespace
}  // namespace duxel
