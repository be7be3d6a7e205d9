#include "framework/quorv_state.h"

#include <atomic>
#include <cmath>
#include <mutex>

#include "framework/exponential_rv.h"
#include "framework/messages.h"
#include "framework/normal_rv.h"
#include "framework/seed_file.h"
#include "framework/uniform_rv.h"

namespace quorv {
namespace state_detail {

QuorvState gQuorv;  // the library's process-wide state; besides it only whether it has started is global
std::atomic<bool> gStarted{false};

}  // namespace state_detail

namespace {

using state_detail::gQuorv;
using state_detail::gStarted;

// What each thread keeps of it, reached only through QuorvState's PerThread members.
thread_local uint8_t tLastWarning = 0;
thread_local int64_t tUnconvergedResults = 0;
thread_local std::vector<std::string>* tWarningTranscript = nullptr;

/// Everything of start-up after the seed-file step.
void SetConstantsAndStandardObjects(QuorvState& q) {
  RouteNumericReports();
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

// A start-up builds the standard objects, whose Init uses the state, so the
// thread that runs one re-enters Quorv() while gStarted is still false: the
// guard is recursive, and gStarting tells that thread to go on. Other threads
// wait for the start-up to finish.
std::recursive_mutex gStartGuard;
bool gStarting = false;  // guarded by gStartGuard

/// Runs one start-up under the guard and marks the library started. A
/// start-up that ends the run (a seed file that cannot be read) leaves the
/// mark as it was, so that a later use of a never-started library still
/// starts it.
template <class StartUp>
void RunStartUp(StartUp startUp) {
  std::lock_guard<std::recursive_mutex> lock(gStartGuard);
  struct StartingNow {
    StartingNow() { gStarting = true; }
    ~StartingNow() { gStarting = false; }
  } startingNow;
  startUp();
  gStarted.store(true, std::memory_order_release);
}

void StartWithDefaultSeeds() {
  gQuorv.Random.SetSeeds(RandomSource::kDefaultSeed1, RandomSource::kDefaultSeed2);
  gQuorv.SeedFile = SeedFileSettings{};
  SetConstantsAndStandardObjects(gQuorv);
}

}  // namespace

QuorvState& state_detail::StartOnFirstUse() {
  std::lock_guard<std::recursive_mutex> lock(gStartGuard);
  if (!gStarting && !gStarted.load(std::memory_order_relaxed)) RunStartUp(StartWithDefaultSeeds);
  return gQuorv;
}

uint8_t& ThreadLastWarning() { return tLastWarning; }
int64_t& ThreadUnconvergedResults() { return tUnconvergedResults; }
std::vector<std::string>*& ThreadWarningTranscript() { return tWarningTranscript; }

// Defined here, where the three distribution classes are complete, because unique_ptr cannot
// delete types the header only forward-declares.
QuorvState::QuorvState() = default;
QuorvState::~QuorvState() = default;

void StartQuorv() {
  RunStartUp([] {
    gQuorv.Random.SetSeeds(RandomSource::kDefaultSeed1, RandomSource::kDefaultSeed2);
    SeedFileStartUp();
    SetConstantsAndStandardObjects(gQuorv);
  });
}

void StartQuorvWithDefaultSeeds() { RunStartUp(StartWithDefaultSeeds); }

void StartQuorvWithSeeds(int32_t seed1, int32_t seed2) {
  RunStartUp([=] {
    gQuorv.Random.SetSeeds(seed1, seed2);
    gQuorv.SeedFile = SeedFileSettings{};
    SetConstantsAndStandardObjects(gQuorv);
  });
}

void ResetQuorvForTests() {
  StartQuorvWithDefaultSeeds();
  gQuorv.Sink = nullptr;
  gQuorv.WarningTranscript = nullptr;
}

NormalRV& StdNormal() { return *Quorv().StdNormal; }
ExponentialRV& StdExponential() { return *Quorv().StdExponential; }
UniformRV& StdUniform() { return *Quorv().StdUniform; }

}  // namespace quorv
