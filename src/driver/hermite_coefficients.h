// The coefficients of a normal-score table in the orthonormal Hermite
// polynomials, h_k = He_k / sqrt(k!): c_k = E[P(Z) h_k(Z)]. Mehler's formula
// then gives E[PX(Z1) PY(Z2)] = sum of rho^k cX_k cY_k under correlation rho.
#pragma once

#include <vector>

#include "driver/normal_score_table.h"

namespace duxel {

/// Terms of the short expansion (enough for |rho| up to about 0.55) and of the long one (about 0.9).
inline constexpr size_t kShortHermiteTerms = 48;
inline constexpr size_t kLongHermiteTerms = 256;

/// c_0 .. c_(terms - 1): constant panels exactly, from
/// integral_a^b h_k phi = (h_(k-1)(a) phi(a) - h_(k-1)(b) phi(b)) / sqrt(k); the
/// polynomial panels by 15-point rules on pieces short enough for h_k.
std::vector<double> HermiteCoefficients(const NormalScoreTable& table, size_t terms);

}  // namespace duxel
