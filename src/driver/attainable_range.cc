/*
 * Evaluates the limit the caller lacks and prints both, smaller first: with a known maximum,
 * CorrelationLimit is asked for the minimum.
 */
#include "driver/attainable_range.h"

#include <ostream>

#include "driver/bivariate_methods.h"
#include "framework/number_string.h"

namespace duxel {

std::string AttainableRangeLine(DriverState& state, bool knownIsMaximum, double known) {
  std::ostream unreported(nullptr);  // writes nothing: the range line stands for both limits
  // On a grid this overwrites state.Sums and state.Stats, so earlier results must be read before
  // the call.
  const double other = CorrelationLimit(state, !knownIsMaximum, unreported);
  const double minimum = knownIsMaximum ? other : known;
  const double maximum = knownIsMaximum ? known : other;
  return "Attainable range: Minimum, Maximum, ApproxSteps = " + quorv::Fixed(minimum, 7, 4) +
         quorv::Fixed(maximum, 7, 4) + " " + quorv::IntegerString(state.Settings.ApproxSteps);
}

}  // namespace duxel
