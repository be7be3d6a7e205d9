#include <cmath>

#include "families/derived/transformed_family.h"
#include "framework/family_registry.h"
#include "framework/quorv_state.h"

namespace quorv {
namespace {
}  // namespace

bool InverseTransRV::Init() {
  if (!BasisReady("Tried to initialize InverseTrans distrib. before its PreTransRV basis.")) return false;
  GenericRV& basis = *PreTransRV;
  if (basis.PDF(0) > 0) return Refuse(WarningLevel::kUndefinedOperation, "Tried to initialize InverseTrans distrib. when PreTransRV.PDF(0) > 0.");
  bool negative = basis.Max <= 0;
  if (!negative && basis.Min < 0) return Refuse(WarningLevel::kUndefinedOperation, "Tried to initialize InverseTrans distrib. spanning zero.");
  bool discrete = basis.Continuous == kDiscrete;
  // A basis bound of exactly 0 has no inverse: the bound on that side goes
  // where an unbounded family's would, at 1 over the basis's far-tail
  // quantile, or over the nearest value that is not 0.
  int32_t first = 1;
  int32_t skipped = 0;
  double nearZero = negative ? basis.Max : basis.Min;
  if (nearZero == 0) {
    if (discrete) {
      skipped = 1;
      if (!negative) first = 2;
      nearZero = basis.NValues > 1 ? basis.IthValue(negative ? basis.NValues - 1 : 2) : 0;
    } else {
      nearZero = basis.InverseCDF(negative ? UpperTailProb() : LowerTailProb());
    }
  }
  double farFromZero = negative ? basis.Min : basis.Max;
  if (nearZero == 0 || farFromZero == 0) {
    return Refuse(WarningLevel::kUndefinedOperation, "Tried to initialize InverseTrans distrib. with values beyond 1E154.");
  }
  const double min = negative ? 1 / nearZero : 1 / farFromZero;
  const double max = negative ? 1 / farFromZero : 1 / nearZero;
  if (!BoundsAccepted("InverseTrans", min, max)) return false;  // before the map changes
  BasisNegative = negative;
  return Accept("InverseTrans", kInverseTransFamily, min, max, "InverseTrans(" + basis.Name + ")", first, skipped);
}

double InverseTransRV::Forward(double x) const {
  if (x == 0) return BasisNegative ? Min : Max;
  return 1 / x;
}

long double InverseTransRV::Stretch(double y, double) const {
  long double wide = y;
  return 1 / (wide * wide);
}

}  // namespace quorv
