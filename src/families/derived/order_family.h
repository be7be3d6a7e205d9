// Order statistics: the i-th smallest value of a sample of independent
// variates, drawn from one basis each (Order), n times from one basis
// (OrderIID, OrdExp) or from two bases pooled (OrdBinary).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "framework/generic_rv.h"
#include "framework/real_array.h"
#include "framework/scratch_buffer.h"

namespace quorv {

/// Which counts of sample members at or below x the CDF sums: at most about
/// half of the N + 1 counts, the upper ones (at least i) or the lower ones
/// (fewer than i, taken from 1).
struct HalfRule {
  bool UpperHalf = false;
  int32_t CountLo = 0;
  int32_t CountHi = 0;
};

/// The half rule for the i-th of N.
HalfRule HalfRuleFor(int32_t i, int32_t n);

/// The values of an order statistic over discrete bases: the sorted union of
/// the bases' values, neighbours within 1e-9 (relative to their size, absolutely
/// below 1) merged into the lower one.
class OrderValues {
 public:
  void Build(std::span<GenericRV* const> bases);
  bool Empty() const { return values_.empty(); }
  int32_t Count() const { return static_cast<int32_t>(values_.size()); }
  /// The i-th value (1-based); the last one past the end, the first before it.
  double Value(int32_t i) const;
  /// 1-based index of x among the values, 0 when x is none of them.
  int32_t IndexOf(double x) const;
  /// The value nearest x, ties to the lower.
  double Nearest(double x) const;
  /// The probability of the i-th value from the order statistic's CDF: the
  /// first value takes everything below it and the last everything above, so
  /// the values hold all the probability.
  long double Probability(GenericRV& rv, int32_t i) const;

 private:
  std::vector<double> values_;
  std::vector<double> groupTops_;  // the largest basis value merged into each value
};

/// Order(i,Basis1,...,BasisN): the i-th smallest of one variate from each basis.
class OrderRV : public GenericRV {
 public:
  OrderRV();

  /// Hands the bases to the object before Init; they are owned.
  void AttachBases(std::vector<std::unique_ptr<GenericRV>> bases);

  /// Refuses (level 3) i or n outside 1 <= i <= n <= 5000, keeping what it
  /// had; ends the run (level 9) when a basis is not initialised.
  bool Init(int16_t i, int16_t n);

  bool LegalValue(double x) override;
  double NearestLegal(double x) override;
  double IthValue(int32_t i) override;
  long double PDF(double x) override;
  double CDF(double x) override;
  double Random() override;
  /// The moments come from the CDF about the middle of the support (see
  /// cdf_moments.h), for a continuous and a mixed kind; a discrete one sums
  /// over its values.
  double RawMoment(int power) override;
  double CenMoment(int power) override;
  double Variance() override;
  void ReportParameters(ParameterList& list) override;
  void SetParameters(ParameterList& list) override;

  int16_t SampleSize = 0;
  int16_t OrderIndex = 0;
  std::vector<std::unique_ptr<GenericRV>> Bases;
  HalfRule Half;
  OrderValues Values;

 private:
  ScratchBuffer<long double> exactly_;  // P(exactly k members <= x), the CDF's working row
  ScratchBuffer<double> sample_;        // Random's draws
};

/// OrderIID(i,n,Basis): the i-th smallest of n variates from one basis. The
/// basis is owned, or shared with OwnsBases false (ShareBasis).
class OrderIIDRV : public GenericRV {
 public:
  OrderIIDRV();

  void AttachBasis(std::unique_ptr<GenericRV> basis);
  /// Uses a basis that another object owns; this one will not release it.
  void ShareBasis(GenericRV& basis);

  /// Refuses (level 3) i or n outside 1 <= i <= n <= 5000, keeping what it
  /// had (Continuous and NValues too); ends the run (level 9) when the basis
  /// is not initialised.
  bool Init(int16_t i, int16_t n);

