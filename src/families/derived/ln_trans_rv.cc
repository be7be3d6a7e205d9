/*
 * Takes the natural logarithm of a basis variate whose values all lie above 0. Init maps the
 * bounds; Forward, Backward and Stretch give the map, its inverse and the inverse's slope.
 */
#include <cmath>

#include "framework/family_registry.h"
#include "families/derived/transformed_family.h"

namespace quorv {
namespace {
}  // namespace

bool LnTransRV::Init() {
  if (!BasisReady("Tried to initialize LnTrans distrib. before its PreTransRV basis.")) return false;
  GenericRV& basis = *PreTransRV;
  // The negated test refuses a NaN bound too.
  if (!(basis.Min > 0)) {
    return Refuse(WarningLevel::kUndefinedOperation, "Tried to initialize LnTrans with PreTransRV basis having values <= 0.");
  }
  return Accept("LnTrans", kLnTransFamily, std::log(basis.Min), std::log(basis.Max),
                "LnTrans(" + basis.Name + ")");
}

double LnTransRV::Forward(double x) const { return std::log(x); }

double LnTransRV::Backward(double y) const { return std::exp(y); }

// The way back is x = e^y, whose derivative is e^y again.
long double LnTransRV::Stretch(double y, double) const { return std::exp(static_cast<long double>(y)); }

}  // namespace quorv
