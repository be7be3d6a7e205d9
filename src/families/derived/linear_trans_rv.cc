/*
 * Turns a basis variate x into Multiply * x + Add. Init checks the basis and both constants,
 * orders the new bounds by the sign of Multiply and stores the map only once they are accepted;
 * Stretch, Mean and Variance then work from the stored constants.
 */
#include <cmath>

#include "families/derived/transformed_family.h"
#include "framework/family_registry.h"
#include "framework/number_string.h"

namespace quorv {
namespace {
}  // namespace

LinearTransRV::LinearTransRV() { SetNative({FunctionCode::Mean, FunctionCode::Variance}); }

bool LinearTransRV::Init(double multiply, double add) {
  if (!BasisReady("Tried to initialize LinearTrans distrib. before its PreTransRV basis.")) return false;
  // Every value would be Add: no density, and nothing to divide by on the way back.
  if (multiply == 0) return Refuse(WarningLevel::kUndefinedOperation, "Tried to initialize LinearTrans distrib. with Multiply = 0.");
  if (!std::isfinite(multiply) || !std::isfinite(add)) {
    return Refuse(WarningLevel::kUndefinedOperation, "Tried to initialize LinearTrans distrib. with values beyond 1E154.");
  }
  const double atBasisMin = add + multiply * PreTransRV->Min;
  const double atBasisMax = add + multiply * PreTransRV->Max;
  // A negative factor swaps the ends: a basis on [0, 2] with Multiply = -3 and Add = 1 maps to 1
  // and -5, so Min comes from the basis's Max.
  const double min = multiply > 0 ? atBasisMin : atBasisMax;
  const double max = multiply > 0 ? atBasisMax : atBasisMin;
  if (!BoundsAccepted("LinearTrans", min, max)) return false;  // before the map changes
  Multiply = multiply;
  Add = add;
  IsIncreasing = multiply > 0;
  return Accept("LinearTrans", kLinearTransFamily, min, max,
                "LinearTrans(" + PreTransRV->Name + "," + NumberString(multiply) + "," + NumberString(add) + ")");
}

long double LinearTransRV::Stretch(double, double) const { return 1 / std::fabs(static_cast<long double>(Multiply)); }

double LinearTransRV::Mean() { return PreTransRV->Mean() * Multiply + Add; }

// Add shifts without spreading, and squaring the factor drops its sign.
double LinearTransRV::Variance() { return PreTransRV->Variance() * Multiply * Multiply; }

}  // namespace quorv
