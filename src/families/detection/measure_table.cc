#include <algorithm>
#include <vector>

#include "families/detection/detection_family.h"
#include "framework/real48.h"

namespace quorv {

int32_t LastValueAtMost(GenericRV& rv, double x) {
  int32_t lo = 0;  // IthValue(lo) <= x, with IthValue(0) taken as below everything
  int32_t hi = rv.NValues + 1;  // x < IthValue(hi), with IthValue(NValues + 1) above everything
  while (hi - lo > 1) {
    int32_t mid = lo + (hi - lo) / 2;
    if (rv.IthValue(mid) <= x) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return lo;
}

double CdfFromWalk(GenericRV& rv, const WalkTable& walk, double x) {
  int32_t j = LastValueAtMost(rv, x);
  if (j == 0 || !walk.Built()) return 0;
  // At the last value everything is in, though the probabilities, rounded
  // to the 6-byte cells of a value list, may add up to a few 1e-13 less.
  if (j == rv.NValues) return 1;
  return std::min(1.0, static_cast<double>(walk.SumThrough(j)));
}

MeasureTableRV::MeasureTableRV() {
  Continuous = kDiscrete;
  SetNative({FunctionCode::PDF, FunctionCode::CDF});
}

bool MeasureTableRV::BuildTable(std::span<const WeightedValue> entries, double histLo, double histHi) {
  ReleaseTable();
  auto count = static_cast<int32_t>(entries.size());
  if (count <= kExactLimit) {
    auto list = std::make_unique<ValsRV>();
    if (!list->Init(static_cast<int16_t>(count))) return false;
    for (int32_t i = 1; i <= count; ++i) {
      const WeightedValue& entry = entries[static_cast<size_t>(i - 1)];
      list->ValValue[i] = Real48(entry.value);
      list->ValProb[i] = Real48(static_cast<double>(entry.probability));
    }
    list->Complete(static_cast<int16_t>(count));
    exact_ = std::move(list);
    table_ = exact_.get();
  } else {
    auto bins = std::make_unique<BinsRV>();
    if (!bins->Init(histLo, histHi, kHistogramBins)) return false;
    // Each bin's probability is summed in extended precision and rounded
    // once, rather than rounded to the 6-byte cell after every addition.
    std::vector<long double> binSums(static_cast<size_t>(kHistogramBins) + 1, 0.0L);
    for (const WeightedValue& entry : entries) {
      binSums[static_cast<size_t>(bins->BinIndex(entry.value))] += entry.probability;
    }
    for (int16_t i = 0; i <= kHistogramBins; ++i) {
      bins->BinProb[i] = Real48(static_cast<double>(binSums[static_cast<size_t>(i)]));
    }
    bins->Complete();
    histogram_ = std::move(bins);
    table_ = histogram_.get();
  }
  // The table's own ends: for the exact list its extreme values as its
  // 6-byte cells hold them, for the histogram the ends of its range.
  Min = table_->Min;
  Max = table_->Max;
  NValues = table_->NValues;
  return true;
}

void MeasureTableRV::ReleaseTable() {
  exact_.reset();
  histogram_.reset();
  table_ = nullptr;
}

bool MeasureTableRV::LegalValue(double x) { return table_ && table_->LegalValue(x); }
double MeasureTableRV::NearestLegal(double x) { return table_ ? table_->NearestLegal(x) : x; }
double MeasureTableRV::IthValue(int32_t i) { return table_ ? table_->IthValue(i) : 0; }
double MeasureTableRV::Random() { return table_ ? table_->Random() : 0; }
long double MeasureTableRV::PDF(double x) { return table_ ? table_->PDF(x) : 0; }
double MeasureTableRV::InverseCDF(double p) { return table_ ? table_->InverseCDF(p) : 0; }

double MeasureTableRV::CDF(double x) {
  if (!table_) return 0;
  return CdfFromWalk(*table_, exact_ ? exact_->Walk : histogram_->Walk, x);
}

}  // namespace quorv
