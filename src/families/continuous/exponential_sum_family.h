// Sums of an exponential and another independent part: two exponentials,
// a truncated exponential and an exponential, a normal and an exponential.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "framework/generic_rv.h"
#include "framework/messages.h"
#include "framework/quorv_state.h"
#include "framework/family_registry.h"

namespace quorv {

/// (e^(-a·x) - e^(-b·x)) / (b - a) for rates a, b >= 0 and x >= 0; the same
/// for a and b swapped. Written as e^(-lo·x)·(1 - e^(-gap·x))/gap through
/// expm1, with lo the smaller rate and gap the difference, so that close
/// rates keep their digits, equal ones give the limit x·e^(-lo·x), and no
/// exponential grows.
inline long double ExpDifferenceQuotient(long double a, long double b, long double x) {
  long double decay = std::exp(-std::min(a, b) * x);
  long double gap = std::fabs(b - a);
  if (gap == 0) return x * decay;
  return decay * -std::expm1(-gap * x) / gap;
}

/// Why an exponential sum whose values lie below `farBound` with at least the
/// probability UpperTailProb cannot be carried, or nothing where it can: the
/// square of the bound must be finite (else the second moment overflows) and
/// the bound must lie above LowerTailProb, where the support begins.
inline std::optional<std::string> FarBoundRefusal(double farBound, const std::string& family) {
  if (!std::isfinite(farBound * farBound)) {
    return "Trying to initialize " + family + " distrib. with a rate so small that its moments overflow.";
  }
  if (!(farBound > LowerTailProb())) {
    return "Trying to initialize " + family + " distrib. with rates so large that all values lie below the lower bound.";
  }
  return std::nullopt;
}

/// ExpSum(Rate1,Rate2): the sum of two independent exponentials.
class ExpSumRV : public GenericRV {
 public:
  ExpSumRV();

  /// Equal rates are first told apart by raising Rate1 by LowerTailProb.
  /// Accepts Rate1 > 0 and Rate2 > 0 whose far quantile is a finite number
  /// above LowerTailProb; otherwise warns (level 3) and keeps what it had.
  bool Init(double rate1, double rate2);

  long double PDF(double x) override;
  double Random() override;
  double CDF(double x) override;
  double Mean() override;
  double Variance() override;

  long double Rate1 = 0;
  long double Rate2 = 0;

 protected:
  std::optional<std::vector<ParameterSpec>> OwnParameters() const override;
  void Reinit(std::span<const double> parameters) override;
};

/// ExpSumT(Rate1,Rate2,Cutoff): an exponential with rate Rate1 cut to
/// [0, Cutoff], plus an independent exponential with rate Rate2.
class ExpSumTRV : public GenericRV {
 public:
  ExpSumTRV();

  /// Equal rates are first told apart by raising Rate1 by LowerTailProb.
  /// Accepts Rate1 > 0, Rate2 > 0 and Cutoff > 0 whose far quantile is a
  /// finite number above LowerTailProb; otherwise warns (level 3) and keeps
  /// what it had.
  bool Init(double rate1, double rate2, double cutoff);

  /// The derivative of the CDF: the untruncated sum's density times TruncNorm
  /// up to Cutoff, the exponential tail beyond. A density taken from CDF
  /// differences is too rough for the integrals built on it (moments and
  /// convolutions did not converge).
  long double PDF(double x) override;
  double CDF(double x) override;
  /// The truncated exponential's moments plus the exponential's, in closed
  /// form: integrating the density across its kink at Cutoff stops early.
  double Mean() override;
  double Variance() override;

  long double Rate1 = 0;
  long double Rate2 = 0;
  long double Cutoff = 0;
  long double TruncNorm = 0;  // 1 / (1 - e^(-Rate1·Cutoff)): the truncated part's normaliser
  long double TailCoef = 0;   // 1 - CDF(Cutoff); beyond Cutoff 1 - CDF(x) = TailCoef·e^(-Rate2·(x - Cutoff))

 protected:
  std::optional<std::vector<ParameterSpec>> OwnParameters() const override;
  void Reinit(std::span<const double> parameters) override;
};

/// ExGaussian(Mu,Sigma,Rate): a normal (Mu, Sigma) plus an independent
/// exponential with rate Rate. Sigma = 0 leaves Mu + the exponential; an
/// infinite Rate (ExGaussRat's Ratio = 0) leaves the normal.
class ExGaussianRV : public GenericRV {
 public:
  ExGaussianRV();

  /// Accepts Sigma >= 0 and Rate > 0 whose bounds are finite and apart;
  /// otherwise warns (level 3) and keeps what it had.
  bool Init(double mu, double sigma, double rate);

  long double PDF(double x) override;
  double CDF(double x) override;
  double Random() override;
  double Mean() override;
  double Variance() override;

  double Mu = 0;
  double Sigma = 0;
  double Rate = 0;

 protected:
  std::optional<std::vector<ParameterSpec>> OwnParameters() const override;
  void Reinit(std::span<const double> parameters) override;
  /// Stores the parameters and sets the bounds once the family's own checks
  /// have passed; a refusal of `family` where the bounds overflow or coincide.
  bool StoreWithBounds(FamilyIndex family, double mu, double sigma, double rate);

 private:
  /// The exponential part alone, shifted to Mu (Sigma = 0).
  bool IsShiftedExponential() const { return Sigma == 0; }
  /// The normal part alone (no exponential part left).
  bool IsNormal() const { return std::isinf(Rate); }
};

/// ExGaussRat(Mu,Sigma,Ratio): the ex-Gaussian whose exponential has mean
/// Ratio·Sigma, that is Rate = 1/(Ratio·Sigma). Ratio = 0 is the normal.
class ExGaussRatRV : public ExGaussianRV {
 public:
  /// Accepts Sigma > 0 and Ratio >= 0 whose bounds are finite and apart;
  /// otherwise warns (level 3) and keeps what it had.
  bool Init(double mu, double sigma, double ratio);

  double Ratio = 0;

 protected:
  std::optional<std::vector<ParameterSpec>> OwnParameters() const override;
  void Reinit(std::span<const double> parameters) override;
};

}  // namespace quorv
