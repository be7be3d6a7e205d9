/*
 * Student's t distribution, computed largely through its square, which follows F(1, df). Init has
 * to set up FPart first, because the noise level and both bounds are read from it. CDF and Random
 * then unfold FPart's results onto the two signs of t, while PDF uses a closed form with constants
 * prepared by Init.
 */
#include <cmath>
#include <limits>
#include <numbers>

#include "families/continuous/beta_family.h"
#include "families/continuous/gamma_family.h"
#include "framework/family_registry.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "framework/uniform_rv.h"
#include "numeric/ln_gamma.h"

namespace quorv {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

}  // namespace

tRV::tRV() {
  Continuous = kContinuous;
  SetNative({FunctionCode::PDF, FunctionCode::CDF, FunctionCode::Random});
}

bool tRV::Init(int16_t degrees) {
  BeginInit();
  if (degrees < 1) {
    return Refuse(WarningLevel::kRefusedParameters, "Tried to initialize t distrib. with non-positive degrees of freedom.");
  }
  df = degrees;
  dfReal = degrees;
  FPart.Init(1, dfReal);
  // 0.5 +- F(x^2)/2: half F's jumps, against a tail half as large.
  CDFNoise = FPart.CDFNoise;
  // The gamma ratio stays in logarithms because each gamma alone overflows for large df.
  LnDensityConstant = static_cast<long double>(LnGamma((1 + dfReal) / 2)) - LnGamma(dfReal / 2);
  DensityDivisor = std::sqrt(std::numbers::pi_v<long double> * dfReal);
  // t squared is F(1, df): the far quantile of |t| is the root of F's.
  Max = std::sqrt(FPart.Max);
  Min = -Max;
  return Accept(ktFamily, {IntegerString(degrees)});
}

long double tRV::PDF(double x) {
  const long double scaledSquare = static_cast<long double>(x) * x / dfReal + 1;
  return std::exp(LnDensityConstant - std::log(scaledSquare) * (1 + dfReal) / 2) / DensityDivisor;
}

double tRV::CDF(double x) {
  double s = FPart.CDF(x * x);  // P(|t| <= |x|)
  // Half of s lies on each side of 0: s = 0.9 gives 0.95 for x > 0 and 0.05 for -x.
  return x >= 0 ? 0.5 + s / 2 : 0.5 - s / 2;
}

double tRV::Random() {
  double f = FPart.Random();
  double u = StdUniform().Random();
  // An independent uniform draw restores the sign that squaring lost.
  return u <= 0.5 ? -std::sqrt(f) : std::sqrt(f);
}

double tRV::Mean() { return 0; }

double tRV::Variance() {
  if (df <= 2) {
    Warn(WarningLevel::kUndefinedMeasure, "t variance does not exist for df <= 2.");
    return kInfinity;
  }
  return dfReal / (dfReal - 2);
}

double tRV::RelSkewness() { return 0; }

double tRV::Kurtosis() {
  if (df <= 4) {
    Warn(WarningLevel::kUndefinedMeasure, "t kurtosis does not exist for df <= 4.");
    return kInfinity;
  }
  // The first term is the excess over the normal's 3: df = 10 gives 1 + 3 = 4.
  return 6 / (dfReal - 4) + 3;
}

std::optional<std::vector<ParameterSpec>> tRV::OwnParameters() const {
  return std::vector<ParameterSpec>{{static_cast<double>(df), ParameterRange::kAbove, 1, 0, "Tried to initialize t distrib. with df > 32767."}};
}

void tRV::Reinit(std::span<const double> parameters) { Init(static_cast<int16_t>(parameters[0])); }

}  // namespace quorv
