#include <cmath>
#include <numbers>

#include "families/continuous/closed_forms.h"
#include "families/continuous/location_scale_family.h"
#include "framework/messages.h"
#include "framework/normal_rv.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "framework/family_registry.h"
#include "numeric/func_obj.h"
#include "numeric/romberg.h"

namespace quorv {
namespace {

/// e^v / (1 + e^v) for v = Sigma·y + Mu, written as 1 / (1 + e^-v): the same
/// value, without the infinity over infinity that a large v gives the first form.
double LogisticOf(double mu, double sigma, double y) { return 1 / (1 + std::exp(-(sigma * y + mu))); }

// The moments are integrals over the normal logit, where the integrand is
// smooth and its weight is the normal density: over x the density piles up
// at an end of (0, 1) for a large Sigma, and for a small one the library's
// absolute tolerance of 1e-7 is larger than the variance itself.
constexpr double kMomentRelTolerance = 1e-12;
// The normal density beyond 12 is below 1e-32.
constexpr double kLogitSpan = 12;

/// (T(Mu + Sigma z) - center)^power times the standard normal density at z.
class LogitNormalMomentIntegrand : public FuncObj {
 public:
  LogitNormalMomentIntegrand(double mu, double sigma, double center, int power)
      : mu_(mu), sigma_(sigma), center_(center), power_(power) {}
  double Eval(double z) override {
    double d = LogisticOf(mu_, sigma_, z) - center_;
    // The normal object's density is 0 beyond its own cut.
    return std::pow(d, power_) * std::exp(-0.5 * z * z) / std::sqrt(2 * std::numbers::pi);
  }

 private:
  double mu_, sigma_, center_;
  int power_;
};

/// E[(T(Mu + Sigma Z) - center)^power]: the moments of the distribution, not
/// of its cut at the bounds (which would take 1e-8 off the mean of ExpoNo(0,3)).
double LogitNormalMoment(double mu, double sigma, double center, int power) {
  LogitNormalMomentIntegrand integrand(mu, sigma, center, power);
  long double result = 0;
  // Symmetric central moments are 0, which no relative tolerance reaches;
  // the last of Romberg's levels is then exact to rounding anyway.
  Romberg(-kLogitSpan, kLogitSpan, 0, kMomentRelTolerance, result, integrand);
  return static_cast<double>(result);
}

}  // namespace

ExpoNoRV::ExpoNoRV() {
  Continuous = kContinuous;
  CDFNoise = kNormalIntegralNoise;  // the normal integral (AS 66) of an increasing transform of x
  SetNative({FunctionCode::CDF, FunctionCode::Random, FunctionCode::PDF, FunctionCode::RawMoment,
             FunctionCode::CenMoment, FunctionCode::Variance});
}

bool ExpoNoRV::Init(double mu, double sigma) {
  BeginInit();
  if (!(sigma > 0)) {  // zero and NaN are refused with the same message
    return Refuse(WarningLevel::kRefusedParameters, "Trying to initialize ExpoNo distrib. with negative standard deviation.");
  }
  double min = LogisticOf(mu, sigma, StdNormal().Min);
  double max = LogisticOf(mu, sigma, StdNormal().Max);
  if (auto refusal = SpreadRefusal(min, max, "ExpoNo")) {  // far from Mu = 0 all round to 0 or 1
    return Refuse(WarningLevel::kRefusedParameters, *refusal);
  }
  Mu = mu;
  Sigma = sigma;
  Min = min;
  Max = max;
  return Accept(kExpoNoFamily, {NumberString(mu), NumberString(sigma)});
}

double ExpoNoRV::CDF(double x) {
  // Outside (0, 1) the logit has no value; the support lies inside.
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  return StdNormal().CDF((std::log(x / (1 - x)) - Mu) / Sigma);
}

long double ExpoNoRV::PDF(double x) {
  // The normal density of the logit times its derivative 1 / (x (1 - x)).
  if (x < Min || x > Max || x <= 0 || x >= 1) return 0;
  double z = (std::log(x / (1 - x)) - Mu) / Sigma;
  return StdNormal().PDF(z) / (static_cast<long double>(Sigma) * x * (1.0L - x));
}

double ExpoNoRV::RawMoment(int power) { return LogitNormalMoment(Mu, Sigma, 0, power); }

double ExpoNoRV::CenMoment(int power) { return LogitNormalMoment(Mu, Sigma, RawMoment(1), power); }

double ExpoNoRV::Variance() {
  Quorv().LastWarning = 0;
  return CenMoment(2);
}

double ExpoNoRV::Random() { return LogisticOf(Mu, Sigma, StdNormal().Random()); }

std::optional<std::vector<ParameterSpec>> ExpoNoRV::OwnParameters() const {
  return std::vector<ParameterSpec>{{Mu, ParameterRange::kAny}, {Sigma, ParameterRange::kAbove, 0}};
}

void ExpoNoRV::Reinit(std::span<const double> parameters) { Init(parameters[0], parameters[1]); }

}  // namespace quorv
