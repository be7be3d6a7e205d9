/*
 * Gives the i-th smallest of a pooled sample, n1 variates from Basis1 and n2 from Basis2.
 * Everything rests on CDF, which sums the chances of j members from one basis and m from the other
 * lying at or below x. AttachBases comes first, then Init, which must have the coefficients,
 * sizes, count range and power buffers ready before FindBounds, because that search already calls
 * CDF. Discrete bases use a merged value list instead of the search.
 */
#include <algorithm>
#include <cmath>

#include "families/derived/order_family.h"
#include "framework/family_registry.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "numeric/power_of.h"
#include "platform/exit_codes.h"
#include "platform/run_end.h"

namespace quorv {
namespace {

constexpr int kMaxBoundSteps = 500;

/// The binomial coefficients C(n, k), k = 0..n, each rounded to its 6-byte
/// cell; false when the cells cannot be had.
bool FillCoefficients(RealArray& coef, int16_t n) {
  if (!RealArAlloc(coef, n)) return false;
  long double c = 1;
  for (int k = 0; k <= n; ++k) {
    coef[k] = Real48(static_cast<double>(c));
    // Steps from C(n, k) to C(n, k + 1); for n = 4 this runs 1, 4, 6, 4, 1. The running value
    // stays in extended precision, so the rounding of one cell does not carry into the next.
    c = c * (n - k) / (k + 1);
  }
  return true;
}

/// Discrete when both are, mixed when either is mixed, continuous otherwise
/// (a discrete basis pooled with a continuous one).
uint8_t KindOf(const GenericRV& a, const GenericRV& b) {
  if (a.Continuous == b.Continuous) return a.Continuous;
  if (a.Continuous == kMixed || b.Continuous == kMixed) return kMixed;
  return kContinuous;
}

/// PowerOf(base, j) for j = 0..n, into powers.
void FillPowers(std::vector<long double>& powers, long double base, int16_t n) {
  for (int j = 0; j <= n; ++j) powers[static_cast<size_t>(j)] = PowerOf(base, j);
}

}  // namespace

OrdBinaryRV::OrdBinaryRV() { SetNative(FunctionCode::CDF); }

void OrdBinaryRV::AttachBases(std::unique_ptr<GenericRV> basis1, std::unique_ptr<GenericRV> basis2) {
  Basis1 = std::move(basis1);
  Basis2 = std::move(basis2);
}

bool OrdBinaryRV::Init(int16_t i, int16_t n1, int16_t n2) {
  BeginInit();
  if (!Basis1 || !Basis2 || !Basis1->Initialized || !Basis2->Initialized) {
    Warn(WarningLevel::kUndefinedOperation, "Tried to initialize OrdBinary distrib. before its basis distribs.");
    EndRun(kExitInvalidInput);
  }
  // The sum n1 + n2 is formed as an int, so two large int16_t sizes cannot wrap before the
  // comparison.
  if (i < 1 || n1 < 1 || n2 < 1 || n1 + n2 < i) {
    return Refuse(WarningLevel::kRefusedParameters, "Illegal for OrdBinary statistic &/or sample size.");
  }
  if (n1 > kMaxOrdBinarySize || n2 > kMaxOrdBinarySize) {
    return Refuse(WarningLevel::kRefusedParameters,
                  "Tried to initialize OrdBinary distrib. with a sample size above " + IntegerString(kMaxOrdBinarySize) + ".");
  }
  // Validate, build, then swap: the earlier coefficients go only once the new ones exist.
  RealArray coef1, coef2;
  if (!FillCoefficients(coef1, n1) || !FillCoefficients(coef2, n2)) {
    HaltBecause("Not enough RAM for array of binomial coefficients.");
  }
  // The old arrays are freed with the old Size1 and Size2, so this has to come before the sizes
  // are overwritten below.
  if (CoefAllocated) {
    RealArFree(Coef1, Size1);
    RealArFree(Coef2, Size2);
  }
  Coef1 = std::move(coef1);
  Coef2 = std::move(coef2);
  CoefAllocated = true;

  Continuous = KindOf(*Basis1, *Basis2);
  OrderIndex = i;
  Size1 = n1;
  Size2 = n2;
  Half = HalfRuleFor(i, n1 + n2);
  // One entry more than the sample size, for the powers 0 to n.
  powers1F_.assign(static_cast<size_t>(n1) + 1, 0);
  powers1S_.assign(static_cast<size_t>(n1) + 1, 0);
  powers2F_.assign(static_cast<size_t>(n2) + 1, 0);
  powers2S_.assign(static_cast<size_t>(n2) + 1, 0);
  // The pooled sum moves by at most n1 (n2) for a unit move of F1 (F2).
  GenericRV* first[] = {Basis1.get()};
  GenericRV* second[] = {Basis2.get()};
  MonotoneNoise noise1 = ComposedNoise(first, n1);
  MonotoneNoise noise2 = ComposedNoise(second, n2);
  CDFNoise = noise1.Unknown() || noise2.Unknown() ? kUnknownNoise : MonotoneNoise{noise1.Absolute + noise2.Absolute, 0};

  // Empties the list first, so that a change from discrete to continuous bases leaves no old
  // values behind.
  Values = OrderValues{};
  NValues = 0;
  if (Continuous == kDiscrete) {
    GenericRV* bases[] = {Basis1.get(), Basis2.get()};
    Values.Build(bases);
    NValues = Values.Count();
  }
  if (Continuous == kDiscrete && !Values.Empty()) {
    Min = Values.Value(1);
    Max = Values.Value(NValues);
  } else {
    FindBounds();
  }
  return Accept(kOrdBinaryFamily, {IntegerString(i), IntegerString(n1), Basis1->Name, IntegerString(n2), Basis2->Name});
}

void OrdBinaryRV::FindBounds() {
  // Starts from the widest range the bases allow, because CDF returns 0 below Min and 1 above Max
  // and would otherwise cut the search short.
  Min = std::min(Basis1->Min, Basis2->Min);
  Max = std::max(Basis1->Max, Basis2->Max);
  const double lowerTail = LowerTailProb();
  // Each search also stops once x no longer changes: p has reached the
  // bases' own ends and halving it further finds nothing new.
  double p = 0.5;
  double x = 0;
  double previous = std::nan("");
  int count = 0;
  do {
    ++count;
    previous = x;
    x = std::min(Basis1->InverseCDF(p), Basis2->InverseCDF(p));
    p /= 2;
  } while (count <= kMaxBoundSteps && CDF(x) > 2 * lowerTail && !(count > 1 && x == previous));
  // A search that runs out of steps keeps the wider bound taken from the bases.
  if (count > kMaxBoundSteps) {
    Warn(WarningLevel::kNotConverged, "Having trouble finding lower bound.");
  } else if (x > Min) {
    Min = x;
  }
  p = 0.05;
  count = 0;
  do {
    ++count;
    previous = x;
    x = std::max(Basis1->InverseCDF(p), Basis2->InverseCDF(p));
    // Halves the distance to 1 at each step: 0.05, 0.525, 0.7625, 0.88125 and so on.
    p += (1 - p) / 2;
  } while (count <= kMaxBoundSteps && CDF(x) < 1 - lowerTail && !(count > 1 && x == previous));
  if (count > kMaxBoundSteps) {
    Warn(WarningLevel::kNotConverged, "Having trouble finding upper bound.");
  } else if (x < Max) {
    Max = x;
  }
  // The far quantiles within the bounds just found, the upper one searched
  // from the lower one up.
  Min = GenericRV::InverseCDF(lowerTail);
  Max = GenericRV::InverseCDF(UpperTailProb());
}

bool OrdBinaryRV::LegalValue(double x) {
  if (Continuous == kDiscrete) return Values.IndexOf(x) > 0;
  return Basis1->LegalValue(x) || Basis2->LegalValue(x);
}

double OrdBinaryRV::NearestLegal(double x) {
  if (Continuous == kDiscrete) return Values.Nearest(x);
  double a = Basis1->NearestLegal(x);
  double b = Basis2->NearestLegal(x);
  // A tie goes to Basis2's value.
  return std::fabs(x - b) > std::fabs(x - a) ? a : b;
}

double OrdBinaryRV::IthValue(int32_t i) {
  if (Continuous != kDiscrete) return GenericRV::IthValue(i);
  return Values.Value(i);
}

long double OrdBinaryRV::PDF(double x) {
  if (Continuous != kDiscrete) return GenericRV::PDF(x);
  return Values.Probability(*this, Values.IndexOf(x));
}

double OrdBinaryRV::CDF(double x) {
  if (x < Min) return 0;
  // A discrete statistic has reached its whole probability at its last value; for the other kinds
  // the sum is still formed at Max itself.
  if (Continuous == kDiscrete ? x >= Max : x > Max) return 1;
  // A basis CDF slightly outside [0, 1] would make some powers negative and could end the run at
  // the term check below.
  long double f1 = std::clamp(Basis1->CDF(x), 0.0, 1.0);
  long double f2 = std::clamp(Basis2->CDF(x), 0.0, 1.0);
  auto powers1F = powers1F_.Borrow();
  auto powers1S = powers1S_.Borrow();
  auto powers2F = powers2F_.Borrow();
  auto powers2S = powers2S_.Borrow();
  FillPowers(*powers1F, f1, Size1);
  FillPowers(*powers1S, 1 - f1, Size1);
  FillPowers(*powers2F, f2, Size2);
  FillPowers(*powers2S, 1 - f2, Size2);
  long double sum = 0;
  for (int32_t k = Half.CountLo; k <= Half.CountHi; ++k) {
    // Of the k members at or below x, j come from Basis1 and m from Basis2, and neither may exceed
    // its sample size. With sizes 3 and 2 and k = 4, j runs from 2 to 3 and m from 2 to 1.
    for (int32_t j = std::max(k - Size2, 0); j <= std::min<int32_t>(k, Size1); ++j) {
      int32_t m = k - j;
      long double a = powers1F[static_cast<size_t>(j)] * powers1S[static_cast<size_t>(Size1 - j)];
      long double b = powers2F[static_cast<size_t>(m)] * powers2S[static_cast<size_t>(Size2 - m)];
      double c1 = Coef1[j].Value();
      double c2 = Coef2[m].Value();
      // The product of two binomial probabilities, C(n1, j) F1^j (1 - F1)^(n1 - j) and its
      // counterpart for Basis2, so a result outside [0, 1] means the arithmetic has failed.
      long double term = c1 * a * c2 * b;
      if (term < 0 || term > 1) {
        WriteDiagnosticLine(" " + IntegerString(j) + " " + IntegerString(m) + " " + Scientific23(c1) + " " +
                            Scientific23(c2) + " " + Fixed(static_cast<double>(a), 8, 5) + " " +
                            Fixed(static_cast<double>(b), 8, 5) + " PIncr=" + Fixed(static_cast<double>(term), 10, 8));
        EndRun(kExitNumerical);
      }
      sum += term;
    }
  }
  return static_cast<double>(Half.UpperHalf ? sum : 1 - sum);
}

// The order i, n1, Basis1, n2, Basis2 has to match SetParameters, which takes the values back by
// position.
void OrdBinaryRV::ReportParameters(ParameterList& list) {
  if (NextIsFree(list)) AddParameterAbove(list, OrderIndex, 1);
  if (NextIsFree(list)) AddParameterAbove(list, Size1, 1);
  Basis1->ReportParameters(list);
  if (NextIsFree(list)) AddParameterAbove(list, Size2, 1);
  Basis2->ReportParameters(list);
}

void OrdBinaryRV::SetParameters(ParameterList& list) {
  Quorv().LastWarning = 0;
  int16_t i = NextIsFree(list) ? SampleCountFrom(TakeParameterAbove(list, 1)) : OrderIndex;
  int16_t n1 = NextIsFree(list) ? SampleCountFrom(TakeParameterAbove(list, 1)) : Size1;
  Basis1->SetParameters(list);
  int16_t n2 = NextIsFree(list) ? SampleCountFrom(TakeParameterAbove(list, 1)) : Size2;
  Basis2->SetParameters(list);
  // Needed even when no count is free: new basis parameters change the bounds, the value list, the
  // noise and the name.
  Init(i, n1, n2);
}

}  // namespace quorv
