// The distribution function of the studentized range.
#pragma once

namespace quorv {

/// P(Q <= q) for the range of r independent standard normal means divided by
/// an independent estimate of their standard deviation with v degrees of
/// freedom (v >= 1, r >= 2); 0 for q <= 0. Good to about 3e-4, and its
/// truncation stops short of 1 for large q (about 0.9997 for v = 5, r = 3).
double StudentizedRangeProbability(double q, double v, double r);

}  // namespace quorv
