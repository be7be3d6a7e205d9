// Incomplete beta function by its continued fraction, evaluated by the
// recurrence of Press et al., Numerical Recipes (1986), betai and betacf.
#include "numeric/incomplete_beta.h"

#include <algorithm>
#include <cmath>

#include "numeric/ln_gamma.h"
#include "numeric/numeric_report.h"

namespace quorv {
namespace {

constexpr int kMaxIterations = 1000;  // itmax
constexpr long double kTolerance = 3e-7L;  // eps

/// The bounds of IncompleteBetaNoise by the larger shape.
struct ShapeNoise {
  double LargestShape;
  double Relative;
};
constexpr ShapeNoise kShapeNoise[] = {{10, 2e-7}, {1000, 8e-7}};
constexpr double kLargeShapeNoise = 1e-6;
constexpr double kRoundingNoise = 1e-15;

}  // namespace

double BETACF(double a, double b, double x) {
  const long double la = a, lb = b, lx = x;
  long double am = 1, bm = 1, az = 1;
  const long double qab = la + lb;
  const long double qap = la + 1;
  const long double qam = la - 1;
  long double bz = 1 - qab * lx / qap;
  for (int m = 1; m <= kMaxIterations; ++m) {
    const long double em = m;
    const long double tem = em + em;
    long double d = em * (lb - em) * lx / ((qam + tem) * (la + tem));
    const long double ap = az + d * am;
    const long double bp = bz + d * bm;
    d = -(la + em) * (qab + em) * lx / ((la + tem) * (qap + tem));
    const long double app = ap + d * az;
    const long double bpp = bp + d * bz;
    const long double aold = az;
    am = ap / bpp;
    bm = bp / bpp;
    az = app / bpp;
    bz = 1;
    if (std::fabs(az - aold) < kTolerance * std::fabs(az)) return static_cast<double>(az);
  }
  ReportNumericDiagnostic(
      {{"Problem in BETACF with a, b, x = ", {a, b, x}}, {"a or b too big, or itmax too small", {}}});
  return static_cast<double>(az);
}

MonotoneNoise IncompleteBetaNoise(double a, double b) {
  double larger = std::max(a, b);
  for (const ShapeNoise& row : kShapeNoise) {
    if (larger <= row.LargestShape) return {kRoundingNoise, row.Relative};
  }
  return {kRoundingNoise, kLargeShapeNoise};
}

long double BetaShapeTerm(double a, double b) {
  return static_cast<long double>(LnGamma(a + b)) - LnGamma(a) - LnGamma(b);
}

double BETAI(double a, double b, double x) { return BETAI(a, b, x, BetaShapeTerm(a, b)); }

double BETAI(double a, double b, double x, long double shapeTerm) {
  if (x < 0 || x > 1) {
    ReportNumericPause({{"pause in routine BETAI", {}}});
    x = std::clamp(x, 0.0, 1.0);
  }
  long double bt = 0;
  if (x != 0 && x != 1) {
    const long double lx = x;
    bt = std::exp(shapeTerm + a * std::log(lx) + b * std::log(1 - lx));
  }
  // Near 0 or 1 the rounding of the leading factor can carry the value a few
  // units past the end; a probability stays within [0, 1].
  double value = x < (a + 1) / (a + b + 2) ? static_cast<double>(bt * BETACF(a, b, x) / a)
                                           : static_cast<double>(1 - bt * BETACF(b, a, 1 - x) / b);
  return std::clamp(value, 0.0, 1.0);
}

}  // namespace quorv
