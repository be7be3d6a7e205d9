#include <algorithm>
#include <cmath>

#include "families/continuous/beta_family.h"
#include "framework/family_registry.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "framework/uniform_rv.h"
#include "numeric/incomplete_beta.h"
#include "numeric/ln_gamma.h"

namespace quorv {
namespace {

constexpr size_t kLnFour = 4;  // index of ln 4 in the table of ln i


}  // namespace

BetaRV::BetaRV() {
  Continuous = kContinuous;
  SetNative({FunctionCode::Random, FunctionCode::PDF, FunctionCode::CDF, FunctionCode::Mean,
             FunctionCode::Variance, FunctionCode::RelSkewness, FunctionCode::Kurtosis});
}

bool BetaRV::Init(double a, double b) {
  BeginInit();
  if (!(a > 0 && b > 0)) {  // NaN is refused with the same message
    return RefuseShapes("Tried to initialize Beta distrib. with A or B <= 0", a, b);
  }
  if (std::min(a, b) < kSmallestShape || std::max(a, b) > kLargestShape) {
    return RefuseShapes("Tried to initialize Beta distrib. with A or B outside 1E-10 .. 1000000", a, b);
  }
  A = a;
  B = b;
  Min = LowerTailProb();
  Max = 1 - LowerTailProb();
  LnBetaAB = LnGamma(a) + LnGamma(b) - LnGamma(a + b);
  ShapeTerm = BetaShapeTerm(a, b);
  CDFNoise = IncompleteBetaNoise(a, b);
  SumAB = a + b;
  double smaller = std::min(a, b);
  Spread = smaller <= 1 ? smaller : std::sqrt((2 * a * b - SumAB) / (SumAB - 2));
  Offset = a + Spread;
  return Accept(kBetaFamily, {NumberString(a), NumberString(b)});
}

bool BetaRV::RefuseShapes(const char* message, double a, double b) {
  Refuse(WarningLevel::kRefusedParameters, message);
  WriteMessageLine("Requested values were " + NumberString(a) + " and " + NumberString(b));
  return false;
}

// Cheng's algorithm BA (R. C. H. Cheng, Communications of the ACM 21, 1978).
double BetaRV::Random() {
  const double lnFour = Quorv().LnOfInteger[kLnFour];
  for (;;) {
    double u1 = StdUniform().Random();
    double u2 = StdUniform().Random();
    // A logarithm of 0 would decide the draw by itself (accept or reject
    // whatever the shapes), so such deviates are drawn again.
    if (!(u1 > 0 && u1 < 1 && u2 > 0)) continue;
    double v = std::log(u1 / (1 - u1)) / Spread;
    double w = A * std::exp(v);
    // With W beyond the double range, ln(SumAB / (B + W)) is ln SumAB - ln W
    // and ln W = ln A + V, so the test still decides and an accepted W gives 1.
    double lnShare = std::isinf(w) ? std::log(SumAB) - (std::log(A) + v) : std::log(SumAB / (B + w));
    if (std::log(u1 * u1 * u2) <= SumAB * lnShare + Offset * v - lnFour) {
      return std::isinf(w) ? 1 : w / (B + w);
    }
  }
}

long double BetaRV::PDF(double x) {
  if (x < 0 || x > 1) {
    Warn(WarningLevel::kOutsideSupport, "Beta distribution goes from 0 to 1.");
    return 0;
  }
  const long double lx = x;
  // At an end the factor x^(A-1) (or (1-x)^(B-1)) is 1 when its exponent is 0
  // and 0 or infinite otherwise; an infinite density counts as 0 there.
  if (x == 0) return A == 1 ? std::exp((B - 1) * std::log(1 - lx) - LnBetaAB) : 0;
  if (x == 1) return B == 1 ? std::exp((A - 1) * std::log(lx) - LnBetaAB) : 0;
  return std::exp((A - 1) * std::log(lx) + (B - 1) * std::log(1 - lx) - LnBetaAB);
}

double BetaRV::CDF(double x) {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  return BETAI(A, B, x, ShapeTerm);
}

double BetaRV::Mean() { return A / SumAB; }

double BetaRV::Variance() { return A * B / (SumAB * SumAB * (SumAB + 1)); }

double BetaRV::RelSkewness() {
  return 2 * (B - A) * std::sqrt(SumAB + 1) / (std::sqrt(A * B) * (SumAB + 2));
}

double BetaRV::Kurtosis() {
  return 3 * (1 + SumAB) * (A * B * (SumAB - 6) + 2 * SumAB * SumAB) /
         (A * B * (SumAB + 2) * (SumAB + 3));
}

std::optional<std::vector<ParameterSpec>> BetaRV::OwnParameters() const {
  return std::vector<ParameterSpec>{{A, ParameterRange::kAbove, 0}, {B, ParameterRange::kAbove, 0}};
}

void BetaRV::Reinit(std::span<const double> parameters) { Init(parameters[0], parameters[1]); }

}  // namespace quorv
