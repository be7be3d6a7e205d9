// The stretch of one variable a picture shows, and the ticks along it.
#pragma once

#include <span>
#include <vector>

#include "framework/generic_rv.h"

namespace duxel::plot {

/// An interval [Lo, Hi] of values, Lo < Hi.
struct AxisRange {
  double Lo = 0, Hi = 1;
  bool Contains(double v) const { return v >= Lo && v <= Hi; }
  double Width() const { return Hi - Lo; }
};

/// The sample's span, cut back where a heavy tail reaches far beyond the
/// marginal's 0.001 and 0.999 quantiles (half their distance past each), and
/// widened around a single value. The values must not be empty.
AxisRange RangeOf(std::span<const double> values, quorv::GenericRV& marginal);

/// Round values inside the range, about `count` of them, 1, 2 or 5 times a power of ten apart.
std::vector<double> TicksOf(const AxisRange& range, int count = 5);

}  // namespace duxel::plot
