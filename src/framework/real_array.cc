/*
 * Allocates and releases the cells of a RealArray, building the new block before the array is
 * touched, so a failed allocation leaves the earlier cells and highest index in place.
 */
#include "framework/real_array.h"

#include <new>

#include "framework/messages.h"

namespace quorv {

bool RealArAlloc(RealArray& array, int32_t n) {
  if (n > kRealArMaxIndex) HaltStructureTooBig("RealArAlloc");
  if (n < 0) return false;
  try {
    auto cells = std::make_unique<Real48[]>(static_cast<size_t>(n) + 1);
    array.cells_ = std::move(cells);
  } catch (const std::bad_alloc&) {
    return false;
  }
  array.highestIndex_ = n;
  return true;
}

void RealArFree(RealArray& array, int32_t /*n*/) {
  array.cells_.reset();
  array.highestIndex_ = -1;
}

}  // namespace quorv
