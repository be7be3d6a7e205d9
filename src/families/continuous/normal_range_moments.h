// The moments of the studentized range Q = W / s, from its two independent
// parts: the range W of r standard normals and the error estimate s, with
// df s^2 a chi-square with df degrees of freedom.
#pragma once

namespace quorv {

/// E[W^power] for the range W of r standard normals: the double integral of
/// w^power over the joint density of the least value x and the range w,
/// r (r - 1) phi(x) phi(x + w) (Phi(x + w) - Phi(x))^(r - 2), to about 1e-10.
double NormalRangeMoment(int r, int power);

/// E[s^-power] for df s^2 chi-square with df > power degrees of freedom:
/// (df / 2)^(power / 2) Gamma((df - power) / 2) / Gamma(df / 2).
double InverseRootChiSquareMoment(int df, int power);

}  // namespace quorv
