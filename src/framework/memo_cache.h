// Memoised results of the integral operations of one distribution object.
#pragma once

#include <array>
#include <cstdint>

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
struct MemoCache {
  static constexpr int16_t kCapacity = 100;

  int16_t Count = 0;
  std::array<MemoEntry, kCapacity> Entries{};

  /// The stored result for these arguments, or nullptr.
  const long double* Find(double lower, double upper, int power, double mu = 0) const {
    for (int16_t i = 0; i < Count; ++i) {
      const MemoEntry& e = Entries[static_cast<size_t>(i)];
      if (e.Lower == lower && e.Upper == upper && e.Power == power && e.Mu == mu) return &e.Result;
    }
    return nullptr;
  }

  /// Stores a result while there is room; a full cache stores nothing.
  void Store(double lower, double upper, int power, long double result, double mu = 0) {
    if (Count >= kCapacity) return;
    Entries[static_cast<size_t>(Count++)] = MemoEntry{lower, upper, mu, static_cast<int16_t>(power), result};
  }

  void Clear() { Count = 0; }
};

}  // namespace quorv
