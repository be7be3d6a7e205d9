#include "driver/normal_score_table.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "framework/number_string.h"
#include "numeric/normal_functions.h"

namespace duxel {
namespace {

/// Panels of the first pass, of width 1 across [-kScoreEnd, kScoreEnd].
constexpr int kFirstPanels = 16;
/// Points of a panel, on [-1, 1], where the polynomial is checked against the
/// map; the two ends (the upper one just inside) follow them, since the
/// Chebyshev points leave a jump close to an end unseen, and the map is
/// monotone, so equal ends make a constant panel.
constexpr std::array<double, 6> kCheckPoints = {-0.87, -0.31, 0.23, 0.71, -1, 1};

/// The check point k of [a, b].
double CheckPoint(size_t k, double a, double b) {
  if (kCheckPoints[k] == -1) return a;
  if (kCheckPoints[k] == 1) return std::nextafter(b, a);
  return 0.5 * (a + b) + 0.5 * (b - a) * kCheckPoints[k];
}
/// The L2 distance sought between the map and its polynomials, relative to its SD.
constexpr double kRelativeTolerance = 1e-11;
/// Bounds on the refinement: a panel narrower than this (relative to 1 + |z|) is kept as it is.
constexpr double kNarrowestPanel = 1e-13;
constexpr int kDeepestSplit = 60;
constexpr size_t kMostPanels = 20000;
/// A sample gap above this share of a panel's spread is taken for a jump of the map.
constexpr double kJumpShare = 0.3;
/// Halvings that place a jump.
constexpr int kJumpHalvings = 64;
/// The step back from kScoreEnd at which the tails' growth is read.
constexpr double kTailStep = 0.2;
/// The pieces of the tail bound's quadrature (a rough bound needs no more).
constexpr int kTailPieces = 8;
constexpr double kTailPieceWidth = 0.5;
/// The growth rate read at the end is taken this much larger for the bound.
constexpr double kTailGrowthMargin = 1.25;

/// A split that leaves the deviation above this share of its parent's, with a
/// deviation above kRoughShare of the panel's spread of values or below
/// kNoiseShare of the map's SD, made no progress: the map is rough there on
/// this scale (a quantile found by bisection to a tolerance is a staircase),
/// and its polynomial is kept. A kink, which one split may not help either,
/// deviates by a few hundredths of the spread and is refined on.
constexpr double kStalledShare = 0.7;
constexpr double kRoughShare = 0.15;
constexpr double kNoiseShare = 1e-5;
/// Samples of a staircase panel's local mean deviation.
constexpr int kMeanSamples = 64;

/// A panel with the map's values at its check points.
struct Sampled {
  ScorePanel panel;
  std::array<double, kCheckPoints.size()> checks{};
  int depth = 0;
  double parentDeviation = std::numeric_limits<double>::infinity();
};

class TableBuilder {
 public:
  explicit TableBuilder(quorv::GenericRV& rv) : rv_(rv) {}

  /// The map itself.
  double Map(double z) {
    const double v = rv_.InverseCDF(quorv::NormalLower(z));
    if (!std::isfinite(v) && trouble_.empty()) {
      trouble_ = rv_.Name + ".InverseCDF is not finite at the normal score " + quorv::NumberString(z);
    }
    return v;
  }

  Sampled Sample(double a, double b, int depth, double centre) {
    Sampled s;
    s.panel.A = a;
    s.panel.B = b;
    s.depth = depth;
    bool constant = true;
    for (size_t j = 0; j < quorv::kChebyshevPoints; ++j) {
      s.panel.Values[j] = Map(quorv::ChebyshevNodeOn(j, a, b)) - centre;
      constant = constant && s.panel.Values[j] == s.panel.Values[0];
    }
    for (size_t k = 0; k < kCheckPoints.size(); ++k) {
      s.checks[k] = Map(CheckPoint(k, a, b)) - centre;
      constant = constant && s.checks[k] == s.panel.Values[0];
    }
    s.panel.Constant = constant;
    return s;
  }

  /// The spread of a panel's sampled values.
  static double Spread(const Sampled& s) {
    double lo = s.checks[0], hi = s.checks[0];
    for (double v : s.panel.Values) lo = std::min(lo, v), hi = std::max(hi, v);
    for (double v : s.checks) lo = std::min(lo, v), hi = std::max(hi, v);
    return hi - lo;
  }

  /// The largest deviation of the polynomial at the check points, and their signed mean.
  static std::pair<double, double> Deviation(const Sampled& s) {
    if (s.panel.Constant) return {0, 0};
    double worst = 0, sum = 0;
    const double a = s.panel.A, b = s.panel.B;
    for (size_t k = 0; k < kCheckPoints.size(); ++k) {
      const double d = s.checks[k] - s.panel.At(CheckPoint(k, a, b));
      worst = std::max(worst, std::fabs(d));
      sum += d;
    }
    return {worst, sum / static_cast<double>(kCheckPoints.size())};
  }

