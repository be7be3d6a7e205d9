// The normal Mills ratio: the upper-tail probability divided by the density.
#pragma once

namespace quorv {

/// Below this argument the continued fraction of MillsRatio needs more terms
/// than it evaluates; callers switch to the tail probability there.
inline constexpr long double kMillsRatioLowest = 5;

/// Q(w)/φ(w) for w >= kMillsRatioLowest, with Q the standard normal upper
/// tail and φ its density; about 1/w for large w. Good to extended precision.
long double MillsRatio(long double w);

}  // namespace quorv
