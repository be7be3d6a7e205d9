// The regularised lower incomplete gamma integral.
#pragma once

namespace quorv {

/// P(p, x) = γ(p, x)/Γ(p); the caller supplies lnGammaP = LnGamma(p).
/// p <= 0 or x < 0 writes its line and ends the run with exit code 0.
double GammaIntegral(double x, double p, double lnGammaP);

}  // namespace quorv
