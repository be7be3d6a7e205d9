#include "driver/exact_correlation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "framework/normal_rv.h"
#include "framework/quorv_state.h"
#include "numeric/normal_functions.h"

namespace duxel {
namespace {

/// Half-width, in SDs of the conditional normal, of the window an inner expectation integrates over.
constexpr double kInnerWindow = 8.5;
/// Widest piece, in those SDs, of one 15-point rule in the inner expectation.
constexpr double kInnerPiece = 1;
/// The outer quadrature's tolerance on E[X Y], relative to SD(X) SD(Y).
constexpr double kOuterTolerance = 1e-12;
/// The error on E[X Y], relative to SD(X) SD(Y), at which Mehler's series is taken.
constexpr double kSeriesTolerance = 1e-10;
/// Relative rounding allowed for in E[P^2] - sum of c_k^2.
constexpr double kHermiteSlack = 1e-14;
/// Width of the line covered by the panels' quadratures.
constexpr double kQuadratureWidth = 2 * kScoreQuadratureEnd;

double SpreadProduct(const ExactTables& tables) {
  return std::sqrt(std::max(tables.X.Variance(), 0.0) * std::max(tables.Y.Variance(), 0.0));
}

/// Every finite panel edge of both tables, Y's mirrored when `mirrorY`, in order.
std::vector<double> MergedEdges(const ExactTables& tables, bool mirrorY) {
  std::vector<double> edges;
  for (const ScorePanel& p : tables.X.Panels()) {
    if (std::isfinite(p.A)) edges.push_back(p.A);
  }
  for (const ScorePanel& p : tables.Y.Panels()) {
    if (std::isfinite(p.A)) edges.push_back(mirrorY ? -p.A : p.A);
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  return edges;
}

/// E[PY(centre + s W)], W standard normal: atoms' steps exactly, the rest by
/// 15-point rules in the window where the normal weight counts. `error` is
/// raised to the rules' summed error if that is larger.
double InnerExpectation(const NormalScoreTable& y, double centre, double s, double& error) {
  const std::vector<ScorePanel>& panels = y.Panels();
  const double lo = centre - kInnerWindow * s, hi = centre + kInnerWindow * s;
  long double sum = 0;
  double local = 0;
  for (size_t i = y.PanelOf(lo); i < panels.size() && panels[i].A < hi; ++i) {
    const ScorePanel& p = panels[i];
    if (p.Constant) {
      sum += static_cast<long double>(p.Values[0]) * quorv::NormalBetween((p.A - centre) / s, (p.B - centre) / s);
      continue;
    }
    const double wa = (std::max(p.A, lo) - centre) / s;
    const double wb = (std::min(p.B, hi) - centre) / s;
    const int pieces = std::max(1, static_cast<int>(std::ceil((wb - wa) / kInnerPiece)));
    const double step = (wb - wa) / pieces;
    for (int k = 0; k < pieces; ++k) {
      const double a = wa + k * step, b = k + 1 == pieces ? wb : wa + (k + 1) * step;
      const quorv::QuadratureResult piece = quorv::GaussKronrod15(
          [&](double w) { return p.At(centre + s * w) * quorv::NormalDensity(w); }, a, b);
      sum += piece.value;
      local += piece.error;
    }
  }
  error = std::max(error, local);
  return static_cast<double>(sum);
}

/// The integral over each band [edge k, edge k+1] of P(z) phi(z).
std::vector<quorv::QuadratureResult> BandIntegrals(const NormalScoreTable& table, const std::vector<double>& edges) {
  const std::vector<ScorePanel>& panels = table.Panels();
  std::vector<quorv::QuadratureResult> bands(edges.size() - 1);
  for (size_t k = 0; k + 1 < edges.size(); ++k) {
    const double lo = edges[k], hi = edges[k + 1];
    for (size_t i = table.PanelOf(lo); i < panels.size() && panels[i].A < hi; ++i) {
      const ScorePanel& p = panels[i];
      const double a = std::max(p.A, lo), b = std::min(p.B, hi);
      if (!(b > a)) continue;
      if (p.Constant) {
        bands[k].value += static_cast<long double>(p.Values[0]) * quorv::NormalBetween(a, b);
        continue;
      }
      bands[k] += quorv::GaussKronrod15([&](double z) { return p.At(z) * quorv::NormalDensity(z); },
                                        std::max(a, -kScoreQuadratureEnd), std::min(b, kScoreQuadratureEnd));
    }
  }
  return bands;
}

/// The normal scores of the band edges k * bw, k = 0..n (the ends unbounded).
std::vector<double> BandEdges(int32_t n) {
  const double bw = 1.0 / n;
  std::vector<double> edges(static_cast<size_t>(n) + 1);
  edges.front() = -std::numeric_limits<double>::infinity();
  edges.back() = std::numeric_limits<double>::infinity();
  for (int32_t k = 1; k < n; ++k) {
    const double p = k * bw;
    edges[static_cast<size_t>(k)] = quorv::NormalQuantileRefined(p, quorv::StdNormal().InverseCDF(p));
  }
  return edges;
}

/// E[X Y] with n bands: the band means' products, each band of probability 1/n.
quorv::QuadratureResult BandCountCross(const ExactTables& tables, int32_t n, bool mirrored) {
  const std::vector<double> edges = BandEdges(n);
  const std::vector<quorv::QuadratureResult> x = BandIntegrals(tables.X, edges);
  const std::vector<quorv::QuadratureResult> y = BandIntegrals(tables.Y, edges);
  quorv::QuadratureResult cross;
  const size_t count = x.size();
  for (size_t k = 0; k < count; ++k) {
    const quorv::QuadratureResult& partner = y[mirrored ? count - 1 - k : k];
    cross.value += x[k].value * partner.value;
    cross.error += static_cast<double>(std::fabs(x[k].value) * partner.error + std::fabs(partner.value) * x[k].error);
  }
  cross.value *= n;
  cross.error *= n;
  return cross;
}

}  // namespace

quorv::QuadratureResult LimitCross(const ExactTables& tables, bool maximum) {
  const bool mirror = !maximum;
  const std::vector<double> edges = MergedEdges(tables, mirror);
  quorv::QuadratureResult cross;
  const double inf = std::numeric_limits<double>::infinity();
  for (size_t i = 0; i <= edges.size(); ++i) {
    const double lo = i == 0 ? -inf : edges[i - 1];
    const double hi = i == edges.size() ? inf : edges[i];
    const double mid = std::isfinite(lo) && std::isfinite(hi) ? 0.5 * (lo + hi) : std::isfinite(lo) ? lo + 1 : hi - 1;
    const ScorePanel& px = tables.X.Panels()[tables.X.PanelOf(mid)];
    const ScorePanel& py = tables.Y.Panels()[tables.Y.PanelOf(mirror ? -mid : mid)];
    if (px.Constant && py.Constant) {
      cross.value += static_cast<long double>(px.Values[0]) * py.Values[0] * quorv::NormalBetween(lo, hi);
      continue;
    }
    cross += quorv::GaussKronrod15(
        [&](double z) { return px.At(z) * py.At(mirror ? -z : z) * quorv::NormalDensity(z); },
        std::max(lo, -kScoreQuadratureEnd), std::min(hi, kScoreQuadratureEnd));
  }
  return cross;
}

namespace {

/// Mehler's sum of rho^k cX_k cY_k, its tail bounded by Cauchy-Schwarz and
/// Parseval: |sum over k >= K| <= |rho|^K sqrt(RX RY), R = E[P^2] - sum of c_k^2 below K.
quorv::QuadratureResult HermiteCross(const ExactTables& tables, const std::vector<double>& cx,
                                     const std::vector<double>& cy, double rho) {
  long double sum = 0, power = 1, restX = tables.X.Second().value, restY = tables.Y.Second().value;
  for (size_t k = 0; k < cx.size(); ++k) {
    sum += power * cx[k] * cy[k];
    power *= rho;
    restX -= static_cast<long double>(cx[k]) * cx[k];
    restY -= static_cast<long double>(cy[k]) * cy[k];
  }
  // The rests lose what rounding leaves of E[P^2]; the coefficients' own error adds alike.
  const double slackX = kHermiteSlack * static_cast<double>(tables.X.Second().value) + tables.X.Second().error;
  const double slackY = kHermiteSlack * static_cast<double>(tables.Y.Second().value) + tables.Y.Second().error;
  quorv::QuadratureResult cross;
  cross.value = sum;
  cross.error = static_cast<double>(std::fabs(power)) *
                    std::sqrt((std::max(0.0, static_cast<double>(restX)) + slackX) *
                              (std::max(0.0, static_cast<double>(restY)) + slackY)) +
                std::sqrt(slackX * slackY);
  return cross;
}

}  // namespace

quorv::QuadratureResult NormalMethodCross(const ExactTables& tables, double rho, WorkerPool* pool) {
  if (rho >= 1 || rho <= -1) return LimitCross(tables, rho > 0);
  // Mehler's series where it has converged; near +-1 it converges too slowly.
  if (!tables.HermiteX.empty()) {
    const double enough = kSeriesTolerance * SpreadProduct(tables);
    const quorv::QuadratureResult series = HermiteCross(tables, tables.HermiteX, tables.HermiteY, rho);
    if (series.error <= enough) return series;
    // Each marginal's own: another pair may have built one of them already.
    const std::vector<double>& longX =
        tables.LongHermiteX.Get([&] { return HermiteCoefficients(tables.X, kLongHermiteTerms); });
    const std::vector<double>& longY =
        tables.LongHermiteY.Get([&] { return HermiteCoefficients(tables.Y, kLongHermiteTerms); });
    const quorv::QuadratureResult longSeries = HermiteCross(tables, longX, longY, rho);
    if (longSeries.error <= enough) return longSeries;
  }
  const double s = std::sqrt((1 - rho) * (1 + rho));
  const double tolerance = kOuterTolerance * SpreadProduct(tables);
  // The panels of X are integrated on the workers, each with its own inner
  // error; their parts are then added in the panels' order.
  const std::vector<ScorePanel>& panels = tables.X.Panels();
  std::vector<quorv::QuadratureResult> parts(panels.size());
  std::vector<double> innerErrors(panels.size(), 0.0);
  WorkerPool serial;
  ForEachRange(pool ? *pool : serial, panels.size(), panels.size(), [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      const ScorePanel& p = panels[i];
      const double lo = QuadratureLow(p), hi = QuadratureHigh(p);
      if (!(hi > lo)) continue;
      double& innerError = innerErrors[i];
      auto h = [&](double z) { return InnerExpectation(tables.Y, rho * z, s, innerError); };
      const double share = tolerance * (hi - lo) / kQuadratureWidth;
      if (p.Constant) {
        quorv::QuadratureResult part = quorv::AdaptiveGaussKronrod(
            [&](double z) { return h(z) * quorv::NormalDensity(z); }, lo, hi,
            share / std::max(std::fabs(p.Values[0]), 1e-300));
        part.value *= p.Values[0];
        part.error *= std::fabs(p.Values[0]);
        parts[i] = part;
      } else {
        parts[i] = quorv::AdaptiveGaussKronrod([&](double z) { return p.At(z) * h(z) * quorv::NormalDensity(z); },
                                               lo, hi, share);
      }
    }
  });
  quorv::QuadratureResult cross;
  double innerError = 0;
  for (size_t i = 0; i < panels.size(); ++i) {
    if (!(QuadratureHigh(panels[i]) > QuadratureLow(panels[i]))) continue;
    cross += parts[i];
    innerError = std::max(innerError, innerErrors[i]);
  }
  // An error e in every inner expectation moves E[X Y] by at most e E|PX| <= e |PX|.
  cross.error += innerError * std::sqrt(static_cast<double>(tables.X.Second().value));
  return cross;
}

quorv::QuadratureResult MixtureMethodCross(const ExactTables& tables, double mp) {
  const double a = std::fabs(mp);
  quorv::QuadratureResult cross = LimitCross(tables, mp >= 0);
  // Independent pairs contribute the product of the means.
  cross.value = a * cross.value + (1 - a) * tables.X.Mean().value * tables.Y.Mean().value;
  cross.error *= a;
  return cross;
}

quorv::QuadratureResult BandsMethodCross(const ExactTables& tables, double nb) {
  const bool mirrored = nb < 0;
  const double magnitude = std::fabs(nb);
  const int32_t n1 = static_cast<int32_t>(magnitude);
  const double w1 = 1 - (magnitude - n1);
  quorv::QuadratureResult cross = BandCountCross(tables, n1, mirrored);
  cross.value *= w1;
  cross.error *= w1;
  if (w1 < 1) {
    quorv::QuadratureResult upper = BandCountCross(tables, n1 + 1, mirrored);
    cross.value += (1 - w1) * upper.value;
    cross.error += (1 - w1) * upper.error;
  }
  return cross;
}

ExactCorrelation AssembleCorrelation(const ExactTables& tables, const quorv::QuadratureResult& cross) {
  const NormalScoreTable& x = tables.X;
  const NormalScoreTable& y = tables.Y;
  const double mx = static_cast<double>(x.Mean().value), my = static_cast<double>(y.Mean().value);
  const double normX = std::sqrt(static_cast<double>(x.Second().value));
  const double normY = std::sqrt(static_cast<double>(y.Second().value));
  const double ex = x.ApproximationError(), ey = y.ApproximationError();
  const double tx = x.TailError(), ty = y.TailError();
  ExactCorrelation result;
  result.MeanX = x.Centre() + mx;
  result.MeanY = y.Centre() + my;
  result.VarX = x.Variance();
  result.VarY = y.Variance();
  result.CovXY = static_cast<double>(cross.value - static_cast<long double>(mx) * my);
  // |E[eX(Z1) gY(Z2)]| <= |eX| |gY| in the normal L2 norm (Cauchy-Schwarz), e = g - P.
  // A tail error lives where Z1 < -kScoreEnd (the top is tabulated exactly), so
  // it meets gY only there, where |gY| <= max |PY| + |eY|: the factor
  // |gY 1_A| <= max |PY| sqrt(P(A)) + |eY|.
  const double root = std::sqrt(quorv::NormalUpper(kScoreEnd));
  const double allX = ex + tx, allY = ey + ty;
  // The two maps' roughness (zero local mean) averages out against the other's
  // smooth polynomials, but not against the other's roughness.
  const double nx = x.Roughness(), ny = y.Roughness();
  const double crossError = cross.error + ex * (normY + allY) + normX * ey + tx * (y.Largest() * root + allY) +
                            ty * (x.Largest() * root + allX) + nx * (ny + ey + ty) + ny * (ex + tx);
  const double meanErrorX = x.Mean().error + ex + tx * root, meanErrorY = y.Mean().error + ey + ty * root;
  const double varErrorX = x.Second().error + 2 * normX * ex + (ex + nx) * (ex + nx) +
                           tx * (2 * x.Largest() * root + tx) + 2 * std::fabs(mx) * meanErrorX;
  const double varErrorY = y.Second().error + 2 * normY * ey + (ey + ny) * (ey + ny) +
                           ty * (2 * y.Largest() * root + ty) + 2 * std::fabs(my) * meanErrorY;
  const double covError = crossError + std::fabs(mx) * meanErrorY + std::fabs(my) * meanErrorX;
  if (result.VarX > 0 && result.VarY > 0) {
    const double spread = std::sqrt(result.VarX * result.VarY);
    result.r = result.CovXY / spread;
    const double half = 0.5 * std::fabs(result.r);
    result.Error = covError / spread + half * (varErrorX / result.VarX + varErrorY / result.VarY);
    // The shares of each marginal's table, for a message that names the cause.
    result.FromX.Roughness = (ex * (normY + allY) + nx * (ny + ey + ty)) / spread +
                             half * (2 * normX * ex + (ex + nx) * (ex + nx)) / result.VarX;
    result.FromY.Roughness = (normX * ey + ny * (ex + tx)) / spread +
                             half * (2 * normY * ey + (ey + ny) * (ey + ny)) / result.VarY;
    result.FromX.Tail = tx * (y.Largest() * root + allY) / spread + half * tx * (2 * x.Largest() * root + tx) / result.VarX;
    result.FromY.Tail = ty * (x.Largest() * root + allX) / spread + half * ty * (2 * y.Largest() * root + ty) / result.VarY;
  }
  return result;
}

}  // namespace duxel
