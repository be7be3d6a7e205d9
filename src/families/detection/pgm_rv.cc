#include <algorithm>
#include <cmath>
#include <memory>

#include "families/continuous/exponential_sum_family.h"
#include "families/derived/cdf_moments.h"
#include "families/derived/order_family.h"
#include "families/detection/pgm_rv.h"
#include "families/detection/detection_family.h"
#include "families/discrete/discrete_family.h"
#include "framework/family_registry.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"

namespace quorv {
namespace {

// The grain counts cut off at either end hold less than this probability each.
constexpr long double kTailThreshold = 0.0001L;
// The largest sample OrderIID takes.
constexpr int32_t kMaxGrainsInAComponent = 5000;

constexpr const char* kIllegalParameters = "Tried to initialize PGM with illegal parms.";

}  // namespace

PGMRV::PGMRV() {
  TailThreshold = static_cast<double>(kTailThreshold);
  Continuous = kContinuous;
}

PGMRV::~PGMRV() {
  // The components lean on GrainTime: they go before it does.
  ReleaseComponents();
}

bool PGMRV::Init(int16_t crit, int16_t nGrains, double rate1, double rate2, double dur) {
  BeginInit();
  if (crit < 1 || crit > nGrains || !(rate1 > 0) || !(rate2 > 0) || !(dur > 0) || !std::isfinite(rate1) ||
      !std::isfinite(rate2) || !std::isfinite(dur)) {
    return Refuse(WarningLevel::kRefusedParameters, kIllegalParameters);
  }
  // Objects of their own until the parameters are accepted, so that a
  // refused Init keeps what the object had.
  auto respExponential = std::make_unique<ExponentialRV>();
  auto grainTime = std::make_unique<ExpSumTRV>();
  if (!respExponential->Init(rate1) || !grainTime->Init(rate1, rate2, dur)) {
    return Refuse(WarningLevel::kRefusedParameters, kIllegalParameters);
  }
  double prResp = respExponential->CDF(dur);
  BinomialRV responding;
  if (!responding.Init(nGrains, prResp)) {
    return Refuse(WarningLevel::kRefusedParameters, kIllegalParameters);
  }
  // Each cut walks the counts from its own end towards the other and stops
  // there at the latest, so that a single count (Crit = NGrains) is a range
  // of its own however little probability it has; the cuts cross only when
  // both walks pass each other without gathering the threshold.
  int32_t kLo = crit;
  for (long double tail = responding.PDF(kLo); tail < kTailThreshold && kLo < nGrains;) {
    tail += responding.PDF(++kLo);
  }
  int32_t kHi = nGrains;
  for (long double tail = responding.PDF(kHi); tail < kTailThreshold && kHi > crit;) {
    tail += responding.PDF(--kHi);
  }
  if (kHi < kLo) {
    Warn(WarningLevel::kRefusedParameters, "Tried to initialize PGM with too small probability of response.");
    kLo = crit;
    kHi = nGrains;
  }
  int32_t count = kHi - kLo + 1;
  if (count > MixtureRV::kMaxComponents) {
    return Refuse(WarningLevel::kRefusedParameters, "Binomial basis of PGM requires too many distributions in mixture.");
  }
  if (kHi > kMaxGrainsInAComponent) {
    return Refuse(WarningLevel::kRefusedParameters, "Tried to initialize PGM with more responding grains than an order statistic takes.");
  }
  std::vector<double> weights;
  long double captured = 0;
  for (int32_t k = kLo; k <= kHi; ++k) {
    long double p = responding.PDF(k);
    weights.push_back(static_cast<double>(p));
    captured += p;
  }
  if (!(captured > 0)) {
    return Refuse(WarningLevel::kRefusedParameters, "Tried to initialize PGM with too small probability of response.");
  }

  ReleaseComponents();
  RespExponential = std::move(respExponential);
  GrainTime = std::move(grainTime);
  for (int32_t j = 0; j < count; ++j) {
    auto component = std::make_unique<OrderIIDRV>();
    component->ShareBasis(*GrainTime);
    component->Init(crit, static_cast<int16_t>(kLo + j));
    AddComponent(static_cast<double>(weights[static_cast<size_t>(j)] / captured), std::move(component));
  }
  if (!MixtureRV::Init()) return false;

  Crit = crit;
  NGrains = nGrains;
  KLo = static_cast<int16_t>(kLo);
  KHi = static_cast<int16_t>(kHi);
  Rate1 = rate1;
  Rate2 = rate2;
  Dur = dur;
  PrResp = prResp;
  CapturedMass = static_cast<double>(captured);
  Continuous = kContinuous;
  Min = 0;
  Max = dur + StdExponential().Max / rate2;
  Min = InverseCDF(LowerTailProb());
  Max = InverseCDF(UpperTailProb());
  return Accept(kPGMFamily,
                {IntegerString(crit), IntegerString(nGrains), NumberString(rate1), NumberString(rate2), NumberString(dur)},
                " -> Pr(Resp)=" + NumberString(CapturedMass));
}

double PGMRV::RawMoment(int power) { return CDFRawMoment(*this, power); }

double PGMRV::Variance() {
  Quorv().LastWarning = 0;
  return CDFCentredMoment(*this, CDFMean(*this), 2);
}

void PGMRV::ReportParameters(ParameterList& list) { ReportOwnParameters(list, *OwnParameters()); }

// Unlike the simple families' sets, this one leaves LastWarning as it was.
// Init releases the current components itself once it has accepted the new
// parameters, so that a refusal leaves a whole object.
void PGMRV::SetParameters(ParameterList& list) { SetOwnParameters(list); }

std::optional<std::vector<ParameterSpec>> PGMRV::OwnParameters() const {
  return std::vector<ParameterSpec>{{static_cast<double>(Crit), ParameterRange::kAbove, 1, 0, kIllegalParameters},
                                    {static_cast<double>(NGrains), ParameterRange::kAbovePrevious, 0, 0, kIllegalParameters},
                                    {Rate1, ParameterRange::kAbove, 0},
                                    {Rate2, ParameterRange::kAbove, 0},
                                    {Dur, ParameterRange::kAbove, 0}};
}

void PGMRV::Reinit(std::span<const double> parameters) {
  Init(static_cast<int16_t>(parameters[0]), static_cast<int16_t>(parameters[1]), parameters[2], parameters[3],
       parameters[4]);
}

}  // namespace quorv
