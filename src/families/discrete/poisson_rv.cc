#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "families/discrete/discrete_family.h"
#include "framework/family_registry.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "numeric/lgamma_value.h"

namespace quorv {

namespace {


}  // namespace

PoissonRV::PoissonRV() {
  Continuous = kDiscrete;
  SetNative({FunctionCode::PDF, FunctionCode::CDF, FunctionCode::RawMoment, FunctionCode::Mean,
             FunctionCode::Variance});
}

bool PoissonRV::Init(double u) {
  BeginInit();
  if (!(u >= 0)) {  // NaN is refused with the same message
    return Refuse(WarningLevel::kRefusedParameters, "Tried to initialize Poisson distrib. with U < 0");
  }
  if (u > kMaxU) {
    return Refuse(WarningLevel::kRefusedParameters, "Tried to initialize Poisson distrib. with U > 1000000");
  }
  U = u;
  LnU = std::log(static_cast<long double>(u));
  Min = 0;

  // The range loop: Max is one past the first count whose cumulative sum
  // passes UpperTailProb. The same sums, continued until the terms no longer
  // change them, are the CDF and the walk's table.
  const long double threshold = Quorv().Constants.UpperTailProb;
  std::vector<long double> sums;
  long double sum = 0;
  int64_t max = -1;
  for (int64_t k = 0;; ++k) {
    long double next = sum + Term(static_cast<long double>(k));
    // Past the mode each term is smaller than the one before, so once a term
    // leaves the sum unchanged every later one does too.
    bool settled = next == sum && static_cast<double>(k) > u;
    sums.push_back(next);
    sum = next;
    if (max < 0 && sum > threshold) max = k + 1;
    if (max >= 0 && k >= max && settled) break;
  }
  Max = static_cast<double>(max);
  NValues = static_cast<int32_t>(max + 1);
  Cum.Adopt(std::move(sums), NValues);
  return Accept(kPoissonFamily, {NumberString(u)});
}

long double PoissonRV::Term(long double k) const {
  if (U == 0) return k == 0 ? 1 : 0;  // the point mass at 0
  return std::exp(k * LnU - U - LgammaValue(k + 1));
}

bool PoissonRV::LegalValue(double x) { return std::isfinite(x) && std::nearbyint(x) == x && x >= 0; }

double PoissonRV::NearestLegal(double x) { return x >= 0.5 ? std::nearbyint(x) : 0; }

double PoissonRV::IthValue(int32_t i) { return i - 1.0; }

double PoissonRV::Random() { return Cum.Random(*this); }

long double PoissonRV::PDF(double x) {
  if (!LegalValue(x)) return 0;
  return Term(x);
}

double PoissonRV::CDF(double x) {
  if (!(x >= 0) || !Cum.Built()) return 0;  // no count below 0; NaN too
  // Beyond the table the sum no longer changes.
  double last = Cum.Size() - 1.0;
  int32_t k = static_cast<int32_t>(std::min(std::trunc(x), last));
  return std::min(1.0, static_cast<double>(Cum.SumThrough(k + 1)));
}

double PoissonRV::InverseCDF(double p) { return Cum.InverseCDF(*this, p); }

double PoissonRV::RawMoment(int power) {
  if (power == 0) return 1;
  if (power == 1) return U;
  if (power == 2) return U + U * U;
  if (power < 0) {
    // The count 0 has probability e^-U > 0, so E[X^k] is infinite.
    Warn(WarningLevel::kUndefinedMeasure, "Poisson raw moment of negative power undefined.");
    return 0;
  }
  return RawMomentOverValues(*this, power);
}

double PoissonRV::Mean() { return U; }
double PoissonRV::Variance() { return U; }

}  // namespace quorv
