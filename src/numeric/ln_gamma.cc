// Lanczos approximation, six-term series (Lanczos, SIAM J. Numer. Anal. B 1, 1964;
// coefficients as in Press et al., Numerical Recipes, gammln).
#include "numeric/ln_gamma.h"

#include <array>
#include <cmath>
#include <limits>

namespace quorv {
namespace {

constexpr std::array<long double, 6> kLanczos = {76.18009173L,   -86.50532033L,  24.01409822L,
                                                 -1.231739516L,  0.00120858003L, -5.36382e-6L};
constexpr long double kSqrtTwoPi = 2.50662827465L;
constexpr long double kShift = 5.5L;

}  // namespace

double LnGamma(double x) {
  // Outside x > 0 (and for NaN) the series is no longer ln Γ: answer with
  // the value at a pole.
  constexpr double kPole = std::numeric_limits<double>::infinity();
  if (!(x > 0)) return kPole;
  if (std::isinf(x)) return x;
  long double xx = static_cast<long double>(x) - 1;
  long double t = xx + kShift;
  t = (xx + 0.5L) * std::log(t) - t;
  long double s = 1;
  for (long double c : kLanczos) {
    xx += 1;
    s += c / xx;
  }
  if (!(s > 0)) return kPole;
  return static_cast<double>(t + std::log(kSqrtTwoPi * s));
}

}  // namespace quorv
