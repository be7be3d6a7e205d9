// The detection-measure families: z-scores of a binomial proportion, the
// yes/no d' of a hit and a false-alarm count, and A' of the two rates. Each
// is discrete, its values and probabilities tabled once per Init.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "families/discrete/discrete_family.h"
#include "families/discrete/walk_table.h"
#include "framework/generic_rv.h"

namespace quorv {

/// One value of a measure with its probability.
struct WeightedValue {
  double value = 0;
  long double probability = 0;
};

/// The measure of every pair of a hit and a false-alarm outcome, hits
/// outermost, each with the product of the two probabilities.
template <class Measure>
std::vector<WeightedValue> EveryPair(std::span<const WeightedValue> hits, std::span<const WeightedValue> falseAlarms,
                                     Measure measure) {
  std::vector<WeightedValue> pairs;
  pairs.reserve(hits.size() * falseAlarms.size());
  for (const WeightedValue& hit : hits) {
    for (const WeightedValue& fa : falseAlarms) {
      pairs.push_back({measure(hit.value, fa.value), hit.probability * fa.probability});
    }
  }
  return pairs;
}

/// The largest index of rv's values IthValue(1) < IthValue(2) < ... whose
/// value is at most x; 0 below the first. A bisection over IthValue.
int32_t LastValueAtMost(GenericRV& rv, double x);

/// The CDF of a discrete object whose walk sums are `walk`: the walk's sum
/// through the last value at most x (what the plain sum of PDF over the
/// values up to x gives), capped at 1, and 1 from the last value on.
double CdfFromWalk(GenericRV& rv, const WalkTable& walk, double x);

/// A measure of two counts whose distribution is tabled once per Init: the
/// exact list of its values when there are at most kExactLimit of them,
/// else a histogram of kHistogramBins bins. The table is owned by the object
/// and answers the operations on values and probabilities; Random and
/// InverseCDF are its walk sums' search, CDF their sum through the last
/// value at most x.
class MeasureTableRV : public GenericRV {
 public:
  static constexpr int32_t kExactLimit = 10000;  // value pairs the exact list holds
  static constexpr int16_t kHistogramBins = 1000;

  bool LegalValue(double x) override;
  double NearestLegal(double x) override;
  double IthValue(int32_t i) override;
  double Random() override;
  long double PDF(double x) override;
  double CDF(double x) override;
  double InverseCDF(double p) override;

  bool TableIsExact() const { return exact_ != nullptr; }

 protected:
  MeasureTableRV();

  /// Replaces the table: the exact list of `entries`, or, with more of them
  /// than kExactLimit, their histogram on [histLo, histHi]; Min, Max and
  /// NValues become the table's. False, with no table, when the table refuses.
  bool BuildTable(std::span<const WeightedValue> entries, double histLo, double histHi);

 private:
  void ReleaseTable();

  std::unique_ptr<ValsRV> exact_;
  std::unique_ptr<BinsRV> histogram_;
  GenericRV* table_ = nullptr;  // whichever of the two exists
};

/// ZfromP(SampleSize,TrueP,Adjust): z = InverseCDF of the standard normal at
/// K/N for K ~ Binomial(N, TrueP). With Adjust > 0 the counts 0 and N stand
/// at the proportions Adjust/N and 1 - Adjust/N; with Adjust = 0 they are
/// left out and the remaining counts' probabilities renormalised.
class ZfromPRV : public GenericRV {
 public:
  ZfromPRV();

  /// Refuses (level 3) N < 1, TrueP outside [0, 1], Adjust outside [0, 1),
  /// N = 1 unless 0 < Adjust < 0.5, and a count range without probability.
  bool Init(int16_t sampleSize, double trueP, double adjust);
  /// Whether Init takes these parameters (the probability check of the
  /// count range aside).
  static bool Accepts(int32_t sampleSize, double trueP, double adjust);

  bool LegalValue(double x) override;
  double NearestLegal(double x) override;
  double IthValue(int32_t i) override;
  double Random() override;
  long double PDF(double x) override;
  double CDF(double x) override;
  double InverseCDF(double p) override;
  long double IntegralXToNxPDF(double lower, double upper, int power) override;

  /// The z values in increasing order with their probabilities.
  std::span<const WeightedValue> Values() const { return values_; }

