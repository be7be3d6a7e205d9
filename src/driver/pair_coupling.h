// One pair of a file of several variables under the normal method: its
// limits, the correlation a NormalRho gives it in the run's measure, and the
// NormalRho that gives its target, each found as the two-variable run finds it.
#pragma once

#include <array>
#include <memory>
#include <ostream>
#include <string>

#include "driver/driver_state.h"
#include "driver/exact_correlation.h"
#include "driver/variables_form.h"

namespace duxel {

/// The ApproxSteps of every pair's evaluation: the exact one.
inline constexpr int32_t kPairApproxSteps = 0;

/// The pair (i, j) of the run's variables as the two-variable run of
/// "X = variable i, Y = variable j, NOR" sees it, at ApproxSteps 0.
class PairCoupling {
 public:
  /// `i` and `j` (1-based) name the variables in messages; `scores` are the
  /// two marginals' tables for the exact evaluation, which every pair of a
  /// variable shares (needed for Pearson only).
  PairCoupling(const std::string& xSpec, const std::string& ySpec, int i, int j, CorrelationMeasure measure,
               const std::array<std::shared_ptr<const MarginalScores>, 2>& scores = {});

  /// The smallest and largest correlation the pair can have in the measure.
  double Minimum();
  double Maximum();

  /// The correlation, in the measure, that NormalRho `rho` gives the pair.
  double ModelAt(double rho);

  /// The NormalRho whose correlation lies within `tolerance` of `target`: the
  /// two-variable search at ApproxSteps 0 for Pearson, the closed forms
  /// 2 sin(pi rho_S / 6) and sin(pi tau / 2) for Spearman and Kendall. A
  /// target outside the limits ends the run naming the pair and its range.
  double ControllerFor(double target, double tolerance);

  /// "variables 1 and 3".
  std::string Names() const;

 private:
  /// Runs one step of the pair's evaluation; a step that ends the run adds a
  /// line naming the pair to the two-variable message.
  template <typename Step>
  double Named(Step step);

  DriverState state_;
  /// The report lines of the pair's evaluations go nowhere (a stream without
  /// a buffer writes nothing): the run's report gives the matrices instead.
  std::ostream nowhere_{nullptr};
  int i_, j_;
  CorrelationMeasure measure_;
};

/// The rank measures of the normal copula of continuous marginals at NormalRho rho.
double SpearmanOfNormalRho(double rho);
double KendallOfNormalRho(double rho);

}  // namespace duxel
