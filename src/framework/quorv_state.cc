#include "framework/quorv_state.h"

#include <cmath>

#include "framework/exponential_rv.h"
#include "framework/normal_rv.h"
#include "framework/seed_file.h"
#include "framework/uniform_rv.h"

namespace quorv {
namespace {

QuorvState gQuorv;  // the library's process-wide state; nothing else is mutable and global

// What each thread keeps of it, reached only through QuorvState's PerThread members.
thread_local uint8_t tLastWarning = 0;
thread_local int64_t tUnconvergedResults = 0;

/// Everything of start-up after the seed-file step.
void SetConstantsAndStandardObjects(QuorvState& q) {
  q.Constants = NumericalConstants{};
  q.LastWarning = 0;
  q.MessageIndent = "   ";
  q.ProbabilityFilesRead.clear();
  q.LnOfInteger[0] = 0;
  for (int i = 1; i <= 20; ++i) q.LnOfInteger[static_cast<size_t>(i)] = std::log(static_cast<double>(i));
  q.SqrtTwoPi = std::sqrt(2.0L * 3.14159265358979323846264338327950288L);
  q.StdNormal = std::make_unique<NormalRV>();
  q.StdNormal->Init(0, 1);
  q.StdExponential = std::make_unique<ExponentialRV>();
  q.StdExponential->Init(1);
  q.StdUniform = std::make_unique<UniformRV>();
  q.StdUniform->Init(0, 1);
}

}  // namespace

uint8_t& ThreadLastWarning() { return tLastWarning; }
int64_t& ThreadUnconvergedResults() { return tUnconvergedResults; }

QuorvState::QuorvState() = default;
QuorvState::~QuorvState() = default;

QuorvState& Quorv() { return gQuorv; }

void StartQuorv() {
  gQuorv.Random.SetSeeds(RandomSource::kDefaultSeed1, RandomSource::kDefaultSeed2);
  SeedFileStartUp();
  SetConstantsAndStandardObjects(gQuorv);
}

void StartQuorvWithDefaultSeeds() {
  gQuorv.Random.SetSeeds(RandomSource::kDefaultSeed1, RandomSource::kDefaultSeed2);
  gQuorv.SeedFile = SeedFileSettings{};
  SetConstantsAndStandardObjects(gQuorv);
}

void StartQuorvWithSeeds(int32_t seed1, int32_t seed2) {
  gQuorv.Random.SetSeeds(seed1, seed2);
  gQuorv.SeedFile = SeedFileSettings{};
  SetConstantsAndStandardObjects(gQuorv);
}

void ResetQuorvForTests() { StartQuorvWithDefaultSeeds(); }

NormalRV& StdNormal() { return *gQuorv.StdNormal; }
ExponentialRV& StdExponential() { return *gQuorv.StdExponential; }
UniformRV& StdUniform() { return *gQuorv.StdUniform; }

}  // namespace quorv
