#include <algorithm>
#include <cmath>

#include "families/discrete/discrete_family.h"
#include "framework/family_registry.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "numeric/power_of.h"

namespace quorv {
namespace {

// The narrowest bin, relative to the larger bound: 16 rounding steps of it.
constexpr double kNarrowestBin = 0x1p-48;

}  // namespace

BinsRV::BinsRV() {
  Continuous = kDiscrete;
  SetNative({FunctionCode::PDF, FunctionCode::CDF});
}

bool BinsRV::Init(double a, double b, int16_t nBins) {
  BeginInit();
  if (nBins < 1) {
    return Refuse(WarningLevel::kRefusedParameters, "Tried to initialize Bins distrib. with NBins < 1");
  }
  // Bounds a table cell could hold keep the midpoints' powers within range.
  if (!(a < b) || !Real48::Fits(a) || !Real48::Fits(b)) {  // NaN too
    return Refuse(WarningLevel::kRefusedParameters, "Tried to initialize Bins distrib. with Min >= Max or a bound beyond 1.7E38");
  }
  double width = (b - a) / nBins;
  // Each midpoint must be a double of its own that falls in its own bin:
  // bins a few rounding steps of the bounds wide would merge.
  if (!(width > 0 && width >= std::max(std::fabs(a), std::fabs(b)) * kNarrowestBin)) {
    return Refuse(WarningLevel::kRefusedParameters, "Tried to initialize Bins distrib. with bins too narrow to tell apart");
  }
  ReleaseTables();
  NValues = nBins;
  Min = a;
  Max = b;
  BinWidth = width;
  Walk.Clear();
  if (!RealArAlloc(BinProb, nBins) || !RealArAlloc(BinCum, nBins)) {
    ReleaseTables();
    Initialized = false;  // the earlier tables are gone
    return Refuse(WarningLevel::kRefusedParameters, "Not enough memory for requested Bins RV.");
  }
  TablesAllocated = true;  // RealArAlloc hands out cells that hold 0
  return Accept(kBinsFamily, {NumberString(a), NumberString(b), IntegerString(nBins)});
}

void BinsRV::ReleaseTables() {
  RealArFree(BinProb, NValues);
  RealArFree(BinCum, NValues);
  TablesAllocated = false;
}

void BinsRV::Complete() {
  if (!TablesAllocated) return;
  double sum = 0;
  for (int32_t i = 1; i <= NValues; ++i) {
    sum += BinProb[i];
    BinCum[i] = Real48(sum);
  }
  Walk.Build(*this);
}

int16_t BinsRV::BinIndex(double x) const {
  if (!(x >= Min && x <= Max)) return 0;  // NaN too
  // Max itself falls in the last bin; the quotient is clamped before it
  // becomes an integer.
  double bin = std::trunc((x - Min) / BinWidth) + 1;
  return static_cast<int16_t>(std::clamp(bin, 1.0, static_cast<double>(NValues)));
}

bool BinsRV::LegalValue(double x) { return Min <= x && x <= Max; }

double BinsRV::NearestLegal(double x) { return std::clamp(x, Min, Max); }

double BinsRV::IthValue(int32_t i) {
  // Clamped to the bins, so no walk reads past the last one.
  int32_t bin = std::clamp(i, int32_t{1}, std::max(NValues, int32_t{1}));
  return Min + (bin - 0.5) * BinWidth;
}

double BinsRV::Random() { return Walk.Random(*this); }

long double BinsRV::PDF(double x) {
  int16_t bin = BinIndex(x);
  if (bin == 0 || !TablesAllocated) return 0;
  return BinProb[bin];
}

double BinsRV::CDF(double x) {
  if (x >= Max) return 1;
  int16_t bin = BinIndex(x);
  if (bin == 0 || !TablesAllocated) return 0;
  // A table adding up to more than 1 (if only by rounding) stops at 1.
  return std::min(1.0, static_cast<double>(BinCum[bin]));
}

double BinsRV::InverseCDF(double p) { return Walk.InverseCDF(*this, p); }

double BinsRV::RawMoment(int power) {
  if (!TablesAllocated) return 0;
  long double sum = 0;
  double midpoint = Min + BinWidth / 2;
  for (int32_t i = 1; i <= NValues; ++i) {
    sum += PowerOf(midpoint, power) * BinProb[i];
    midpoint += BinWidth;
  }
  return static_cast<double>(sum);
}

}  // namespace quorv
