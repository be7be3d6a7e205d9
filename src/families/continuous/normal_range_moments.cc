#include "families/continuous/normal_range_moments.h"

#include <cmath>
#include <numbers>

#include "numeric/func_obj.h"
#include "numeric/half_step_gamma_ratio.h"
#include "numeric/romberg.h"

namespace quorv {
namespace {

// Beyond 9 on either side the normal density is below 1e-18; the range of
// 100 normals is below 18 with all but a vanishing probability.
constexpr double kLeastValueSpan = 9;
constexpr double kRangeSpan = 18;
// Romberg runs on panels this wide, so that its first levels already see the
// peak of every integrand and cannot stop early on a coarse estimate.
constexpr int kPanels = 9;
constexpr double kRelTolerance = 1e-11;
constexpr double kAbsTolerance = 1e-14;

double NormalDensity(double x) { return std::exp(-0.5 * x * x) / std::sqrt(2 * std::numbers::pi); }

/// Phi(b) - Phi(a) for a <= b, from the tail on the side where both lie, so
/// that far out the difference keeps its digits.
double NormalMassBetween(double a, double b) {
  constexpr double kRootHalf = std::numbers::sqrt2 / 2;
  if (a >= 0) return 0.5 * (std::erfc(a * kRootHalf) - std::erfc(b * kRootHalf));
  return 0.5 * (std::erfc(-b * kRootHalf) - std::erfc(-a * kRootHalf));
}

double PanelledIntegral(double lo, double hi, FuncObj& f) {
  long double sum = 0;
  double width = (hi - lo) / kPanels;
  for (int i = 0; i < kPanels; ++i) {
    long double part = 0;
    Romberg(lo + i * width, lo + (i + 1) * width, kAbsTolerance, kRelTolerance, part, f);
    sum += part;
  }
  return static_cast<double>(sum);
}

/// w^power phi(x + w) (Phi(x + w) - Phi(x))^(r - 2) at a fixed least value x.
class RangeIntegrand : public FuncObj {
 public:
  RangeIntegrand(int r, int power) : r_(r), power_(power) {}
  void SetLeast(double x) { x_ = x; }
  double Eval(double w) override {
    return std::pow(w, power_) * NormalDensity(x_ + w) * std::pow(NormalMassBetween(x_, x_ + w), r_ - 2);
  }

 private:
  int r_, power_;
  double x_ = 0;
};

/// phi(x) times the integral over the range at least value x.
class LeastValueIntegrand : public FuncObj {
 public:
  LeastValueIntegrand(int r, int power) : inner_(r, power) {}
  double Eval(double x) override {
    inner_.SetLeast(x);
    return NormalDensity(x) * PanelledIntegral(0, kRangeSpan, inner_);
  }

 private:
  RangeIntegrand inner_;
};

}  // namespace

double NormalRangeMoment(int r, int power) {
  LeastValueIntegrand outer(r, power);
  return static_cast<double>(r) * (r - 1) * PanelledIntegral(-kLeastValueSpan, kLeastValueSpan, outer);
}

double InverseRootChiSquareMoment(int df, int power) {
  // Gamma(df/2 - power/2) / Gamma(df/2): whole steps down by division, and
  // for an odd power one half step, from the recurrence.
  long double halfDf = df / 2.0L;
  long double ratio = 1;
  int wholeSteps = power / 2;
  for (int j = 1; j <= wholeSteps; ++j) ratio /= halfDf - j;
  if (power % 2 != 0) ratio *= HalfStepGammaRatio(halfDf - wholeSteps);
  return static_cast<double>(ratio * std::pow(halfDf, power / 2.0L));
}

}  // namespace quorv
