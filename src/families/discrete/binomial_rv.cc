#include <algorithm>
#include <cmath>
#include <limits>

#include "families/discrete/discrete_family.h"
#include "framework/family_registry.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"

namespace quorv {
namespace {

// The cases Approx records. Both expected counts above this: the normal
// approximation's case.
constexpr double kNormalApproxCount = 20;
// P (or Q) below this, with an expected count of at most kNormalApproxCount:
// the Poisson approximation's case.
constexpr double kPoissonApproxProb = 0.01;
// The central range must hold at least this much, or the run ends.
constexpr long double kLeastCaughtProbability = 0.9999L;
// The exact table runs from the mode until the terms fall below this fraction
// of the mode's, about 9.6 standard deviations out: what lies beyond is below
// 1e-20 in all, so the table's sums are the probabilities to extended precision.
constexpr long double kLnNegligibleRatio = -46.0517L;  // ln 1e-20

bool IsCount(double x) { return std::nearbyint(x) == x; }

}  // namespace

BinomialRV::BinomialRV() {
  Continuous = kDiscrete;
  SetNative({FunctionCode::PDF, FunctionCode::CDF, FunctionCode::RawMoment, FunctionCode::CenMoment,
             FunctionCode::Mean, FunctionCode::Variance, FunctionCode::RelSkewness, FunctionCode::Kurtosis});
}

bool BinomialRV::Init(int32_t n, double p) {
  BeginInit();
  if (n < 1) {
    return Refuse(WarningLevel::kRefusedParameters, "Tried to initialize Binomial distrib. with N < 1");
  }
  if (!(p >= 0 && p <= 1)) {  // NaN is refused with the same message
    return Refuse(WarningLevel::kRefusedParameters, "Tried to initialize Binomial distrib. with P outside [0, 1]");
  }
  N = n;
  P = p;
  NP = n * p;
  Q = 1 - p;
  NQ = n * Q;
  NPQ = NP * Q;

  // Approx records which approximation the case used to take (and its
  // Poisson, for 2 and 3); the answers all come from the exact probabilities.
  // No N that fits 32 bits gives a central range of 10^7 values, where an
  // approximation would pay: the widest, N = 2^31 - 1 at P = 0.5, has 2.7e5.
  if (NP > kNormalApproxCount && NQ > kNormalApproxCount) {
    Approx = kNormalApprox;
  } else if (P < kPoissonApproxProb) {
    Approx = kPoissonApprox;
    PoissonPart.Init(NP);
  } else if (Q < kPoissonApproxProb) {
    Approx = kMirroredPoissonApprox;
    PoissonPart.Init(NQ);
  } else {
    Approx = kExact;
  }
  BuildExactTable();
  SetCentralRange();
  Walk.Build(*this);
  return Accept(kBinomialFamily, {IntegerString(n), NumberString(p)});
}

void BinomialRV::SetCentralRange() {
  int32_t lo = static_cast<int32_t>(std::nearbyint(NP));  // 0 <= NP <= N
  int32_t hi = N;
  if (lo >= N) {
    lo = N - 1;
  } else {
    hi = lo + 1;
  }
  const long double enough = Quorv().Constants.UpperTailProb;
  long double sum = PDF(lo) + PDF(hi);
  while (sum < enough && (lo > 0 || hi < N)) {
    if (lo > 0) sum += PDF(--lo);
    if (hi < N) sum += PDF(++hi);
  }
  if (sum < kLeastCaughtProbability) {
    WriteDiagnosticLine("Failed to catch all probability in BinomialRV.Init.");
    StopWithMessage("SumPr = " + Scientific23(static_cast<double>(sum)));
  }
  Min = lo;
  Max = hi;
  NValues = hi - lo + 1;
}

void BinomialRV::BuildExactTable() {
  ExactPDF.clear();
  ExactCum.clear();
  if (P == 0 || P == 1) {  // all the probability on one count
    TableLo = P == 0 ? 0 : N;
    ExactPDF.push_back(1);
    ExactCum.push_back(1);
    return;
  }
  // ln P(k) - ln P(mode) by the ratios P(k+1)/P(k) = (N-k)P / ((k+1)Q), from
  // the mode outward: no binomial coefficient or power that could overflow,
  // and each step adds the rounding of one ratio and one logarithm.
  const auto n = static_cast<long double>(N);
  const long double p = P;
  const long double q = Q;
  const auto mode = static_cast<int32_t>(std::min(n, std::floor((n + 1) * p)));
  std::vector<long double> below;  // mode - 1, mode - 2, ...
  for (int32_t k = mode; k > 0;) {
    long double ln = (below.empty() ? 0 : below.back()) + std::log((k * q) / ((n - k + 1) * p));
    if (ln < kLnNegligibleRatio) break;
    below.push_back(ln);
    --k;
  }
  TableLo = mode - static_cast<int32_t>(below.size());
  ExactPDF.assign(below.rbegin(), below.rend());
  ExactPDF.push_back(0);
  for (int32_t k = mode; k < N;) {
    long double ln = ExactPDF.back() + std::log(((n - k) * p) / ((k + 1) * q));
    if (ln < kLnNegligibleRatio) break;
    ExactPDF.push_back(ln);
    ++k;
  }
  // The mode's probability is one over the sum of the ratios.
  long double total = 0;
  for (long double& term : ExactPDF) {
    term = std::exp(term);
    total += term;
  }
  ExactCum.reserve(ExactPDF.size());
  long double sum = 0;
  for (long double& term : ExactPDF) {
    term /= total;
    sum += term;
    ExactCum.push_back(sum);
  }
}

bool BinomialRV::LegalValue(double x) { return x >= 0 && x <= N; }

double BinomialRV::NearestLegal(double x) {
  if (x < 0.5) return 0;
  if (x > N - 0.5) return N;
  return std::nearbyint(x);
}

double BinomialRV::IthValue(int32_t i) { return i - 1 + Min; }

double BinomialRV::Random() { return Walk.Random(*this); }

long double BinomialRV::PDF(double x) {
  // Only whole counts carry probability.
  if (!LegalValue(x) || !IsCount(x)) return 0;
  auto k = static_cast<int32_t>(x);
  const int64_t i = static_cast<int64_t>(k) - TableLo;
  // Beyond the table (or before Init built one) lies below 1e-20 in all,
  // which the CDF leaves out too.
  if (i < 0 || i >= static_cast<int64_t>(ExactPDF.size())) return 0;
  return ExactPDF[static_cast<size_t>(i)];
}

double BinomialRV::CDF(double x) {
  if (!(x >= 0)) return 0;  // NaN too
  if (x >= N) return 1;
  if (ExactCum.empty()) return 0;  // never initialised
  const int64_t i = static_cast<int64_t>(std::trunc(x)) - TableLo;
  if (i < 0) return 0;  // what lies below the table is below 1e-20
  const size_t last = ExactCum.size() - 1;
  return std::min(1.0, static_cast<double>(ExactCum[std::min(static_cast<size_t>(i), last)]));
}

double BinomialRV::InverseCDF(double p) { return Walk.InverseCDF(*this, p); }

double BinomialRV::RawMoment(int power) {
  // Powers 1 to 4 from the closed-form central moments, so that every
  // summary measure shares one source; higher ones sum the exact probabilities.
  const double mean = NP;
  switch (power) {
    case 0: return 1;
    case 1: return mean;
    case 2: return NPQ + mean * mean;
    case 3: return CenMoment(3) + 3 * mean * NPQ + mean * mean * mean;
    case 4: return CenMoment(4) + 4 * mean * CenMoment(3) + 6 * mean * mean * NPQ + mean * mean * mean * mean;
    default: break;
  }
  if (power < 0 && Min <= 0) {
    Warn(WarningLevel::kUndefinedMeasure, "Binomial raw moment of negative power undefined: the count 0 is possible.");
    return 0;
  }
  return RawMomentOverValues(*this, power);
}

double BinomialRV::CenMoment(int power) {
  switch (power) {
    case 0: return 1;
    case 1: return 0;
    case 2: return NPQ;
    case 3: return NPQ * (Q - P);
    case 4: return NPQ * (1 + 3 * (N - 2.0) * P * Q);
    default: return GenericRV::CenMoment(power);
  }
}

double BinomialRV::Mean() { return NP; }
double BinomialRV::Variance() { return NPQ; }

double BinomialRV::RelSkewness() {
  Quorv().LastWarning = 0;
  if (NPQ == 0) return 0;  // a single count: no spread, as the generic measure says
  return (Q - P) / std::sqrt(NPQ);
}

double BinomialRV::Kurtosis() {
  if (NPQ == 0) return 0;
  return 3 + (1 - 6 * P * Q) / NPQ;
}

std::optional<std::vector<ParameterSpec>> BinomialRV::OwnParameters() const {
  // N is a 32-bit count, rounded and range-checked by Reinit.
  return std::vector<ParameterSpec>{{static_cast<double>(N), ParameterRange::kAbove, 1},
                                    {P, ParameterRange::kBetween, 0, 1}};
}

void BinomialRV::Reinit(std::span<const double> parameters) {
  const double n = std::nearbyint(parameters[0]);
  if (!(n >= 1 && n <= std::numeric_limits<int32_t>::max())) {  // checked before the conversion
    BeginInit();  // as a refused Init leaves it
    Refuse(WarningLevel::kRefusedParameters, "Tried to initialize Binomial distrib. with N < 1 or N beyond 32 bits");
    return;
  }
  Init(static_cast<int32_t>(n), parameters[1]);
}

}  // namespace quorv
