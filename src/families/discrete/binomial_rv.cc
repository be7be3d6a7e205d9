#include <algorithm>
#include <cmath>
#include <limits>

#include "families/discrete/discrete_family.h"
#include "framework/messages.h"
#include "framework/normal_rv.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "numeric/binomial_coefficient.h"

namespace quorv {
namespace {

constexpr uint8_t kBinomialFamilyCode = 29;
// Both expected counts above this: the normal approximation answers.
constexpr double kNormalApproxCount = 20;
// P (or Q) below this, with an expected count of at most kNormalApproxCount:
// the Poisson approximation answers.
constexpr double kPoissonApproxProb = 0.01;
// The central range must hold at least this much, or the run ends.
constexpr long double kLeastCaughtProbability = 0.9999L;

bool IsCount(double x) { return std::nearbyint(x) == x; }

}  // namespace

BinomialRV::BinomialRV() {
  Continuous = kDiscrete;
  FamilyCode = kBinomialFamilyCode;
  SetNative({FunctionCode::PDF, FunctionCode::CDF, FunctionCode::RawMoment, FunctionCode::Mean,
             FunctionCode::Variance});
}

bool BinomialRV::Init(int32_t n, double p) {
  ClearCaches();
  if (n < 1) {
    Warn(3, "Tried to initialize Binomial distrib. with N < 1");
    return false;
  }
  if (!(p >= 0 && p <= 1)) {  // NaN is refused with the same message
    Warn(3, "Tried to initialize Binomial distrib. with P outside [0, 1]");
    return false;
  }
  FamilyCode = kBinomialFamilyCode;
  N = n;
  P = p;
  BuildName("Binomial", {IntegerString(n), NumberString(p)});
  NP = n * p;
  Q = 1 - p;
  NQ = n * Q;
  NPQ = NP * Q;

  ExactCum.clear();
  ExactPDF.clear();
  if (NP > kNormalApproxCount && NQ > kNormalApproxCount) {
    Approx = kNormalApprox;
  } else if (P < kPoissonApproxProb) {
    Approx = kPoissonApprox;
    PoissonPart.Init(NP);
  } else if (Q < kPoissonApproxProb) {
    Approx = kMirroredPoissonApprox;
    PoissonPart.Init(NQ);
  } else {
    // Here both P and Q are at least 0.01 and one expected count at most 20,
    // so N is at most 2000 and the whole CDF fits in a small table.
    Approx = kExact;
    ExactCum.reserve(static_cast<size_t>(n) + 1);
    ExactPDF.reserve(static_cast<size_t>(n) + 1);
    long double sum = 0;
    for (int32_t k = 0; k <= n; ++k) {
      ExactPDF.push_back(ExactTerm(k));
      sum += ExactPDF.back();
      ExactCum.push_back(sum);
    }
  }
  SetCentralRange();
  Walk.Build(*this);
  Initialized = true;
  return true;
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

long double BinomialRV::ExactTerm(int32_t k) const {
  if (P == 0) return k == 0 ? 1 : 0;
  if (P == 1) return k == N ? 1 : 0;
  return BinomialCoefficient(N, k) * std::exp(k * std::log(static_cast<long double>(P))) *
         std::exp((N - k) * std::log(static_cast<long double>(Q)));
}

double BinomialRV::ApproxCDF(int32_t k) {
  switch (Approx) {
    case kNormalApprox:
      return StdNormal().CDF((k + 0.5 - NP) / std::sqrt(NPQ));
    case kPoissonApprox:
      return PoissonPart.CDF(k);
    default:  // the mirrored count N - X is Poisson with mean NQ
      return std::max(0.0, 1 - PoissonPart.CDF(static_cast<double>(N) - k - 1));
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
  // Only whole counts carry probability, under every formula.
  if (!LegalValue(x) || !IsCount(x)) return 0;
  auto k = static_cast<int32_t>(x);
  if (Approx == kExact) {
    // Tabled by Init; an object never initialised has no table yet.
    return ExactPDF.empty() ? ExactTerm(k) : ExactPDF[static_cast<size_t>(k)];
  }
  return static_cast<long double>(CDF(x)) - CDF(x - 1);
}

double BinomialRV::CDF(double x) {
  if (!(x >= 0)) return 0;  // NaN too
  // All N trials succeeding is the last count, under every formula: what an
  // approximation puts above N belongs to N.
  if (x >= N) return 1;
  auto k = static_cast<int32_t>(std::trunc(x));
  if (Approx == kExact) return std::min(1.0, static_cast<double>(ExactCum[static_cast<size_t>(k)]));
  return ApproxCDF(k);
}

double BinomialRV::InverseCDF(double p) { return Walk.InverseCDF(*this, p); }

double BinomialRV::RawMoment(int power) {
  if (power == 0) return 1;
  if (power == 1) return NP;
  if (power == 2) return NPQ + NP * NP;
  if (power < 0 && Min <= 0) {
    Warn(5, "Binomial raw moment of negative power undefined: the count 0 is possible.");
    return 0;
  }
  return RawMomentOverValues(*this, power);
}

double BinomialRV::Mean() { return NP; }
double BinomialRV::Variance() { return NPQ; }

void BinomialRV::ReportParameters(ParameterList& list) {
  if (NextIsFree(list)) AddParameterAbove(list, N, 1);
  if (NextIsFree(list)) AddParameterBetween(list, P, 0, 1);
}

void BinomialRV::SetParameters(ParameterList& list) {
  Quorv().LastWarning = 0;
  double n = NextIsFree(list) ? std::nearbyint(TakeParameterAbove(list, 1)) : N;
  double p = NextIsFree(list) ? TakeParameterBetween(list, 0, 1) : P;
  if (!(n >= 1 && n <= std::numeric_limits<int32_t>::max())) {  // checked before the conversion
    ClearCaches();  // as a refused Init leaves it
    Warn(3, "Tried to initialize Binomial distrib. with N < 1 or N beyond 32 bits");
    return;
  }
  Init(static_cast<int32_t>(n), p);
}

}  // namespace quorv