  /// The samples of a panel in order of z, and the index of the widest gap
  /// between neighbours when it is wide enough to be taken for a jump.
  static std::optional<size_t> JumpAt(const Sampled& s, std::vector<std::pair<double, double>>& points) {
    const double a = s.panel.A, b = s.panel.B;
    for (size_t j = 0; j < quorv::kChebyshevPoints; ++j) points.emplace_back(quorv::ChebyshevNodeOn(j, a, b), s.panel.Values[j]);
    for (size_t k = 0; k < kCheckPoints.size(); ++k) points.emplace_back(CheckPoint(k, a, b), s.checks[k]);
    std::sort(points.begin(), points.end());
    const double spread = points.back().second - points.front().second;
    size_t widest = 0;
    double gap = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      const double g = std::fabs(points[i + 1].second - points[i].second);
      if (g > gap) {
        gap = g;
        widest = i;
      }
    }
    if (!(spread > 0) || gap <= kJumpShare * std::fabs(spread)) return std::nullopt;
    return widest;
  }

  /// The mean of map - polynomial over a panel, by the midpoint rule.
  double LocalMeanDeviation(const ScorePanel& panel, double centre) {
    double sum = 0;
    for (int i = 0; i < kMeanSamples; ++i) {
      const double z = panel.A + (panel.B - panel.A) * (i + 0.5) / kMeanSamples;
      sum += Map(z) - centre - panel.At(z);
    }
    return sum / kMeanSamples;
  }

  /// Where a panel should be split: at a jump of the map that its samples
  /// show, placed by halving, or else at its middle.
  double SplitPoint(const Sampled& s, double centre) {
    const double a = s.panel.A, b = s.panel.B;
    const double middle = 0.5 * (a + b);
    std::vector<std::pair<double, double>> points;
    const std::optional<size_t> jump = JumpAt(s, points);
    if (!jump) return middle;
    const size_t widest = *jump;
    double lo = points[widest].first, hi = points[widest + 1].first;
    const double vLo = points[widest].second;
    const double level = 0.5 * (vLo + points[widest + 1].second);
    const bool rising = points[widest + 1].second > vLo;
    for (int i = 0; i < kJumpHalvings; ++i) {
      const double mid = 0.5 * (lo + hi);
      if (!(mid > lo && mid < hi)) break;
      const double v = Map(mid) - centre;
      if ((v < level) == rising) {
        lo = mid;
      } else {
        hi = mid;
      }
    }
    const double least = kNarrowestPanel * (1 + std::fabs(middle));
    if (hi - a < least || b - hi < least) return middle;
    return hi;
  }

  /// Refines the first-pass panels until each is within its share of tolerance.
  std::vector<ScorePanel> Refine(std::vector<Sampled> pending, double tolerance, double spread, double centre,
                                 double& errorSquared) {
    std::vector<ScorePanel> done;
    const double wholeWidth = 2 * kScoreEnd;
    // Depth first from the left, so that the accepted panels come out in order.
    std::reverse(pending.begin(), pending.end());
    while (!pending.empty()) {
      Sampled s = std::move(pending.back());
      pending.pop_back();
      const double a = s.panel.A, b = s.panel.B;
      const auto [deviation, meanDeviation] = Deviation(s);
      const double mass = quorv::NormalBetween(a, b);
      const double share = tolerance * tolerance * (b - a) / wholeWidth;
      const bool narrow = b - a < kNarrowestPanel * (1 + std::fabs(a) + std::fabs(b));
      const bool full = done.size() + pending.size() >= kMostPanels;
      if (deviation * deviation * mass <= share || narrow || s.depth >= kDeepestSplit || full) {
        errorSquared += deviation * deviation * mass;
        done.push_back(s.panel);
        continue;
      }
      std::vector<std::pair<double, double>> points;
      const bool stalled = deviation > kStalledShare * s.parentDeviation &&
                           (deviation > kRoughShare * Spread(s) || deviation < kNoiseShare * spread);
      if (stalled && !JumpAt(s, points)) {
        // Integrals against smooth weights see the staircase's local mean, not
        // its steps; a midpoint rule of the deviation measures that mean.
        const double localMean = LocalMeanDeviation(s.panel, centre);
        errorSquared += localMean * localMean * mass;
        done.push_back(s.panel);
        continue;
      }
      const double cut = SplitPoint(s, centre);
      for (auto [lo, hi] : {std::pair{cut, b}, std::pair{a, cut}}) {
        pending.push_back(Sample(lo, hi, s.depth + 1, centre));
        pending.back().parentDeviation = deviation;
      }
    }
    return done;
  }

