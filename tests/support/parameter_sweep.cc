#include "support/parameter_sweep.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

#include "framework/quorv_state.h"
#include "language/builder.h"
#include "platform/run_end.h"

namespace quorv::testing {
namespace {

using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;

constexpr int kReportedFailures = 5;
constexpr int kDraws = 16;  // enough to meet a generator that cannot work at this point
constexpr uint8_t kMomentMissingLevel = 5;  // the warning that a moment does not exist
// A bisection's answer lies within its tolerance of the support's width from
// the true quantile; twice that is the neighbourhood in which the CDF must
// reach p for a numerical inverse to count as right.
constexpr double kResolutionFactor = 2;

/// The probabilities at which quantiles are taken: the ends, the tails the
/// framework cuts at, and the body.
std::vector<double> SweepProbabilities() {
  return {0,   LowerTailProb(), 1e-6, 1e-3, 0.01, 0.1,         0.25,           0.5,
          0.75, 0.9,            0.99, 0.999, 1 - 1e-6, UpperTailProb(), 1};
}

bool Interior(double p) { return p >= LowerTailProb() && p <= UpperTailProb(); }

std::string PointText(std::span<const double> point) {
  std::ostringstream text;
  text << '(';
  for (size_t i = 0; i < point.size(); ++i) text << (i ? "," : "") << point[i];
  text << ')';
  return text.str();
}

/// A moment is finite, or infinite only after the level-5 warning; never NaN.
std::string MomentProblem(const char* name, double value, uint8_t warning, bool nonNegative) {
  std::ostringstream problem;
  if (std::isnan(value)) problem << name << " is NaN";
  else if (std::isinf(value) && warning != kMomentMissingLevel) problem << name << " = " << value << " without a level-5 warning";
  else if (nonNegative && value < 0) problem << name << " = " << value << " is negative";
  return problem.str();
}

/// Whether the true p-quantile lies within the numerical inverse's resolution
/// of q: the CDF is at most p just below that neighbourhood and at least p at
/// its top. At a jump (a point mass) the neighbourhood may be a single point.
bool WithinResolution(GenericRV& rv, double q, double p, double tolerance) {
  double delta = kResolutionFactor * static_cast<double>(Quorv().Constants.BisectionTolerance) * (rv.Max - rv.Min);
  double below = std::min(q - delta, std::nextafter(q, -std::numeric_limits<double>::infinity()));
  return rv.CDF(below) <= p + tolerance && rv.CDF(q + delta) >= p - tolerance;
}

/// Empty when the object is sound, else what is wrong with it.
std::string Problem(GenericRV& rv, const SweepCase& row) {
  std::ostringstream problem;
  if (!std::isfinite(rv.Min) || !std::isfinite(rv.Max) || !(rv.Min <= rv.Max)) {
    problem << "bounds [" << rv.Min << ", " << rv.Max << "]";
    return problem.str();
  }
  Quorv().LastWarning = 0;
  double mean = rv.Mean();
  std::string meanProblem = MomentProblem("Mean", mean, Quorv().LastWarning, false);
  if (!meanProblem.empty()) return meanProblem;
  Quorv().LastWarning = 0;
  double sd = rv.SD();
  std::string sdProblem = MomentProblem("SD", sd, Quorv().LastWarning, true);
  if (!sdProblem.empty()) return sdProblem;

  double previous = -std::numeric_limits<double>::infinity();
  for (double p : SweepProbabilities()) {
    double q = rv.InverseCDF(p);
    if (!std::isfinite(q)) {
      problem << "InverseCDF(" << p << ") = " << q;
      return problem.str();
    }
    if (q < previous) {
      problem << "InverseCDF(" << p << ") = " << q << " below the previous quantile " << previous;
      return problem.str();
    }
    previous = q;
    double f = rv.CDF(q);
    if (!(f >= 0 && f <= 1)) {
      problem << "CDF(" << q << ") = " << f;
      return problem.str();
    }
    if (!Interior(p)) continue;
    bool back = row.discrete ? f >= p - row.inverseTolerance
                             : std::fabs(f - p) <= row.inverseTolerance ||
                                   WithinResolution(rv, q, p, row.inverseTolerance);
    if (!back) {
      problem << "CDF(InverseCDF(" << p << ")) = " << f;
      return problem.str();
    }
  }
  for (int i = 0; i < kDraws; ++i) {
    double x = rv.Random();
    if (!std::isfinite(x)) {
      problem << "Random() = " << x;
      return problem.str();
    }
  }
  return {};
}

/// Calls `visit` with every point of the axes' cartesian product.
void ForEachPoint(const std::vector<SweepAxis>& axes, const std::function<void(std::span<const double>)>& visit) {
  std::vector<size_t> index(axes.size(), 0);
  std::vector<double> point(axes.size());
  for (const SweepAxis& axis : axes) {
    if (axis.empty()) return;
  }
  while (true) {
    for (size_t i = 0; i < axes.size(); ++i) point[i] = axes[i][index[i]];
    visit(point);
    size_t i = 0;
    while (i < axes.size() && ++index[i] == axes[i].size()) index[i++] = 0;
    if (i == axes.size()) return;
  }
}

}  // namespace

SweepAxis LogAxis(double lo, double hi, int perDecade) {
  SweepAxis axis;
  int steps = std::max(1, static_cast<int>(std::ceil(std::log10(hi / lo) * perDecade)));
  for (int i = 0; i <= steps; ++i) {
    axis.push_back(i == steps ? hi : lo * std::pow(hi / lo, static_cast<double>(i) / steps));
  }
  return axis;
}

SweepAxis SignedLogAxis(double lo, double hi, int perDecade) {
  SweepAxis positive = LogAxis(lo, hi, perDecade);
  SweepAxis axis{0};
  for (double v : positive) {
    axis.push_back(v);
    axis.push_back(-v);
  }
  return axis;
}

SweepAxis Values(std::initializer_list<double> values) { return SweepAxis(values); }

SweepFactory TextFactory(std::string family) {
  return [family](std::span<const double> point) {
    std::string text = family;
    if (!point.empty()) {
      text += '(';
      for (size_t i = 0; i < point.size(); ++i) {
        char value[32];
        std::snprintf(value, sizeof value, "%.17g", point[i]);
        text += (i ? "," : "");
        text += value;
      }
      text += ')';
    }
    return DistributionFromText(text);
  };
}

void PrintTo(const SweepCase& row, std::ostream* out) { *out << row.label; }

AssertionResult SweepIsSound(const SweepCase& row) {
  std::ostringstream failures;
  int failed = 0;
  int built = 0;
  // Refusals warn on standard error by design; their text is not under test here.
  ::testing::internal::CaptureStderr();
  ForEachPoint(row.axes, [&](std::span<const double> point) {
    std::string problem;
    try {
      std::unique_ptr<GenericRV> rv = row.make(point);
      if (rv && rv->Initialized) {
        ++built;
        problem = Problem(*rv, row);
      }
    } catch (const RunEnded& ended) {
      problem = "ended the run with exit code " + std::to_string(ended.exitCode);
    }
    if (!problem.empty() && ++failed <= kReportedFailures) {
      failures << "\n  " << row.label << PointText(point) << ": " << problem;
    }
  });
  ::testing::internal::GetCapturedStderr();
  if (failed > 0) return AssertionFailure() << failed << " unsound point(s):" << failures.str();
  if (built == 0) return AssertionFailure() << "no point of the grid was accepted";
  return AssertionSuccess();
}

}  // namespace quorv::testing
