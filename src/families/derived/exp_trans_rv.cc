#include <cmath>

#include "framework/family_registry.h"
#include "families/derived/transformed_family.h"

namespace quorv {
namespace {
}  // namespace

bool ExpTransRV::Init() {
  if (!BasisReady("Tried to initialize ExpTrans distrib. before its PreTransRV basis.")) return false;
  GenericRV& basis = *PreTransRV;
  // Checked before e^Max is formed.
  if (!(basis.Max <= std::log(kLargestTransformedValue))) {
    return Refuse(WarningLevel::kUndefinedOperation, "Tried to initialize ExpTrans distrib. with values beyond 1E154.");
  }
  return Accept("ExpTrans", kExpTransFamily, std::exp(basis.Min), std::exp(basis.Max),
                "ExpTrans(" + basis.Name + ")");
}

double ExpTransRV::Forward(double x) const { return std::exp(x); }

// Min may be e^Min = 0 for a basis far below 0; its logarithm is then -Inf,
// where the basis has no probability.
double ExpTransRV::Backward(double y) const { return y > 0 ? std::log(y) : -HUGE_VAL; }

long double ExpTransRV::Stretch(double y, double) const { return 1 / static_cast<long double>(y); }

}  // namespace quorv
