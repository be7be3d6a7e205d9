#include <cmath>
#include <numbers>

#include "families/continuous/location_scale_family.h"
#include "framework/family_registry.h"

namespace quorv {
namespace {

constexpr double kHalfPi = std::numbers::pi / 2;

}  // namespace

// InverseCDF is marked as the family's own although the generic inverse of
// the CDF computes it.
CosineRV::CosineRV() {
  Continuous = kContinuous;
  SetNative({FunctionCode::PDF, FunctionCode::CDF, FunctionCode::InverseCDF});
}

bool CosineRV::Init() {
  BeginInit();
  Min = 0;
  Max = kHalfPi;
  return AcceptNamed(kCosineFamily, "Cosine");
}

long double CosineRV::PDF(double x) {
  if (x < 0 || x > kHalfPi) return 0;
  return std::cos(static_cast<long double>(x));
}

double CosineRV::CDF(double x) {
  if (x < 0) return 0;
  if (x >= kHalfPi) return 1;
  return std::sin(x);
}

// Nothing to report or set; LastWarning is left alone as well.
void CosineRV::ReportParameters(ParameterList&) {}
void CosineRV::SetParameters(ParameterList&) {}

}  // namespace quorv
