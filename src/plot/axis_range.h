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

/// The sample's 0.5% to 99.5% points, widened by a twentieth of that span on
/// each side but not past the sample's own ends; cut back, too, where a heavy
/// tail reaches far beyond the marginal's 0.001 and 0.999 quantiles (half
/// their distance past each); widened around a single value. The values must
/// not be empty.
AxisRange RangeOf(std::span<const double> values, quorv::GenericRV& marginal);

/// Whether the sample's 0.5% to 99.5% span is so much wider than its
/// quartiles' that its bulk would fill only a sliver of the picture (a
/// Cauchy, a t with few degrees of freedom): its ranks then show the coupling.
bool HidesTheBulk(std::span<const double> values);

/// Round values inside the range, about `count` of them, 1, 2 or 5 times a power of ten apart.
std::vector<double> TicksOf(const AxisRange& range, int count = 5);

}  // namespace duxel::plot
