// Memoised results of the integral operations of one distribution object.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace quorv {

/// One remembered integral: its arguments and its extended-precision result.
struct MemoEntry {
  double Lower = 0;
  double Upper = 0;
  double Mu = 0;  // only MuIntegralCache keys on it; 0 in the other two
  int16_t Power = 0;
  long double Result = 0;
};

/// Up to 100 results, filled from the first and never replaced; a hit needs
/// the arguments to be exactly equal.
///
/// Many threads may look up and store at once: an entry is written whole
/// before Count takes it in, and entries below Count never change until
/// Clear, so a lookup needs no lock. Two threads computing one integral may
/// both store it; the values are equal, and the first is the one found.
/// Clear belongs to Init, when no other thread uses the object.
struct MemoCache {
  static constexpr int16_t kCapacity = 100;

  MemoCache() = default;
  MemoCache(const MemoCache&) = delete;
  MemoCache& operator=(const MemoCache&) = delete;

  std::atomic<int16_t> Count = 0;
  std::array<MemoEntry, kCapacity> Entries{};

  /// The stored result for these arguments, or nullptr.
  const long double* Find(double lower, double upper, int power, double mu = 0) const {
    const int16_t count = Count.load(std::memory_order_acquire);
    for (int16_t i = 0; i < count; ++i) {
      const MemoEntry& e = Entries[static_cast<size_t>(i)];
      if (e.Lower == lower && e.Upper == upper && e.Power == power && e.Mu == mu) return &e.Result;
    }
    return nullptr;
  }

  /// Stores a result while there is room; a full cache stores nothing.
  void Store(double lower, double upper, int power, long double result, double mu = 0) {
    std::lock_guard<std::mutex> lock(storing_);
    const int16_t count = Count.load(std::memory_order_relaxed);
    if (count >= kCapacity) return;
    Entries[static_cast<size_t>(count)] = MemoEntry{lower, upper, mu, static_cast<int16_t>(power), result};
    Count.store(static_cast<int16_t>(count + 1), std::memory_order_release);
  }

  void Clear() { Count.store(0, std::memory_order_relaxed); }

 private:
  std::mutex storing_;  // one writer at a time
};

}  // namespace quorv
