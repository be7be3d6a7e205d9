#include <cmath>

#include "families/continuous/test_statistic_family.h"
#include "framework/family_registry.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "numeric/power_of.h"

namespace quorv {
namespace {

constexpr int16_t kSmallestSampleSize = 5;

// Dallal and Wilkinson, The American Statistician 40 (1986): an analytic
// approximation to the upper-tail probability of the Lilliefors statistic.
constexpr int16_t kLargestFittedSize = 100;  // larger samples are scaled to this size
constexpr double kSizeScalePower = 0.49;
constexpr double kSizeShift = 2.78019;
constexpr double kQuadratic = -7.01256;
constexpr double kLinear = 2.99587;
constexpr double kConstant = -0.122119;
constexpr double kRootTerm = 0.974598;
constexpr double kReciprocalTerm = 1.67997;
constexpr double kLargestFittedP = 0.1;  // the fit holds for p up to here; above it, 1

}  // namespace

LillieforsRV::LillieforsRV() {
  Continuous = kContinuous;
  SetNative(FunctionCode::CDF);
}

bool LillieforsRV::Init(int16_t sampleSize) {
  BeginInit();
  if (sampleSize < kSmallestSampleSize) {
    return Refuse(WarningLevel::kRefusedParameters, "Tried to initialize Lilliefors distribution with SampleSize < 5.");
  }
  SampleSize = sampleSize;
  double n = sampleSize;
  StatisticScale = 1;
  if (sampleSize > kLargestFittedSize) {
    StatisticScale = static_cast<double>(PowerOf(n / kLargestFittedSize, kSizeScalePower));
    n = kLargestFittedSize;
  }
  ShiftedSize = n + kSizeShift;
  RootShiftedSize = std::sqrt(ShiftedSize);
  RootSizeTerm = kRootTerm / std::sqrt(n);
  ReciprocalSizeTerm = kReciprocalTerm / n;
  Min = 0;
  Max = 1;
  return Accept(kLillieforsFamily, {IntegerString(sampleSize)});
}

double LillieforsRV::CDF(double x) {
  x *= StatisticScale;  // a larger sample is scaled to the largest fitted size
  double p = std::exp(kQuadratic * x * x * ShiftedSize + kLinear * x * RootShiftedSize + kConstant +
                      RootSizeTerm + ReciprocalSizeTerm);
  return p <= kLargestFittedP ? p : 1;
}

std::optional<std::vector<ParameterSpec>> LillieforsRV::OwnParameters() const {
  return std::vector<ParameterSpec>{{static_cast<double>(SampleSize), ParameterRange::kAbove, 1, 0,
       "Tried to initialize Lilliefors distribution with SampleSize > 32767."}};
}

void LillieforsRV::Reinit(std::span<const double> parameters) { Init(static_cast<int16_t>(parameters[0])); }

}  // namespace quorv
