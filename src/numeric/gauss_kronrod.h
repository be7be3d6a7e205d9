// Gauss-Kronrod quadrature: the 15-point Kronrod extension of the 7-point Gauss
// rule (nodes and weights as tabulated in QUADPACK, Piessens et al., 1983), and
// an adaptive bisection built on it.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace quorv {

/// An integral and an estimate of its absolute error.
struct QuadratureResult {
  long double value = 0;
  double error = 0;

  QuadratureResult& operator+=(const QuadratureResult& other) {
    value += other.value;
    error += other.error;
    return *this;
  }
};

/// The unit roundoff of double.
inline constexpr double kRoundoff = 1.1102230246251565e-16;

/// Kronrod abscissae on [0, 1) of the 15-point rule (symmetric; the last is the centre).
inline constexpr std::array<double, 8> kKronrodNodes = {
    0.991455371120812639206854697526329, 0.949107912342758524526189684047851, 0.864864423359769072789712788640926,
    0.741531185599394439863864773280788, 0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
    0.207784955007898467600689403773245, 0.0};
inline constexpr std::array<double, 8> kKronrodWeights = {
    0.022935322010529224963732008058970, 0.063092092629978553290700663189204, 0.104790010322250183839876322541518,
    0.140653259715525918745189590510238, 0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
    0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
/// Weights of the embedded 7-point Gauss rule, at the odd Kronrod nodes 1, 3, 5 and the centre.
inline constexpr std::array<double, 4> kGaussWeights = {0.129484966168869693270611432679082,
                                                        0.279705391489276667901467771423780,
                                                        0.381830050505118944950369775488975,
                                                        0.417959183673469387755102040816327};

/// The 15-point estimate of the integral of f over [a, b]; the error is
/// QUADPACK's scaling of the difference from the embedded 7-point rule.
template <typename F>
QuadratureResult GaussKronrod15(F&& f, double a, double b) {
  const double centre = 0.5 * (a + b);
  const double half = 0.5 * (b - a);
  std::array<double, 15> values{};
  values[14] = f(centre);
  long double kronrod = kKronrodWeights[7] * static_cast<long double>(values[14]);
  long double gauss = kGaussWeights[3] * static_cast<long double>(values[14]);
  for (size_t j = 0; j < 7; ++j) {
    const double dx = half * kKronrodNodes[j];
    values[2 * j] = f(centre - dx);
    values[2 * j + 1] = f(centre + dx);
    const long double pair = static_cast<long double>(values[2 * j]) + values[2 * j + 1];
    kronrod += kKronrodWeights[j] * pair;
    if (j % 2 == 1) gauss += kGaussWeights[j / 2] * pair;
  }
  // The spread of f about its mean, and the rule applied to |f|, scale the difference.
  const long double mean = kronrod / 2;
  long double spread = kKronrodWeights[7] * std::fabs(values[14] - mean);
  long double absolute = kKronrodWeights[7] * std::fabs(static_cast<long double>(values[14]));
  for (size_t j = 0; j < 7; ++j) {
    spread += kKronrodWeights[j] * (std::fabs(values[2 * j] - mean) + std::fabs(values[2 * j + 1] - mean));
    absolute += kKronrodWeights[j] * (std::fabs(static_cast<long double>(values[2 * j])) + std::fabs(values[2 * j + 1]));
  }
  const double scale = std::fabs(half);
  double error = static_cast<double>(std::fabs((kronrod - gauss) * half));
  const double spreadScaled = static_cast<double>(spread) * scale;
  if (spreadScaled > 0 && error > 0) error = spreadScaled * std::fmin(1.0, std::pow(200 * error / spreadScaled, 1.5));
  error = std::fmax(error, kRoundoff * static_cast<double>(absolute) * scale);
  QuadratureResult result;
  result.value = kronrod * half;
  result.error = error;
  return result;
}

/// Integral of f over [a, b] by bisection of the piece with the largest
/// error (QUADPACK's QAG strategy) until the summed error is within absTol or
/// maxPieces pieces are in use.
template <typename F>
QuadratureResult AdaptiveGaussKronrod(F&& f, double a, double b, double absTol, int maxPieces = 200) {
  struct Piece {
    double a, b;
    QuadratureResult r;
  };
  std::vector<Piece> pieces{{a, b, GaussKronrod15(f, a, b)}};
  auto larger = [](const Piece& p, const Piece& q) { return p.r.error < q.r.error; };
  QuadratureResult total = pieces.front().r;
  while (total.error > absTol && static_cast<int>(pieces.size()) < maxPieces && std::isfinite(total.error)) {
    std::pop_heap(pieces.begin(), pieces.end(), larger);
    const Piece worst = pieces.back();
    const double mid = 0.5 * (worst.a + worst.b);
    if (!(mid > worst.a && mid < worst.b)) {
      std::push_heap(pieces.begin(), pieces.end(), larger);
      break;
    }
    pieces.back() = Piece{worst.a, mid, GaussKronrod15(f, worst.a, mid)};
    std::push_heap(pieces.begin(), pieces.end(), larger);
    pieces.push_back(Piece{mid, worst.b, GaussKronrod15(f, mid, worst.b)});
    std::push_heap(pieces.begin(), pieces.end(), larger);
    total = QuadratureResult{};
    for (const Piece& p : pieces) total += p.r;
  }
  return total;
}

}  // namespace quorv
