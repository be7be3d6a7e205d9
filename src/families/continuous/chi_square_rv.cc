#include <cmath>

#include "families/continuous/gamma_family.h"
#include "framework/family_registry.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"

namespace quorv {
namespace {

constexpr double kChiSquareRate = 0.5;

}  // namespace

ChiSquareRV::ChiSquareRV() {
  Continuous = kContinuous;
  Native = GammaPart.Native;  // it computes exactly what its part computes
}

bool ChiSquareRV::Init(int16_t degrees) {
  ClearCaches();
  if (degrees <= 0) {
    Warn(WarningLevel::kRefusedParameters, "Tried to initialize ChiSquare distribution with df < 1.");
    return false;
  }
  df = degrees;
  dfReal = degrees;
  GammaPart.Init(dfReal / 2, kChiSquareRate);
  FamilyCode = kChiSquareFamily;
  Min = GammaPart.Min;
  Max = GammaPart.Max;
  BuildName("ChiSquare", {IntegerString(degrees)});
  Initialized = true;
  return true;
}

long double ChiSquareRV::PDF(double x) { return GammaPart.PDF(x); }
double ChiSquareRV::CDF(double x) { return GammaPart.CDF(x); }
double ChiSquareRV::InverseCDF(double p) { return GammaPart.InverseCDF(p); }
double ChiSquareRV::Random() { return GammaPart.Random(); }
double ChiSquareRV::RawMoment(int power) { return GammaPart.RawMoment(power); }
double ChiSquareRV::Mean() { return dfReal; }
double ChiSquareRV::Variance() { return 2 * dfReal; }
double ChiSquareRV::RelSkewness() { return std::sqrt(8 / dfReal); }
double ChiSquareRV::Kurtosis() { return 12 / dfReal + 3; }

void ChiSquareRV::ReportParameters(ParameterList& list) {
  if (NextIsFree(list)) AddParameterAbove(list, df, 1);
}

void ChiSquareRV::SetParameters(ParameterList& list) {
  Quorv().LastWarning = 0;
  double dfValue = NextIsFree(list) ? TakeParameterAbove(list, 1) : df;
  int16_t degrees = 0;
  if (!RoundedCount(dfValue, "Tried to initialize ChiSquare distribution with df > 32767.", degrees)) {
    ClearCaches();  // as a refused Init leaves it
    return;
  }
  Init(degrees);
}

}  // namespace quorv
