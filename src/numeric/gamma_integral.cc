// Algorithm AS 32, Applied Statistics 19, 1970 (Bhattacharjee): the
// incomplete gamma integral by series or continued fraction.
#include "numeric/gamma_integral.h"

#include <cmath>
#include <limits>

#include "numeric/numeric_report.h"

namespace quorv {
namespace {

constexpr long double kTolerance = 1e-7L;  // acu
constexpr long double kRescale = 1e30L;    // oflo

/// The continued fraction, for x > 1 and x >= p; factor = x^p e^-x / Γ(p).
long double ContinuedFraction(long double x, long double p, long double factor) {
  long double a = 1 - p;
  long double b = a + x + 1;
  long double term = 0;
  long double p1 = 1, p2 = x, p3 = x + 1, p4 = x * b;
  long double g = p3 / p4;
  for (;;) {
    a += 1;
    b += 2;
    term += 1;
    const long double an = a * term;
    const long double p5 = b * p3 - an * p1;
    const long double p6 = b * p4 - an * p2;
    if (p6 != 0) {
      const long double r = p5 / p6;
      const long double d = std::fabs(g - r);
      if (d <= kTolerance && d <= kTolerance * r) break;
      g = r;
    }
    p1 = p3;
    p2 = p4;
    p3 = p5;
    p4 = p6;
    if (std::fabs(p5) >= kRescale) {
      p1 /= kRescale;
      p2 /= kRescale;
      p3 /= kRescale;
      p4 /= kRescale;
    }
  }
  return 1 - factor * g;
}

/// The power series, for x <= 1 or x < p.
long double Series(long double x, long double p, long double factor) {
  long double g = 1;
  long double term = 1;
  long double r = p;
  do {
    r += 1;
    term *= x / r;
    g += term;
  } while (term > kTolerance);
  return g * factor / p;
}

}  // namespace

double GammaIntegral(double x, double p, double lnGammaP) {
  if (p <= 0) ReportNumericHalt({{"GammaIntegral received p <= 0.", {}}});
  if (x < 0) ReportNumericHalt({{"GammaIntegral received x < 0.", {}}});
  // Neither loop has an iteration limit, so arguments they cannot finish on
  // are answered here: a NaN stays a NaN, the infinite ends are the limits.
  if (std::isnan(x) || std::isnan(p) || std::isnan(lnGammaP)) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  if (x == 0 || std::isinf(p)) return 0;
  if (std::isinf(x)) return 1;
  const long double lx = x;
  const long double lp = p;
  const long double factor = std::exp(lp * std::log(lx) - lx - lnGammaP);
  if (x > 1 && x >= p) return static_cast<double>(ContinuedFraction(lx, lp, factor));
  return static_cast<double>(Series(lx, lp, factor));
}

}  // namespace quorv
