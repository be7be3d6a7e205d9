#include <algorithm>
#include <cmath>
#include <utility>

#include "families/discrete/discrete_family.h"
#include "framework/family_registry.h"
#include "framework/messages.h"
#include "numeric/power_of.h"

namespace quorv {
namespace {


/// Shell sort of entries 1..n by value, each probability moving with its
/// value. The first gap is p - 1 for the smallest power of two p >= 2 with
/// 2p >= n; each later gap is half the one before, down to 1. Equal values
/// are never exchanged.
void SortByValue(RealArray& value, RealArray& prob, int32_t n) {
  int32_t p = 2;
  while (2 * p < n) p *= 2;
  for (int32_t gap = p - 1; gap >= 1; gap /= 2) {
    for (int32_t i = 1; i <= n - gap; ++i) {
      for (int32_t j = i; j > 0 && value[j + gap] < value[j]; j -= gap) {
        std::swap(value[j], value[j + gap]);
        std::swap(prob[j], prob[j + gap]);
      }
    }
  }
}

}  // namespace

ValsRV::ValsRV() {
  Continuous = kDiscrete;
  SetNative({FunctionCode::PDF, FunctionCode::CDF});
}

bool ValsRV::Init(int16_t n) {
  BeginInit();
  if (n < 1) {
    return Refuse(WarningLevel::kRefusedParameters, "Tried to initialize List distrib. with N < 1");
  }
  ReleaseTables();
  Walk.Clear();
  if (!RealArAlloc(ValValue, n) || !RealArAlloc(ValProb, n) || !RealArAlloc(ValCum, n)) {
    ReleaseTables();
    Initialized = false;  // the earlier tables are gone
    return Refuse(WarningLevel::kRefusedParameters, "Not enough memory for requested List RV.");
  }
  TablesAllocated = true;
  Min = 0;
  Max = 0;
  // Until Complete counts the distinct values, every entry is one, so that
  // IthValue stays within the tables.
  NValues = n;
  return AcceptNamed(kValsFamily, "Vals");
}

void ValsRV::ReleaseTables() {
  RealArFree(ValValue, NValues);
  RealArFree(ValProb, NValues);
  RealArFree(ValCum, NValues);
  TablesAllocated = false;
}

void ValsRV::Complete(int16_t n) {
  if (!TablesAllocated) return;
  int32_t count = std::min<int32_t>(n, ValValue.HighestIndex());
  if (count < 1) return;
  SortByValue(ValValue, ValProb, count);
  // Values within MatchTolerance of the first of their run are that value.
  int32_t representative = 1;
  for (int32_t j = 2; j <= count; ++j) {
    if (ValValue[j] - ValValue[representative] > MatchTolerance) {
      ++representative;
      ValValue[representative] = ValValue[j];
      ValProb[representative] = ValProb[j];
    } else {
      ValProb[representative] = Real48(ValProb[representative] + ValProb[j]);
    }
  }
  NValues = representative;
  Min = ValValue[1];
  Max = ValValue[NValues];
  double sum = 0;
  for (int32_t i = 1; i <= NValues; ++i) {
    sum += ValProb[i];
    ValCum[i] = Real48(sum);
  }
  Walk.Build(*this);
}

int32_t ValsRV::Find(double x) {
  if (!(x >= ValValue[1])) return 0;  // NaN too
  if (x >= ValValue[NValues]) return NValues;
  int32_t lo = 1;        // ValValue[lo] <= x
  int32_t hi = NValues;  // x < ValValue[hi]
  while (hi - lo > 1) {
    int32_t mid = lo + (hi - lo) / 2;
    if (ValValue[mid] <= x) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return lo;
}

bool ValsRV::LegalValue(double x) {
  if (!TablesAllocated) return false;
  int32_t j = Find(x);
  bool nearBelow = j >= 1 && std::fabs(x - ValValue[j]) <= MatchTolerance;
  bool nearAbove = j < NValues && std::fabs(ValValue[j + 1] - x) <= MatchTolerance;
  return nearBelow || nearAbove;
}

double ValsRV::NearestLegal(double x) {
  if (!TablesAllocated) return x;
  int32_t j = Find(x);
  if (j == 0) return ValValue[1];
  if (j == NValues) return ValValue[NValues];
  // Ties go to the lower value.
  if (ValValue[j + 1] - x < x - ValValue[j]) return ValValue[j + 1];
  return ValValue[j];
}

double ValsRV::IthValue(int32_t i) {
  if (!TablesAllocated) return 0;
  // Clamped to the table, so no walk reads past its last value.
  return ValValue[std::clamp(i, int32_t{1}, NValues)];
}

double ValsRV::Random() { return Walk.Random(*this); }

long double ValsRV::PDF(double x) {
  if (!TablesAllocated || !(x >= Min && x <= Max)) return 0;  // NaN too
  // Between two values the nearer one answers; ties go to the lower one.
  int32_t j = Find(x);
  int32_t k = j;
  if (j == 0) {
    k = 1;
  } else if (j < NValues && x - ValValue[j] > ValValue[j + 1] - x) {
    k = j + 1;
  }
  return ValProb[k];
}

double ValsRV::CDF(double x) {
  if (!TablesAllocated) return 0;
  int32_t j = Find(x);
  if (j == 0) return 0;
  // A table adding up to more than 1 (if only by rounding) stops at 1.
  return std::min(1.0, static_cast<double>(ValCum[j]));
}

double ValsRV::InverseCDF(double p) { return Walk.InverseCDF(*this, p); }

double ValsRV::RawMoment(int power) {
  if (!TablesAllocated) return 0;
  long double sum = 0;
  for (int32_t i = 1; i <= NValues; ++i) sum += PowerOf(ValValue[i], power) * ValProb[i];
  return static_cast<double>(sum);
}

}  // namespace quorv
