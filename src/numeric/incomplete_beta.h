// The regularised incomplete beta function and its continued fraction.
#pragma once

#include "numeric/monotone_noise.h"

namespace quorv {

/// The continued fraction of the incomplete beta function, evaluated by its
/// recurrence. Without convergence in 1000 steps it reports two diagnostic
/// lines and returns the last value.
double BETACF(double a, double b, double x);

/// I_x(a, b). An x outside [0, 1] reports the pause "pause in routine BETAI"
/// (the CLI waits for Enter on a terminal), and then uses x clamped to [0, 1].
double BETAI(double a, double b, double x);

/// ln Gamma(a + b) - ln Gamma(a) - ln Gamma(b), the shape part of the leading
/// factor of I_x(a, b), evaluated exactly as BETAI evaluates it.
long double BetaShapeTerm(double a, double b);

/// How far BETAI(a, b, x) as a function of x strays from a non-decreasing
/// function, relative to the tail min(I, 1 - I): the continued fraction,
/// stopped at a relative change of 3e-7, jumps where its number of steps
/// changes, and the value jumps where the fraction changes side. Measured at
/// every step change and side switch of a scan of 2*10^4 points for each pair
/// of shapes in {0.05, 0.1, 0.5, 1, 1.5, 2, 3, 4.5, 5, 10, 30, 100, 1000,
/// 10^4, 10^5, 10^6} (the two doubles either side of each change), the
/// largest jump is 9.2e-8 of the tail with both shapes at most 10, 3.6e-7 at
/// most 1000 and 4.1e-7 beyond; the bounds are about twice those. The jumps go
/// both ways, so the bound holds for 1 - I too (F and t). The absolute part
/// covers the rounding to double.
MonotoneNoise IncompleteBetaNoise(double a, double b);

/// BETAI with the shape part supplied by a caller whose shapes stay fixed
/// (BetaShapeTerm(a, b)); the same double as BETAI(a, b, x), without its three
/// ln Gamma calls.
double BETAI(double a, double b, double x, long double shapeTerm);

}  // namespace quorv
