#include "driver/hermite_coefficients.h"

#include <cmath>

#include "numeric/gauss_kronrod.h"
#include "numeric/normal_functions.h"

namespace duxel {
namespace {

/// The widest piece of one 15-point rule is this over sqrt(terms): h_k has its
/// zeros about pi / sqrt(2k) apart near 0, and a piece holds about one of them.
constexpr double kPieceScale = 2.5;

/// sqrt(k) and 1 / sqrt(k) for the recurrence.
struct Roots {
  std::vector<double> root, inverse;
  explicit Roots(size_t n) : root(n), inverse(n) {
    for (size_t k = 1; k < n; ++k) {
      root[k] = std::sqrt(static_cast<double>(k));
      inverse[k] = 1 / root[k];
    }
  }
};

/// h_0(z) .. h_(n-1)(z) into h (h_k = (z h_(k-1) - sqrt(k-1) h_(k-2)) / sqrt(k)).
void Orthonormal(double z, const Roots& roots, std::vector<double>& h) {
  h[0] = 1;
  if (h.size() > 1) h[1] = z;
  for (size_t k = 2; k < h.size(); ++k) h[k] = (z * h[k - 1] - roots.root[k - 1] * h[k - 2]) * roots.inverse[k];
}

/// Adds value * (integral over [a, b] of h_k phi) for every k; the ends may be infinite.
void AddConstantPanel(double value, double a, double b, const Roots& roots, std::vector<double>& c,
                      std::vector<double>& ha, std::vector<double>& hb) {
  c[0] += value * quorv::NormalBetween(a, b);
  const double pa = std::isfinite(a) ? quorv::NormalDensity(a) : 0;
  const double pb = std::isfinite(b) ? quorv::NormalDensity(b) : 0;
  Orthonormal(std::isfinite(a) ? a : 0, roots, ha);
  Orthonormal(std::isfinite(b) ? b : 0, roots, hb);
  for (size_t k = 1; k < c.size(); ++k) c[k] += value * (ha[k - 1] * pa - hb[k - 1] * pb) * roots.inverse[k];
}

}  // namespace

std::vector<double> HermiteCoefficients(const NormalScoreTable& table, size_t terms) {
  const size_t n = terms;
  const double widestPiece = kPieceScale / std::sqrt(static_cast<double>(terms));
  const Roots roots(n);
  std::vector<double> c(n, 0.0);
  std::vector<double> h(n), hb(n);
  for (const ScorePanel& p : table.Panels()) {
    if (p.Constant) {
      AddConstantPanel(p.Values[0], p.A, p.B, roots, c, h, hb);
      continue;
    }
    const double lo = QuadratureLow(p), hi = QuadratureHigh(p);
    const int pieces = std::max(1, static_cast<int>(std::ceil((hi - lo) / widestPiece)));
    const double step = (hi - lo) / pieces;
    for (int i = 0; i < pieces; ++i) {
      const double a = lo + i * step, b = i + 1 == pieces ? hi : lo + (i + 1) * step;
      const double centre = 0.5 * (a + b), half = 0.5 * (b - a);
      for (size_t j = 0; j < 15; ++j) {
        // The 15 Kronrod nodes and weights, the centre last.
        const size_t m = j < 14 ? j / 2 : 7;
        const double offset = j < 14 ? (j % 2 == 0 ? -1 : 1) * half * quorv::kKronrodNodes[m] : 0;
        const double z = centre + offset;
        const double weight = quorv::kKronrodWeights[m] * half * p.At(z) * quorv::NormalDensity(z);
        Orthonormal(z, roots, h);
        for (size_t k = 0; k < n; ++k) c[k] += weight * h[k];
      }
    }
  }
  return c;
}

}  // namespace duxel
