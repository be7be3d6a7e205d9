// Arrays of 6-byte reals indexed 0..N, handed out by RealArAlloc.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/real48.h"

namespace quorv {

/// Highest index RealArAlloc accepts (its cells once had to fit 64 KB).
inline constexpr int32_t kRealArMaxIndex = 10921;

/// Cells 0..HighestIndex() of 6-byte reals; empty until RealArAlloc fills it.
class RealArray {
 public:
  Real48& operator[](int32_t i) { return cells_[static_cast<size_t>(i)]; }
  const Real48& operator[](int32_t i) const { return cells_[static_cast<size_t>(i)]; }
  bool Allocated() const { return cells_ != nullptr; }
  /// N of the RealArAlloc that filled it; −1 when empty.
  int32_t HighestIndex() const { return highestIndex_; }

 private:
  friend bool RealArAlloc(RealArray& array, int32_t n);
  friend void RealArFree(RealArray& array, int32_t n);

  std::unique_ptr<Real48[]> cells_;
  int32_t highestIndex_ = -1;
};

/// Gives `array` the cells 0..n, all 0 (an earlier allocation is released).
/// n > kRealArMaxIndex ends the run through HaltStructureTooBig; returns
/// false, allocating nothing, when memory does not suffice or n < 0.
bool RealArAlloc(RealArray& array, int32_t n);

/// Releases the cells; n is the count they were allocated with (the array
/// knows its own size, so a different n still releases exactly them).
void RealArFree(RealArray& array, int32_t n);

}  // namespace quorv
