#include "numeric/power_of.h"

#include <cmath>

#include "numeric/numeric_report.h"

namespace quorv {
namespace {

// Beyond this |power·ln|base|| the result leaves the extended range.
constexpr long double kOverflowLimit = 11356;

[[noreturn]] void StopInvalid(long double base, long double power) {
  ReportNumericHalt(
      {{"Invalid PowerOf expression: Base, Power = ", {static_cast<double>(base), static_cast<double>(power)}}});
}

}  // namespace

long double PowerOf(long double base, long double power) {
  if (std::isnan(base) || std::isnan(power)) StopInvalid(base, power);
  if (power == 0) return 1;
  if (base == 0) return 0;
  // Written so that an undefined product (1 to an infinite power) also stops.
  if (!(std::fabs(std::log(std::fabs(base)) * power) <= kOverflowLimit)) {
    ReportNumericHalt({{"Overflow in PowerOf expression", {}}});
  }
  if (base > 0) return std::exp(power * std::log(base));
  if (std::trunc(power) != power) StopInvalid(base, power);
  const long double r = PowerOf(-base, power);
  const bool odd = std::fmod(std::nearbyint(power), 2.0L) != 0;
  return odd ? -r : r;
}

}  // namespace quorv
