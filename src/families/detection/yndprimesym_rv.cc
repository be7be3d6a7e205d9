#include <cmath>

#include "families/detection/detection_family.h"
#include "framework/family_registry.h"
#include "framework/messages.h"
#include "framework/normal_rv.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"

namespace quorv {
namespace {

constexpr const char* kIllegalParameters = "Tried to initialize YNdPrimeSym with illegal parms.";

}  // namespace

YNdPrimeSymRV::YNdPrimeSymRV() = default;

bool YNdPrimeSymRV::Init(int16_t sampleSize, double trueDP, double adjust) {
  BeginInit();
  double prHit = StdNormal().CDF(trueDP / 2);
  // The rates must stay inside the open range of the z-score's rates; an
  // Adjust of 1 or more would move the extreme counts past their neighbours.
  bool legal = prHit > LowerTailProb() && prHit < UpperTailProb() && adjust >= 0 && adjust <= UpperTailProb() &&
               ZfromPRV::Accepts(sampleSize, prHit, adjust);
  if (!legal) return Refuse(WarningLevel::kRefusedParameters, kIllegalParameters);  // NaN too
  if (!Build(sampleSize, prHit, sampleSize, 1 - prHit, adjust)) return false;
  TrueDP = trueDP;
  return Accept(kYNdPrimeSymFamily, {IntegerString(sampleSize), NumberString(trueDP), NumberString(adjust)});
}

// Unlike YNdPrime's, this set leaves LastWarning as it was.
void YNdPrimeSymRV::SetParameters(ParameterList& list) { SetOwnParameters(list); }

std::optional<std::vector<ParameterSpec>> YNdPrimeSymRV::OwnParameters() const {
  return std::vector<ParameterSpec>{{static_cast<double>(NSigTrials), ParameterRange::kAbove, 0, 0, kIllegalParameters},
                                    {TrueDP, ParameterRange::kAny},
                                    {Adjust, ParameterRange::kAny}};
}

void YNdPrimeSymRV::Reinit(std::span<const double> parameters) {
  Init(static_cast<int16_t>(parameters[0]), parameters[1], parameters[2]);
}

}  // namespace quorv
