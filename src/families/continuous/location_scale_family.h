// Eight small continuous families with closed-form distribution functions:
// Weibull, the logit-normal (ExpoNo), Laplace, logistic, Cauchy, Rayleigh,
// the largest-value extreme distribution and the cosine density.
#pragma once

#include "framework/generic_rv.h"

namespace quorv {

/// Weibull(Scale,Power,Origin): Origin + Scale·E^(1/Power) for E standard exponential.
class WeibullRV : public GenericRV {
 public:
  WeibullRV();

  /// Accepts Scale > 0 and Power > 0 whose upper bound stays finite and above
  /// Origin; otherwise warns (level 3) and keeps what it had.
  bool Init(double scale, double power, double origin);

  long double PDF(double x) override;
  double CDF(double x) override;
  double InverseCDF(double p) override;
  double Random() override;
  double Mean() override;
  double Variance() override;
  /// Formed without squaring where the variance leaves the double range.
  double SD() override;
  double RelSkewness() override;
  double Kurtosis() override;

  double Scale = 0;
  double Power = 0;
  double Origin = 0;

 protected:
  std::optional<std::vector<ParameterSpec>> OwnParameters() const override;
  void Reinit(std::span<const double> parameters) override;

 private:
  long double LnDensityScale = 0;  // ln(Power / Scale), the density's constant term

  /// ln Gamma(1 + k/Power): ln E[W^k] for W = (X - Origin)/Scale.
  long double LnGammaOfPower(int k) const;
  /// E[W^k] / E[W]^k - 1.
  long double RatioExcess(int k) const;
};

/// ExpoNo(Mu,Sigma): the logit-normal, e^Y / (1 + e^Y) for Y normal (Mu, Sigma).
class ExpoNoRV : public GenericRV {
 public:
  ExpoNoRV();

  /// Accepts Sigma > 0 whose values do not all round to one number (0 or 1
  /// far from Mu = 0); otherwise warns (level 3) and keeps what it had.
  bool Init(double mu, double sigma);

  /// The normal density of the logit over x (1 - x); 0 outside [Min, Max].
  long double PDF(double x) override;
  double CDF(double x) override;
  /// The moments are integrals over the normal logit, each to 1e-12.
  double RawMoment(int power) override;
  double CenMoment(int power) override;
  /// CenMoment(2), without the cancellation of the raw moments.
  double Variance() override;
  double Random() override;

  double Mu = 0;
  double Sigma = 0;

 protected:
  std::optional<std::vector<ParameterSpec>> OwnParameters() const override;
  void Reinit(std::span<const double> parameters) override;
};

/// Laplace(Location,Scale): the double exponential.
class LaplaceRV : public GenericRV {
 public:
  LaplaceRV();

  /// Accepts Scale > 0 whose support is wider than one number; otherwise warns
  /// (level 3) and keeps what it had.
  bool Init(double location, double scale);

  long double PDF(double x) override;
  double CDF(double x) override;
  double InverseCDF(double p) override;
  double Mean() override;
  double Variance() override;
  /// Formed without squaring where the variance leaves the double range.
  double SD() override;
  double RelSkewness() override;
  double Kurtosis() override;

  double Location = 0;
  double Scale = 0;
  double HalfRate = 0;  // 0.5 / Scale, the density at Location

 protected:
  std::optional<std::vector<ParameterSpec>> OwnParameters() const override;
  void Reinit(std::span<const double> parameters) override;
};

/// Logistic(Mu,Beta): the logistic with location Mu and scale |Beta|.
class LogisticRV : public GenericRV {
 public:
  LogisticRV();

  /// Accepts every Beta but 0 (which has no spread) whose support is wider than
  /// one number; otherwise warns (level 3) and keeps what it had.
  bool Init(double mu, double beta);

  long double PDF(double x) override;
  double CDF(double x) override;
  double InverseCDF(double p) override;
  double Mean() override;
  double Variance() override;
  /// Formed without squaring where the variance leaves the double range.
  double SD() override;
  double RelSkewness() override;
  double Kurtosis() override;

  double Mu = 0;
  double Beta = 0;
  double BetaSign = 1;  // 1 when Beta >= 0, else -1: Beta·BetaSign is the scale

 protected:
  std::optional<std::vector<ParameterSpec>> OwnParameters() const override;
  void Reinit(std::span<const double> parameters) override;
};

/// Cauchy(Location,Scale). Its mean is taken as Location; its variance is infinite.
class CauchyRV : public GenericRV {
 public:
  CauchyRV();

  /// Accepts Scale > 0 whose support is wider than one number; otherwise warns
  /// (level 3) and keeps what it had.
  bool Init(double location, double scale);

  long double PDF(double x) override;
  double CDF(double x) override;
  double InverseCDF(double p) override;
  double Mean() override;
  double Variance() override;
  double RelSkewness() override;
  double Kurtosis() override;

  double Location = 0;
  double Scale = 0;
  double DensityCoef = 0;  // 1 / (pi Scale), the density at Location

 protected:
  std::optional<std::vector<ParameterSpec>> OwnParameters() const override;
  void Reinit(std::span<const double> parameters) override;
};

/// Rayleigh(Sigma): the length of a pair of independent normal (0, Sigma) values.
class RayleighRV : public GenericRV {
 public:
  RayleighRV();

  /// Accepts Sigma > 0; otherwise warns (level 3) and keeps what it had.
  bool Init(double sigma);

  long double PDF(double x) override;
  double CDF(double x) override;
  double InverseCDF(double p) override;
  double Mean() override;
  double Variance() override;
  /// Formed without squaring where the variance leaves the double range.
  double SD() override;
  double RelSkewness() override;
  double Kurtosis() override;

  double Sigma = 0;
  double SigmaSq = 0;  // Sigma^2

 protected:
  std::optional<std::vector<ParameterSpec>> OwnParameters() const override;
  void Reinit(std::span<const double> parameters) override;
};

/// ExtremeVal(Alpha,Beta): the largest-value (Gumbel) extreme distribution.
class ExtremeValRV : public GenericRV {
 public:
  ExtremeValRV();

  /// Accepts Beta > 0 whose support is wider than one number; otherwise warns
  /// (level 3) and keeps what it had.
  bool Init(double alpha, double beta);

  long double PDF(double x) override;
  double CDF(double x) override;
  double InverseCDF(double p) override;
  double Mean() override;
  double Variance() override;
  /// Formed without squaring where the variance leaves the double range.
  double SD() override;
  double Kurtosis() override;

  double Alpha = 0;
  double Beta = 0;

 protected:
  std::optional<std::vector<ParameterSpec>> OwnParameters() const override;
  void Reinit(std::span<const double> parameters) override;
};

/// Cosine: the density cos x on [0, pi/2]. It has no parameters to exchange.
class CosineRV : public GenericRV {
 public:
  CosineRV();

  bool Init();

  long double PDF(double x) override;
  double CDF(double x) override;
  void ReportParameters(ParameterList& list) override;
  void SetParameters(ParameterList& list) override;
};

}  // namespace quorv
