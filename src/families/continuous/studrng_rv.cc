#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "families/continuous/gamma_family.h"
#include "families/continuous/normal_range_moments.h"
#include "families/continuous/studentized_range.h"
#include "families/continuous/test_statistic_family.h"
#include "framework/family_registry.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"

namespace quorv {
namespace {

constexpr int16_t kSmallestNSamples = 2;
constexpr const char* kTooBig = "Cannot initialize studentized range with df or nsamples > 32767.";
/// The range searched for the upper bound, and the point whose probability
/// scales every other one.
constexpr double kProvisionalMax = 1000;

double Infinite() { return std::numeric_limits<double>::infinity(); }

}  // namespace

StudRngRV::StudRngRV() {
  Continuous = kContinuous;
  SetNative({FunctionCode::CDF, FunctionCode::RawMoment, FunctionCode::CenMoment});
}

bool StudRngRV::Init(int16_t degrees, int16_t nSamples) {
  BeginInit();
  if (degrees < 1 || nSamples < kSmallestNSamples) {
    return Refuse(WarningLevel::kRefusedParameters, "Cannot initialize studentized range with df, nsamples = " +
                                                        IntegerString(degrees) + ", " + IntegerString(nSamples));
  }
  if (nSamples > kMaxNSamples) {
    return Refuse(WarningLevel::kRefusedParameters, "Cannot initialize studentized range with nsamples = " +
                                                        IntegerString(nSamples) + ": its probabilities hold for 2 to " +
                                                        IntegerString(kMaxNSamples) + " samples.");
  }
  df = degrees;
  NSamples = nSamples;
  Min = 0;
  Max = kProvisionalMax;
  // The algorithm's sum levels off below 1 (about 0.9997 for df 5 and 3
  // samples): scaled by its value at the top of the range, the CDF reaches 1
  // there, and the search below finds the 0.99999999 quantile inside the
  // range instead of running into its end.
  Plateau = StudentizedRangeProbability(kProvisionalMax, degrees, nSamples);
  Max = GenericRV::InverseCDF(UpperTailProb());
  return Accept(kStudRngFamily, {IntegerString(degrees), IntegerString(nSamples)});
}

double StudRngRV::CDF(double q) {
  if (q <= Min) return 0;
  if (q >= Max) return 1;
  return std::min(1.0, StudentizedRangeProbability(q, df, NSamples) / Plateau);
}

bool StudRngRV::MomentDiverges(int power) const { return power > 0 && power >= df; }

double StudRngRV::RawMoment(int power) {
  if (MomentDiverges(power)) {
    Warn(WarningLevel::kUndefinedMeasure, "StudRng raw moment " + IntegerString(power) + " does not exist for df = " + IntegerString(df) + ".");
    return Infinite();
  }
  // Q = W / s with W and s independent: E[Q^k] = E[W^k] E[s^-k], the true
  // moments and not those of the algorithm's truncated CDF.
  if (power == 0) return 1;
  return NormalRangeMoment(NSamples, power) * InverseRootChiSquareMoment(df, power);
}

double StudRngRV::CenMoment(int power) {
  // About an infinite mean (df = 1) the generic integrand would be NaN.
  if (MomentDiverges(power)) {
    Warn(WarningLevel::kUndefinedMeasure, "StudRng central moment " + IntegerString(power) + " does not exist for df = " + IntegerString(df) + ".");
    return Infinite();
  }
  // The binomial expansion over the raw moments, each exact to about 1e-10.
  double mean = RawMoment(1);
  long double sum = 0;
  long double binomial = 1;
  for (int j = power; j >= 0; --j) {
    sum += binomial * RawMoment(j) * std::pow(static_cast<long double>(-mean), power - j);
    binomial = binomial * j / (power - j + 1);
  }
  return static_cast<double>(sum);
}

double StudRngRV::MMMSD() {
  if (MomentDiverges(1)) {
    Warn(WarningLevel::kUndefinedMeasure, "StudRng MMMSD does not exist for df = " + IntegerString(df) + ".");
    return 0;
  }
  return GenericRV::MMMSD();
}

double StudRngRV::Variance() {
  if (MomentDiverges(2)) {
    Warn(WarningLevel::kUndefinedMeasure, "StudRng variance does not exist for df = " + IntegerString(df) + ".");
    return Infinite();
  }
  return GenericRV::Variance();
}

std::optional<std::vector<ParameterSpec>> StudRngRV::OwnParameters() const {
  return std::vector<ParameterSpec>{{static_cast<double>(df), ParameterRange::kAbove, 1, 0, kTooBig},
      {static_cast<double>(NSamples), ParameterRange::kAbove, kSmallestNSamples, 0, kTooBig}};
}

void StudRngRV::Reinit(std::span<const double> parameters) { Init(static_cast<int16_t>(parameters[0]), static_cast<int16_t>(parameters[1])); }

}  // namespace quorv
