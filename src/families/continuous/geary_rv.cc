#include <cmath>

#include "families/continuous/test_statistic_family.h"
#include "framework/family_registry.h"
#include "framework/messages.h"
#include "framework/normal_rv.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"

namespace quorv {
namespace {

// Geary's ratio of normal samples: its mean sqrt(2/pi) and its standard
// deviation times sqrt(n), to the four digits of the approximation.
constexpr double kGearyMean = 0.7979;
constexpr double kGearyScaledSD = 0.2123;

}  // namespace

GearyRV::GearyRV() {
  Continuous = kContinuous;
  SetNative({FunctionCode::CDF, FunctionCode::InverseCDF});
}

bool GearyRV::Init(int16_t sampleSize) {
  BeginInit();
  if (sampleSize <= 0) {
    return Refuse(WarningLevel::kRefusedParameters, "Tried to initialize Geary distribution with sample size < 1.");
  }
  SampleSize = sampleSize;
  RootN = std::sqrt(static_cast<double>(sampleSize));
  // The ratio is never negative; the approximation's own tail below 0 is
  // negligible from SampleSize 2 on (8.6e-5 at SampleSize 1).
  Min = 0;
  Max = GearyRV::InverseCDF(UpperTailProb());
  return Accept(kGearyFamily, {IntegerString(sampleSize)});
}

double GearyRV::CDF(double x) { return StdNormal().CDF((x - kGearyMean) * RootN / kGearyScaledSD); }

double GearyRV::InverseCDF(double p) { return kGearyScaledSD * StdNormal().InverseCDF(p) / RootN + kGearyMean; }

std::optional<std::vector<ParameterSpec>> GearyRV::OwnParameters() const {
  return std::vector<ParameterSpec>{{static_cast<double>(SampleSize), ParameterRange::kAbove, 1, 0,
       "Tried to initialize Geary distribution with sample size > 32767."}};
}

void GearyRV::Reinit(std::span<const double> parameters) { Init(static_cast<int16_t>(parameters[0])); }

}  // namespace quorv
