// The library's process-wide state, in one place: the random source, the
// last warning, the message indent, the numerical constants, the table of
// ln i, the seed-file settings and the three standard objects.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_lock.h"

#include "framework/message_sink.h"
#include "framework/random_source.h"

namespace quorv {

class NormalRV;
class ExponentialRV;
class UniformRV;

/// Numerical constants of the defaults (extended precision).
struct NumericalConstants {
  long double LowerTailProb = 1e-8L;
  long double UpperTailProb = 0.99999999L;
  long double PDFStep = 1e-8L;
  long double BisectionTolerance = 1e-7L;
  // A quantile's bracket, narrow in x, keeps halving while it holds more than
  // this probability (near an infinite density 1e-7 of the range in x can
  // hold a quarter of the mass).
  long double QuantileProbabilitySpan = 1e-6L;
  long double IntegrationAbsTolerance = 1e-7L;
  long double IntegrationRelTolerance = 1e-7L;
};

/// Where the seed file is, and whether one was found at start-up.
struct SeedFileSettings {
  std::string Directory;
  std::string Path;
  bool SeedFileFound = false;
  FileLock Lock;  // held on the found seed file from its reading to the end of the run
};

/// A value that each thread holds on its own, read and written like a plain
/// variable of the state: `Slot` returns the calling thread's copy, which
/// starts at zero in every thread. Not copyable, so that no one keeps a copy
/// that would follow the thread it is read on rather than its own value.
template <typename T, T& (*Slot)()>
class PerThread {
 public:
  PerThread() = default;
  PerThread(const PerThread&) = delete;
  PerThread& operator=(const PerThread&) = delete;

  PerThread& operator=(T value) {
    Slot() = value;
    return *this;
  }
  operator T&() const { return Slot(); }
  T& operator++() { return ++Slot(); }
};

/// The calling thread's last warning level, count of unconverged results
/// and warning transcript.
uint8_t& ThreadLastWarning();
int64_t& ThreadUnconvergedResults();
std::vector<std::string>*& ThreadWarningTranscript();

struct QuorvState {
  QuorvState();
  ~QuorvState();

  RandomSource Random;
  /// The level of the latest warning of the calling thread: a warning in one
  /// thread never changes what another thread's computation sees.
  PerThread<uint8_t, ThreadLastWarning> LastWarning;
  /// Warnings that an integration did not converge, in the calling thread
  /// since it started. A caller compares the count around a computation to
  /// know whether its value rests on such an estimate (LastWarning keeps only
  /// the latest level).
  PerThread<int64_t, ThreadUnconvergedResults> UnconvergedResults;
  std::string MessageIndent = "   ";
  NumericalConstants Constants;
  std::array<double, 21> LnOfInteger{};  // entry i holds ln i, i = 1..20
  long double SqrtTwoPi = 0;
  SeedFileSettings SeedFile;
  std::vector<std::string> ProbabilityFilesRead;  // by Bins and Vals, so that no output replaces one
  std::unique_ptr<NormalRV> StdNormal;
  std::unique_ptr<ExponentialRV> StdExponential;
  std::unique_ptr<UniformRV> StdUniform;
  MessageSink Sink;  // empty: the console; kept by every start-up, so that it can be set first
  /// Where the calling thread's warnings are also kept, while a caller on it
  /// asks: a thread that builds keeps its own, never another thread's.
  PerThread<std::vector<std::string>*, ThreadWarningTranscript> WarningTranscript;
};

namespace state_detail {
// The one instance and whether a start-up has run, for Quorv() alone: they
// are declared here so that its check inlines into every caller.
extern QuorvState gQuorv;
extern std::atomic<bool> gStarted;
QuorvState& StartOnFirstUse();
}  // namespace state_detail

/// The one instance. The first use of a library that no start-up function has
/// started starts it as StartQuorvWithDefaultSeeds does, so that a program
/// that only builds and evaluates objects needs no start call.
inline QuorvState& Quorv() {
  if (state_detail::gStarted.load(std::memory_order_acquire)) [[likely]] return state_detail::gQuorv;
  return state_detail::StartOnFirstUse();
}

/// Library start-up, in order: default seeds, the seed-file step (which may
/// load a seed file or announce default seeds), constants, ln i, StdNormal,
/// StdExponential, StdUniform.
void StartQuorv();

/// Start-up for a program that draws nothing worth carrying on (a picture of a
/// sample written before): default seeds, no seed file looked for, fresh
/// constants and standard objects. Writes nothing.
void StartQuorvWithDefaultSeeds();

/// Start-up for a run given its seeds on the command line: SetSeeds(seed1,
/// seed2), no seed file looked for, read or written. Writes nothing.
void StartQuorvWithSeeds(int32_t seed1, int32_t seed2);

/// The state right after start-up without a seed file, for tests: default
/// seeds, no seed file, fresh constants and standard objects, the default
/// message sink. Writes nothing.
void ResetQuorvForTests();

// Shorthands for the constants and standard objects.
inline double LowerTailProb() { return static_cast<double>(Quorv().Constants.LowerTailProb); }
inline double UpperTailProb() { return static_cast<double>(Quorv().Constants.UpperTailProb); }
NormalRV& StdNormal();
ExponentialRV& StdExponential();
UniformRV& StdUniform();

}  // namespace quorv
