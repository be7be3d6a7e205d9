// The discrete families: Constant, Poisson and Binomial, and the tabulated
// Bins and Vals whose probabilities come from a table.
#pragma once

#include <cstdint>
#include <vector>

#include "families/discrete/walk_table.h"
#include "framework/generic_rv.h"
#include "framework/real48.h"
#include "framework/real_array.h"

namespace quorv {

/// E[X^power] summed over IthValue(1) .. IthValue(NValues) of a discrete
/// object, in extended precision.
double RawMomentOverValues(GenericRV& rv, int power);

/// Constant(Value): always the one value, held as a 6-byte real.
class ConstantRV : public GenericRV {
 public:
  ConstantRV();

  /// Accepts a value the 6-byte real can hold; otherwise warns (level 3) and
  /// keeps what it had.
  bool Init(double value);

  bool LegalValue(double x) override;
  double NearestLegal(double x) override;
  double IthValue(int32_t i) override;
  double Random() override;
  long double PDF(double x) override;
  double CDF(double x) override;
  double MGF(double theta) override;
  double InverseCDF(double p) override;
  double RawMoment(int power) override;
  double ConditionalRawMoment(double lower, double upper, int power) override;

  Real48 Value;

 protected:
  std::optional<std::vector<ParameterSpec>> OwnParameters() const override;
  void Reinit(std::span<const double> parameters) override;
};

/// Poisson(U): the counts 0, 1, 2, ... with mean U, kept on 0 .. Max, where
/// Max is one past the first count whose cumulative probability passes
/// UpperTailProb. U = 0 is the point mass at 0.
class PoissonRV : public GenericRV {
 public:
  /// Largest mean accepted: the extended-precision terms keep the sums
  /// within about 1e-12 of 1 up to here.
  static constexpr double kMaxU = 1e6;

  PoissonRV();

  /// Accepts 0 <= U <= kMaxU; otherwise warns (level 3) and keeps what it had.
  bool Init(double u);

  bool LegalValue(double x) override;
  double NearestLegal(double x) override;
  double IthValue(int32_t i) override;
  double Random() override;
  long double PDF(double x) override;
  double CDF(double x) override;
  double InverseCDF(double p) override;
  double RawMoment(int power) override;
  double Mean() override;
  double Variance() override;

  double U = 0;
  WalkTable Cum;  // the sums of the terms from 0 until they no longer change

 private:
  /// P(X = k) = exp(k ln U - U - lgamma(k + 1)) in extended precision: no
  /// power or factorial that could overflow, no e^-U that could underflow.
  long double Term(long double k) const;
  long double LnU = 0;
};

/// Binomial(N,P): successes in N trials, kept on a central range Min .. Max
/// holding all but about 1e-8 of the probability. Answers from the exact
/// probabilities for every N; Approx records which approximation the case
/// would once have taken.
class BinomialRV : public GenericRV {
 public:
  /// The case by N and P: exact formula, normal, Poisson or mirrored Poisson.
  enum ApproxKind : int16_t { kExact = 0, kNormalApprox = 1, kPoissonApprox = 2, kMirroredPoissonApprox = 3 };

  BinomialRV();

  /// Accepts N >= 1 and 0 <= P <= 1; otherwise warns (level 3) and keeps
  /// what it had.
  /// Ends the run (kExitNumerical) when its central range fails to catch
  /// the probability it should.
  bool Init(int32_t n, double p);

  bool LegalValue(double x) override;
  double NearestLegal(double x) override;
  double IthValue(int32_t i) override;
  double Random() override;
  long double PDF(double x) override;
  double CDF(double x) override;
  double InverseCDF(double p) override;
  double RawMoment(int power) override;
  double CenMoment(int power) override;
  double Mean() override;
  double Variance() override;
  double RelSkewness() override;
  double Kurtosis() override;

  int32_t N = 0;
  double P = 0;
  double Q = 1;
  double NP = 0;
  double NQ = 0;
  double NPQ = 0;
  int16_t Approx = kExact;
  PoissonRV PoissonPart;  // the Poisson of Approx 2 and 3, kept as the record of the case
  WalkTable Walk;                    // the walk's sums from Min
  int32_t TableLo = 0;                // the count at entry 0 of the exact tables
  std::vector<long double> ExactCum;  // PDF(TableLo) + ... + PDF(TableLo + i) at entry i
  std::vector<long double> ExactPDF;  // PDF(TableLo + i) at entry i

 protected:
  std::optional<std::vector<ParameterSpec>> OwnParameters() const override;
  void Reinit(std::span<const double> parameters) override;

 private:
  /// The exact probabilities from the mode out to 1e-20 of its own, in
  /// logarithms, normalised by their sum, with their running sums.
  void BuildExactTable();
  /// Widens Min .. Max from the mode until it holds UpperTailProb.
  void SetCentralRange();
};

/// Bins(FileName): NBins equal bins on [Min, Max] with a probability each;
/// the values are the bin midpoints.
class BinsRV : public GenericRV {
 public:
  BinsRV();

  /// Allocates and clears the tables for nBins bins on [a, b]. Refuses
  /// (level 3) nBins < 1, an empty range, bounds beyond the 6-byte real's
  /// range and bins too narrow for doubles to tell apart; a memory shortage
  /// warns (level 3) too. The object is then uninitialised.
  bool Init(double a, double b, int16_t nBins);
  /// After the caller has stored BinProb[1..NBins]: the cumulative table
  /// and the walk's sums.
  void Complete();
  /// The bin that holds x, 1 .. NBins, or 0 outside [Min, Max].
  int16_t BinIndex(double x) const;

  bool LegalValue(double x) override;
  double NearestLegal(double x) override;
  double IthValue(int32_t i) override;
  double Random() override;
  long double PDF(double x) override;
  double CDF(double x) override;
  double InverseCDF(double p) override;
  double RawMoment(int power) override;

  RealArray BinProb;  // entries 1 .. NBins; entry 0 collects values outside the range
  RealArray BinCum;
  bool TablesAllocated = false;
  double BinWidth = 0;
  WalkTable Walk;

 private:
  void ReleaseTables();
};

/// Vals(FileName): a list of values, each with its probability; values closer
/// than MatchTolerance are one value.
class ValsRV : public GenericRV {
 public:
  ValsRV();

  /// Allocates the tables for n entries. Refuses (level 3) n < 1; a memory
  /// shortage warns (level 3) too. The object is then uninitialised.
  bool Init(int16_t n);
  /// After the caller has stored n values and probabilities: sorts, merges
  /// equal values and accumulates.
  void Complete(int16_t n);

  bool LegalValue(double x) override;
  double NearestLegal(double x) override;
  double IthValue(int32_t i) override;
  double Random() override;
  long double PDF(double x) override;
  double CDF(double x) override;
  double InverseCDF(double p) override;
  double RawMoment(int power) override;

  double MatchTolerance = 1e-9;
  RealArray ValValue;  // entries 1 .. NValues, ascending after Complete
  RealArray ValProb;
  RealArray ValCum;
  bool TablesAllocated = false;
  WalkTable Walk;

 private:
  /// 0 below the first value, NValues at or above the last, else the last
  /// index whose value is at most x.
  int32_t Find(double x);
  void ReleaseTables();
};

}  // namespace quorv