  bool AdjustIsZero = false;
  int16_t SampleSize = 0;
  double TrueP = 0;
  double Adjust = 0;
  BinomialRV CountBinomial;
  WalkTable Walk;

 protected:
  std::optional<std::vector<ParameterSpec>> OwnParameters() const override;
  void Reinit(std::span<const double> parameters) override;

 private:
  /// The index of the table entry that x stands for: an exact match, else
  /// the nearest value within a relative 1e-9; 0 when none.
  int32_t MatchingIndex(double x) const;

  std::vector<WeightedValue> values_;
};

/// YNdPrime(NSigTrials,PrHit,NNoiTrials,PrFA,Adjust): d' = zH - zF of a hit
/// z-score over the signal trials and an independent false-alarm z-score
/// over the noise trials.
class YNdPrimeRV : public MeasureTableRV {
 public:
  YNdPrimeRV();

  /// Refuses (level 3) what either z-score would refuse.
  bool Init(int16_t nSigTrials, double prHit, int16_t nNoiTrials, double prFA, double adjust);

  double RawMoment(int power) override;
  double Mean() override;
  double Variance() override;

  double PrHit = 0;
  double PrFA = 0;
  double Adjust = 0;
  int16_t NSigTrials = 0;
  int16_t NNoiTrials = 0;
  ZfromPRV HitZ;
  ZfromPRV FAZ;

 protected:
  std::optional<std::vector<ParameterSpec>> OwnParameters() const override;
  void Reinit(std::span<const double> parameters) override;
  /// The components, the table and the fields of checked parameters; refuses
  /// (level 3) what the components refuse, keeping what it had, and a table
  /// that cannot be built, with nothing left to use. The caller's Accept ends
  /// its Init.
  bool Build(int16_t nSigTrials, double prHit, int16_t nNoiTrials, double prFA, double adjust);
};

/// YNdPrimeSym(SampleSize,TrueDP,Adjust): YNdPrime with SampleSize trials of
/// each kind and the rates PrHit = Phi(TrueDP/2), PrFA = 1 - PrHit.
class YNdPrimeSymRV : public YNdPrimeRV {
 public:
  YNdPrimeSymRV();

  /// Refuses (level 3) SampleSize < 1, Adjust outside [0, 0.99999999] and a
  /// TrueDP whose hit rate leaves (1e-8, 0.99999999), besides what YNdPrime refuses.
  bool Init(int16_t sampleSize, double trueDP, double adjust);

  void SetParameters(ParameterList& list) override;

  double TrueDP = 0;

 protected:
  std::optional<std::vector<ParameterSpec>> OwnParameters() const override;
  void Reinit(std::span<const double> parameters) override;
};

/// A'(H, F) of a hit rate H and a false-alarm rate F.
double APrimeOf(double hitRate, double falseAlarmRate);

/// APrime(NSigTrials,PrHit,NNoiTrials,PrFA): A' of the hit proportion over
/// the signal trials and the false-alarm proportion over the noise trials,
/// both binomial.
class APrimeRV : public MeasureTableRV {
 public:
  APrimeRV();

  /// Refuses (level 3) trial counts below 1 and rates outside [0, 1].
  bool Init(int16_t nSigTrials, double prHit, int16_t nNoiTrials, double prFA);

  double PrHit = 0;
  double PrFA = 0;
  int16_t NSigTrials = 0;
  int16_t NNoiTrials = 0;
  BinomialRV HitBinomial;
  BinomialRV FABinomial;

 protected:
  std::optional<std::vector<ParameterSpec>> OwnParameters() const override;
  void Reinit(std::span<const double> parameters) override;
  /// The binomials, the table and the fields of checked parameters; refuses
  /// (level 3) a table that cannot be built. The caller's Accept ends its Init.
  bool Build(int16_t nSigTrials, double prHit, int16_t nNoiTrials, double prFA);
};

/// APrimeSym(NTrials,PC): APrime with NTrials trials of each kind, PrHit = PC
/// and PrFA = 1 - PC.
class APrimeSymRV : public APrimeRV {
 public:
  APrimeSymRV();

  /// Refuses (level 3) NTrials < 1 and PC outside [0, 1].
  bool Init(int16_t nTrials, double pc);

  void SetParameters(ParameterList& list) override;

  double PC = 0;

 protected:
  std::optional<std::vector<ParameterSpec>> OwnParameters() const override;
  void Reinit(std::span<const double> parameters) override;
};

}  // namespace quorv