  bool LegalValue(double x) override;
  double NearestLegal(double x) override;
  double IthValue(int32_t i) override;
  long double PDF(double x) override;
  double CDF(double x) override;
  double Random() override;
  /// The moments come from the CDF about the middle of the support (see
  /// cdf_moments.h), for a continuous and a mixed kind; a discrete one sums
  /// over its values.
  double RawMoment(int power) override;
  double CenMoment(int power) override;
  double Variance() override;
  void ReportParameters(ParameterList& list) override;
  void SetParameters(ParameterList& list) override;

  int16_t SampleSize = 0;
  int16_t OrderIndex = 0;
  GenericRV* Basis = nullptr;
  HalfRule Half;
  OrderValues Values;

 protected:
  /// Min and Max: the far quantiles of the order statistic, or the first
  /// and last value of a discrete one.
  void SetSupport();

 private:
  std::unique_ptr<GenericRV> ownedBasis_;
  ScratchBuffer<double> sample_;  // Random's draws
};

/// OrdExp(i,n,Rate): OrderIID over an Exponential(Rate), with the closed-form
/// mean and variance.
class OrdExpRV : public OrderIIDRV {
 public:
  OrdExpRV();

  /// Refuses (level 3) Rate <= 0 and what OrderIID refuses; ends the run
  /// (level 9) when the basis is not an exponential.
  bool Init(int16_t i, int16_t n, double rate);

  double Mean() override;
  double Variance() override;
  void SetParameters(ParameterList& list) override;

  double Rate = 0;
};

/// OrdBinary(i,n1,Basis1,n2,Basis2): the i-th smallest of n1 variates from
/// Basis1 pooled with n2 from Basis2.
class OrdBinaryRV : public GenericRV {
 public:
  OrdBinaryRV();

  void AttachBases(std::unique_ptr<GenericRV> basis1, std::unique_ptr<GenericRV> basis2);

  /// Refuses (level 3) i, n1, n2 outside 1 <= i <= n1 + n2 and sample sizes
  /// above 130 (whose binomial coefficients the 6-byte cells cannot hold),
  /// keeping what it had; ends the run (level 9) when a basis is not initialised.
  bool Init(int16_t i, int16_t n1, int16_t n2);

  bool LegalValue(double x) override;
  double NearestLegal(double x) override;
  double IthValue(int32_t i) override;
  long double PDF(double x) override;
  /// Ends the run (kExitNumerical) when a term of its sum leaves [0, 1].
  double CDF(double x) override;
  void ReportParameters(ParameterList& list) override;
  void SetParameters(ParameterList& list) override;

  int16_t OrderIndex = 0;
  int16_t Size1 = 0;
  int16_t Size2 = 0;
  std::unique_ptr<GenericRV> Basis1;
  std::unique_ptr<GenericRV> Basis2;
  RealArray Coef1;
  RealArray Coef2;
  bool CoefAllocated = false;
  HalfRule Half;
  OrderValues Values;

 private:
  /// Narrows [Min, Max] from the bases' quantiles, then to this object's own.
  void FindBounds();

  // PowerOf(F, j) and PowerOf(S, n - j) of each basis, filled once per CDF call.
  ScratchBuffer<long double> powers1F_, powers1S_, powers2F_, powers2S_;
};

/// The largest sample size whose binomial coefficients fit a 6-byte cell:
/// C(130, 65) is about 9.5e37, C(131, 65) about 1.9e38.
inline constexpr int16_t kMaxOrdBinarySize = 130;

/// How far a CDF formed from the bases' CDFs may stray from monotone: each
/// basis's bound (at its widest, s = 1/2) times `sensitivity`, the most the
/// result moves for a unit move of that basis's CDF, summed over the bases;
/// unknown when a basis's is.
MonotoneNoise ComposedNoise(std::span<GenericRV* const> bases, double sensitivity);

/// A count taken back from a parameter list: rounded (ties to even) and held
/// to 0..32767, so that Init sees it and refuses what it does not take.
int16_t SampleCountFrom(double value);

/// The largest sample an order statistic takes.
inline constexpr int16_t kMaxOrderSample = 5000;

}  // namespace quorv
