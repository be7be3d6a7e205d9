#include "framework/quantile_spread.h"

#include <algorithm>
#include <cmath>

#include "framework/generic_rv.h"
#include "framework/messages.h"
#include "framework/quorv_state.h"
#include "numeric/romberg.h"

namespace quorv {
namespace {

/// Probabilities at which the integral is split: a decade apart in each
/// tail, where the quantile moves as fast as ln u, so that every piece is
/// smooth on its own scale.
constexpr double kSplitProbabilities[] = {0,        1e-8,     1e-7,     1e-6,     1e-5,     1e-4,     1e-3,
                                          1e-2,     0.1,      0.5,      0.9,      1 - 1e-2, 1 - 1e-3, 1 - 1e-4,
                                          1 - 1e-5, 1 - 1e-6, 1 - 1e-7, 1 - 1e-8, 1};

/// ((Q(u) - mean)/c)^2 with Q clamped to the support.
class ScaledSquareIntegrand : public FuncObj {
 public:
  ScaledSquareIntegrand(GenericRV& rv, double mean, double scale) : rv_(rv), mean_(mean), scale_(scale) {}
  double Eval(double u) override {
    double x = std::clamp(rv_.InverseCDF(u), rv_.Min, rv_.Max);
    double d = x / scale_ - mean_ / scale_;
    return d * d;
  }

 private:
  GenericRV& rv_;
  double mean_;
  double scale_;
};

/// E[((X - mean)/scale)^2] over the pieces; false when a piece did not converge.
bool ScaledSecondMoment(GenericRV& rv, double mean, double scale, long double& sum) {
  ScaledSquareIntegrand integrand(rv, mean, scale);
  const NumericalConstants& c = Quorv().Constants;
  sum = 0;
  bool converged = true;
  for (size_t i = 1; i < std::size(kSplitProbabilities); ++i) {
    long double piece = 0;
    converged &= Romberg(kSplitProbabilities[i - 1], kSplitProbabilities[i],
                         static_cast<double>(c.IntegrationAbsTolerance), static_cast<double>(c.IntegrationRelTolerance),
                         piece, integrand);
    sum += piece;
  }
  sum = std::max(sum, 0.0L);
  return converged;
}

/// The power of two nearest below |x|.
double PowerOfTwoBelow(double x) { return std::ldexp(1.0, std::ilogb(x)); }

}  // namespace

double QuantileSD(GenericRV& rv, double mean) {
  double largest = std::max(std::fabs(rv.Min), std::fabs(rv.Max));
  if (!std::isfinite(mean) || !std::isfinite(largest) || largest == 0) return std::nan("");
  // A first pass in units of the support finds the deviation's scale; the
  // second, in units of the deviation itself, gets the integrator's absolute
  // tolerance to count as a relative one.
  double scale = PowerOfTwoBelow(largest);
  long double sum = 0;
  bool converged = ScaledSecondMoment(rv, mean, scale, sum);
  if (sum > 0) {
    scale = PowerOfTwoBelow(scale * std::sqrt(static_cast<double>(sum)));
    converged = ScaledSecondMoment(rv, mean, scale, sum);
  }
  if (!converged) Warn(WarningLevel::kNotConverged, "SD did not converge.");
  return scale * std::sqrt(static_cast<double>(sum));
}

}  // namespace quorv
