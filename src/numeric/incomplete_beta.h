// The regularised incomplete beta function and its continued fraction.
#pragma once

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

/// BETAI with the shape part supplied by a caller whose shapes stay fixed
/// (BetaShapeTerm(a, b)); the same double as BETAI(a, b, x), without its three
/// ln Gamma calls.
double BETAI(double a, double b, double x, long double shapeTerm);

}  // namespace quorv