  /// The squared L2 distance beyond the end at `side` (+1 or -1) between the
  /// map and its end value: the map's slope there, with its growth rate, bounds it.
  double TailErrorSquared(int side, double centre) {
    const double end = side * kScoreEnd;
    const double atEnd = Map(end) - centre;
    const double before = Map(end - side * kTailStep) - centre;
    const double slope = std::fabs(atEnd - before) / kTailStep;
    double growth = 0;
    if (std::fabs(atEnd) > 0 && std::fabs(before) > 0) {
      growth = std::max(0.0, kTailGrowthMargin * std::log(std::fabs(atEnd) / std::fabs(before)) / kTailStep);
    }
    // (g(z) - g(end))^2 <= slope^2 t^2 e^(2 growth t), t = |z| - kScoreEnd.
    auto bound = [&](double t) { return t * t * std::exp(2 * growth * t) * quorv::NormalDensity(kScoreEnd + t); };
    quorv::QuadratureResult tail;
    for (int piece = 0; piece < kTailPieces; ++piece) {
      tail += quorv::GaussKronrod15(bound, piece * kTailPieceWidth, (piece + 1) * kTailPieceWidth);
    }
    if (kScoreEnd - 2 * growth < 2 && trouble_.empty()) {
      trouble_ = rv_.Name + " has tails too heavy for the exact evaluation (beyond the normal score " +
                 quorv::NumberString(end) + ")";
    }
    return slope * slope * static_cast<double>(tail.value);
  }

  const std::string& Trouble() const { return trouble_; }

 private:
  quorv::GenericRV& rv_;
  std::string trouble_;
};

/// The integral of f(z) phi(z) over a panel, f cheap (a polynomial, or of polynomials).
template <typename F>
quorv::QuadratureResult AgainstNormal(const ScorePanel& panel, F&& f) {
  const double lo = QuadratureLow(panel), hi = QuadratureHigh(panel);
  return quorv::GaussKronrod15([&](double z) { return f(z) * quorv::NormalDensity(z); }, lo, hi);
}

/// E[P] and E[P^2] over the panels; constant panels exactly.
std::pair<quorv::QuadratureResult, quorv::QuadratureResult> MomentsOf(const std::vector<ScorePanel>& panels) {
  quorv::QuadratureResult first, second;
  for (const ScorePanel& panel : panels) {
    if (panel.Constant) {
      const long double mass = quorv::NormalBetween(panel.A, panel.B);
      const long double c = panel.Values[0];
      first.value += c * mass;
      second.value += c * c * mass;
      continue;
    }
    first += AgainstNormal(panel, [&](double z) { return panel.At(z); });
    second += AgainstNormal(panel, [&](double z) {
      const double v = panel.At(z);
      return v * v;
    });
  }
  return {first, second};
}

ScorePanel EndPanel(double a, double b, double value) {
  ScorePanel panel;
  panel.A = a;
  panel.B = b;
  panel.Constant = true;
  panel.Values.fill(value);
  return panel;
}

}  // namespace

NormalScoreTable::NormalScoreTable(quorv::GenericRV& rv) {
  TableBuilder builder(rv);
  const double width = 2 * kScoreEnd / kFirstPanels;
  std::vector<Sampled> first;
  for (int i = 0; i < kFirstPanels; ++i) {
    first.push_back(builder.Sample(-kScoreEnd + i * width, -kScoreEnd + (i + 1) * width, 0, 0));
  }
  // A rough mean and SD from the first pass set the centre and the tolerance.
  std::vector<ScorePanel> rough;
  for (const Sampled& s : first) rough.push_back(s.panel);
  const auto [roughFirst, roughSecond] = MomentsOf(rough);
  centre_ = static_cast<double>(roughFirst.value);
  const double roughVariance = static_cast<double>(roughSecond.value - roughFirst.value * roughFirst.value);
  const double roughSd = std::sqrt(std::max(roughVariance, 0.0));
  const double tolerance = kRelativeTolerance * roughSd;
  for (Sampled& s : first) {
    for (double& v : s.panel.Values) v -= centre_;
    for (double& v : s.checks) v -= centre_;
  }

  double errorSquared = 0;
  std::vector<ScorePanel> inner = builder.Refine(std::move(first), tolerance, roughSd, centre_, errorSquared);
  const double tailSquared = builder.TailErrorSquared(-1, centre_) + builder.TailErrorSquared(1, centre_);
  const double inf = std::numeric_limits<double>::infinity();
  panels_.push_back(EndPanel(-inf, -kScoreEnd, builder.Map(-kScoreEnd) - centre_));
  panels_.insert(panels_.end(), inner.begin(), inner.end());
  panels_.push_back(EndPanel(kScoreEnd, inf, builder.Map(kScoreEnd) - centre_));
  approximationError_ = std::sqrt(errorSquared);
  tailError_ = std::sqrt(tailSquared);
  largest_ = std::max(std::fabs(panels_.front().Values[0]), std::fabs(panels_.back().Values[0]));
  std::tie(mean_, second_) = MomentsOf(panels_);
  trouble_ = builder.Trouble();
}

double NormalScoreTable::Variance() const {
  return static_cast<double>(second_.value - mean_.value * mean_.value);
}

bool NormalScoreTable::Varies() const {
  for (const ScorePanel& panel : panels_) {
    if (!panel.Constant || panel.Values[0] != panels_.front().Values[0]) return true;
  }
  return false;
}

size_t NormalScoreTable::PanelOf(double z) const {
  auto it = std::upper_bound(panels_.begin(), panels_.end(), z,
                             [](double value, const ScorePanel& panel) { return value < panel.A; });
  return it == panels_.begin() ? 0 : static_cast<size_t>(it - panels_.begin()) - 1;
}

double NormalScoreTable::At(double z) const { return panels_[PanelOf(z)].At(z); }

}  // namespace duxel
