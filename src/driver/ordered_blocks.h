// Values computed in parallel and taken in order: the shape of every parallel
// loop of the driver, whose sums must be accumulated exactly as one thread
// accumulates them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "driver/worker_pool.h"

namespace duxel {

/// Most doubles a block holds at once (2 MB): a grid or a sample of any size
/// is computed a block at a time.
inline constexpr size_t kBlockValues = size_t{1} << 18;

/// Ranges a block is cut into a worker: enough that uneven costs even out.
inline constexpr size_t kRangesPerWorker = 8;

/// Computes `count` items of `width` doubles each, compute(item, values) on
/// the pool's workers, and hands them to take(item, values) in item order on
/// the caller's thread, a block of items at a time.
template <typename Compute, typename Take>
void ComputeInOrder(WorkerPool& pool, size_t count, size_t width, Compute&& compute, Take&& take) {
  if (count == 0) return;
  const size_t blockItems = std::max<size_t>(1, kBlockValues / std::max<size_t>(width, 1));
  std::vector<double> values(std::min(count, blockItems) * width);
  for (size_t start = 0; start < count; start += blockItems) {
    const size_t items = std::min(blockItems, count - start);
    ForEachRange(pool, items, pool.Workers() * kRangesPerWorker, [&](size_t begin, size_t end) {
      for (size_t i = begin; i < end; ++i) compute(start + i, std::span<double>(values.data() + i * width, width));
    });
    for (size_t i = 0; i < items; ++i) take(start + i, std::span<const double>(values.data() + i * width, width));
  }
}

}  // namespace duxel
