#include <cmath>
#include <numbers>

#include "families/continuous/test_statistic_family.h"
#include "framework/family_registry.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "numeric/half_step_gamma_ratio.h"

namespace quorv {
namespace {

constexpr int16_t kSmallestSampleSize = 3;

}  // namespace

rPearsonRV::rPearsonRV() {
  Continuous = kContinuous;
  SetNative({FunctionCode::CDF, FunctionCode::InverseCDF, FunctionCode::PDF, FunctionCode::RawMoment,
             FunctionCode::CenMoment, FunctionCode::Mean, FunctionCode::Variance});
}

bool rPearsonRV::Init(int16_t sampleSize) {
  BeginInit();
  if (sampleSize < kSmallestSampleSize) {
    return Refuse(WarningLevel::kRefusedParameters, "Tried to initialize r distrib. with sample size < 3.");
  }
  SampleSize = sampleSize;
  dfT = static_cast<int16_t>(sampleSize - 2);
  tPart.Init(dfT);
  // 1 / B(1/2, dfT/2) = Gamma((dfT + 1)/2) / (sqrt(pi) Gamma(dfT/2)), the
  // constant of the stretched beta's density.
  DensityConstant =
      1 / (std::sqrt(std::numbers::pi_v<long double>) * HalfStepGammaRatio((dfT + 1) / 2.0L));
  Min = rPearsonRV::InverseCDF(1 - UpperTailProb());
  Max = -Min;
  return Accept(krPearsonFamily, {IntegerString(sampleSize)});
}

double rPearsonRV::CDF(double r) {
  // |r| = 1 is the end of the support, where t is infinite.
  if (r <= -1) return 0;
  if (r >= 1) return 1;
  return tPart.CDF(r * std::sqrt(dfT / (1 - r * r)));
}

long double rPearsonRV::PDF(double r) {
  // (1 - r^2)^((n - 4)/2) / B(1/2, (n - 2)/2): Beta((n-2)/2, (n-2)/2) on [-1, 1].
  // A difference of the CDF through t loses every digit near r = 0, where
  // t = r sqrt(dfT / (1 - r^2)) changes by less than the step.
  if (r <= -1 || r >= 1) return 0;
  long double oneMinusSquare = (1.0L - r) * (1.0L + r);
  return DensityConstant * std::exp((dfT - 2) / 2.0L * std::log(oneMinusSquare));
}

double rPearsonRV::RawMoment(int power) {
  // r^2 is Beta(1/2, dfT/2): E[r^2m] = prod over j < m of (2j + 1) / (n - 1 + 2j);
  // the odd moments vanish by symmetry.
  if (power % 2 != 0) return 0;
  long double product = 1;
  for (int j = 0; j < power / 2; ++j) product *= (2.0L * j + 1) / (SampleSize - 1 + 2.0L * j);
  return static_cast<double>(product);
}

double rPearsonRV::CenMoment(int power) { return RawMoment(power); }

double rPearsonRV::Mean() {
  Quorv().LastWarning = 0;
  return 0;
}

double rPearsonRV::Variance() {
  Quorv().LastWarning = 0;
  return 1.0 / (SampleSize - 1);
}

double rPearsonRV::InverseCDF(double p) {
  double t = tPart.InverseCDF(p);
  // Inverts t = r sqrt(dfT / (1 - r^2)). With t = 2 and dfT = 8 this is 0.5, so g is 1/3 and r
  // about 0.577.
  double scaledSquare = t * t / dfT;
  double g = scaledSquare / (scaledSquare + 1);  // r^2
  // Squaring lost the sign, so it is taken from t.
  return t < 0 ? -std::sqrt(g) : std::sqrt(g);
}

std::optional<std::vector<ParameterSpec>> rPearsonRV::OwnParameters() const {
  return std::vector<ParameterSpec>{{static_cast<double>(SampleSize), ParameterRange::kAbove, kSmallestSampleSize, 0,
       "Tried to initialize r distrib. with sample size > 32767."}};
}

void rPearsonRV::Reinit(std::span<const double> parameters) { Init(static_cast<int16_t>(parameters[0])); }

}  // namespace quorv
