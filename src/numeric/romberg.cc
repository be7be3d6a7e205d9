// Romberg integration with polynomial extrapolation to zero step size
// (Romberg's method; trapzd/polint/qromb of Press et al., Numerical Recipes).
#include "numeric/romberg.h"

#include <array>
#include <cmath>

#include "numeric/numeric_report.h"

namespace quorv {
namespace {

constexpr int kMaxLevels = 20;        // JMAX: refinement levels
constexpr int kExtrapolationPoints = 5;  // K: points in each extrapolation

}  // namespace

void HaltInFuncObj(const std::string& message) {
  ReportNumericHalt({{"Halting in UFuncObj because: ", {}}, {"  " + message, {}}});
}

void Trapzd(double a, double b, double& s, int n, int32_t& pointCount, FuncObj& func) {
  if (n == 1) {
    s = 0.5 * (b - a) * (func.Eval(a) + func.Eval(b));
    pointCount = 1;
    return;
  }
  const double t = pointCount;
  if (t == 0) HaltInFuncObj("Divided by zero in Trapzd.");
  const double del = (b - a) / t;
  double x = a + 0.5 * del;
  double sum = 0;
  for (int32_t i = 0; i < pointCount; ++i) {
    sum += func.Eval(x);
    x += del;
  }
  // t is a power of two, so sum / t is exact and the product is the one
  // (b - a) * sum / t would give, without overflowing first on a wide range.
  s = 0.5 * (s + (b - a) * (sum / t));
  pointCount *= 2;
}

void PolInt(std::span<const double> xa, std::span<const double> ya, double x, long double& y,
            double& dy) {
  const int n = static_cast<int>(xa.size());
  if (n > kMaxPolIntPoints) HaltInFuncObj("Too many points in PolInt.");
  if (ya.size() != xa.size()) HaltInFuncObj("Unequal point counts in PolInt.");
  std::array<double, kMaxPolIntPoints> c{};
  std::array<double, kMaxPolIntPoints> d{};
  dy = 0;
  if (n == 0) {
    y = 0;
    return;
  }
  // Start from the tabulated point nearest x (0-based index here).
  int ns = 0;
  double dif = std::fabs(x - xa[0]);
  for (int i = 0; i < n; ++i) {
    const double dift = std::fabs(x - xa[static_cast<size_t>(i)]);
    if (dift < dif) {
      ns = i;
      dif = dift;
    }
    c[static_cast<size_t>(i)] = ya[static_cast<size_t>(i)];
    d[static_cast<size_t>(i)] = ya[static_cast<size_t>(i)];
  }
  y = ya[static_cast<size_t>(ns)];
  --ns;
  for (int m = 1; m < n; ++m) {
    for (int i = 0; i < n - m; ++i) {
      const size_t iu = static_cast<size_t>(i);
      const double ho = xa[iu] - x;
      const double hp = xa[iu + static_cast<size_t>(m)] - x;
      const double w = c[iu + 1] - d[iu];
      double den = ho - hp;
      if (den == 0) HaltInFuncObj("Divided by zero in PolInt.");
      const double gap = den;
      den = w / den;
      if (std::isfinite(den)) {
        d[iu] = hp * den;
        c[iu] = ho * den;
      } else {
        // Estimates near the largest double over a gap of small steps: the
        // quotient alone overflows, the scaled products do not.
        d[iu] = hp * w / gap;
        c[iu] = ho * w / gap;
      }
    }
    // Take the path through the tableau that stays closest to x; with the
    // 0-based ns the 1-based test 2·ns < N − m reads 2·(ns + 1) < n − m.
    if (2 * (ns + 1) < n - m) {
      dy = c[static_cast<size_t>(ns + 1)];
    } else {
      dy = d[static_cast<size_t>(ns)];
      --ns;
    }
    y += dy;
  }
}

bool Romberg(double a, double b, double absTol, double relTol, long double& result, FuncObj& func) {
  // s[j], h[j] for levels j = 1..20, plus the slot the last level fills ahead.
  std::array<double, kMaxLevels + 2> s{};
  std::array<double, kMaxLevels + 2> h{};
  int32_t pointCount = 0;
  result = 0;
  h[1] = 1;
  for (int j = 1; j <= kMaxLevels; ++j) {
    const size_t ju = static_cast<size_t>(j);
    Trapzd(a, b, s[ju], j, pointCount, func);
    if (j >= kExtrapolationPoints) {
      const size_t first = ju + 1 - kExtrapolationPoints;
      double dss = 0;
      PolInt(std::span<const double>(&h[first], kExtrapolationPoints),
             std::span<const double>(&s[first], kExtrapolationPoints), 0.0, result, dss);
      if (std::fabs(dss) <= absTol || std::fabs(dss) <= relTol * std::fabs(result)) return true;
    }
    s[ju + 1] = s[ju];
    h[ju + 1] = 0.25 * h[ju];
  }
  return false;
}

}  // namespace quorv
