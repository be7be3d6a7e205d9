#include <cmath>
#include <limits>

#include "families/derived/transformed_family.h"
#include "framework/family_registry.h"
#include "framework/number_string.h"

namespace quorv {
namespace {


/// x^a for x >= 0, formed as PowerOf forms it; a result below the extended
/// range is 0 instead of the end of the run (Init has ruled out the top).
long double PositivePower(long double x, long double a) {
  if (x == 0) return 0;
  return std::exp(a * std::log(x));
}

}  // namespace

bool PowerTransRV::Init(double power) {
  if (!BasisReady("Tried to initialize PowerTrans distrib. before its PreTransRV basis.")) return false;
  GenericRV& basis = *PreTransRV;
  if (power == 0) return Refuse(WarningLevel::kUndefinedOperation, "Power transformation cannot use Power equal 0.");
  // X^-a decreases; InverseTrans(PowerTrans(B,a)) is that distribution.
  if (!(power > 0)) return Refuse(WarningLevel::kUndefinedOperation, "Power transformation cannot use Power below 0.");
  if (basis.Min < 0) return Refuse(WarningLevel::kUndefinedOperation, "Power transformation still limited to strictly positive BasisRVs.");
  // Checked before any power is formed.
  if (basis.Max > 0 && !(power * std::log(basis.Max) <= std::log(kLargestTransformedValue))) {
    return Refuse(WarningLevel::kUndefinedOperation, "Tried to initialize PowerTrans distrib. with values beyond 1E154.");
  }
  const auto min = static_cast<double>(PositivePower(basis.Min, power));
  const auto max = static_cast<double>(PositivePower(basis.Max, power));
  if (!BoundsAccepted("PowerTrans", min, max)) return false;  // before the map changes
  Power = power;
  InvPower = 1 / power;
  PowerMinusOne = power - 1;
  return Accept("PowerTrans", kPowerTransFamily, min, max, "PowerTrans(" + basis.Name + "," + NumberString(power) + ")");
}

double PowerTransRV::Forward(double x) const { return static_cast<double>(PositivePower(x, Power)); }

double PowerTransRV::Backward(double y) const { return static_cast<double>(PositivePower(y, InvPower)); }

long double PowerTransRV::Stretch(double, double x) const {
  // At 0 the derivative of x^Power is 0 (Power > 1), 1 or infinite (Power < 1).
  if (x == 0) {
    if (Power > 1) return std::numeric_limits<long double>::infinity();
    return Power < 1 ? 0 : 1;
  }
  return 1 / std::fabs(Power * PositivePower(x, PowerMinusOne));
}

}  // namespace quorv
