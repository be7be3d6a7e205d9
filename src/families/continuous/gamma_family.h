// The gamma families and their relatives: the sum of N exponentials, the
// gamma with real shape, the chi-square and the lognormal distribution.
#pragma once

#include <cstdint>

#include "framework/generic_rv.h"

namespace quorv {

/// Gamma(N,Rate): the sum of N independent exponentials with a common rate.
class GammaRV : public GenericRV {
 public:
  GammaRV();

  /// Accepts N >= 1 and Rate > 0 where CheckGammaRange finds no fault;
  /// otherwise warns (level 3) and keeps what it had.
  bool Init(int16_t n, double rate);

  long double PDF(double x) override;
  double Random() override;
  double CDF(double x) override;
  double MGF(double theta) override;
  double RawMoment(int power) override;
  double ConditionalRawMoment(double lower, double upper, int power) override;
  double Mean() override;
  double Variance() override;
  double SD() override;
  double RelSkewness() override;
  double Kurtosis() override;

  int16_t N = 0;
  double Rate = 0;

 protected:
  std::optional<std::vector<ParameterSpec>> OwnParameters() const override;
  void Reinit(std::span<const double> parameters) override;
};

/// RNGamma(N,Rate): the gamma distribution with a real shape N >= 0. Shape 0
/// is the point mass at 0.
class RNGammaRV : public GenericRV {
 public:
  RNGammaRV();

  /// Accepts N = 0 or up to 1e7, and Rate > 0, where CheckGammaRange finds no
  /// fault; otherwise warns (level 3) and keeps what it had.
  bool Init(double n, double rate);

  long double PDF(double x) override;
  double Random() override;
  double CDF(double x) override;
  // The moment operations below are the generic ones except for shape 0,
  // where the point mass has no density for the integrals to work on.
  double MGF(double theta) override;
  double RawMoment(int power) override;
  double CenMoment(int power) override;
  double ConditionalRawMoment(double lower, double upper, int power) override;
  double Mean() override;
  double Variance() override;
  double SD() override;
  double Kurtosis() override;

  double N = 0;
  double Rate = 0;
  double LnGammaN = 0;  // LnGamma(N); infinite for the point mass

 protected:
  std::optional<std::vector<ParameterSpec>> OwnParameters() const override;
  void Reinit(std::span<const double> parameters) override;

 private:
  /// One standard gamma deviate of shape N (rate 1).
  double StandardDeviate();
};

/// ChiSquare(df): an RNGamma with shape df/2 and rate 0.5, held inside.
class ChiSquareRV : public GenericRV {
 public:
  ChiSquareRV();

  /// Accepts df >= 1; otherwise warns (level 3) and keeps what it had.
  bool Init(int16_t df);

  long double PDF(double x) override;
  double CDF(double x) override;
  double InverseCDF(double p) override;
  double Random() override;
  double RawMoment(int power) override;
  double Mean() override;
  double Variance() override;
  double RelSkewness() override;
  double Kurtosis() override;

  int16_t df = 0;
  double dfReal = 0;
  RNGammaRV GammaPart;

 protected:
  std::optional<std::vector<ParameterSpec>> OwnParameters() const override;
  void Reinit(std::span<const double> parameters) override;
};

/// LogNormal(Mu,Sigma): e^Y for Y normal with mean Mu and deviation Sigma.
class LogNormalRV : public GenericRV {
 public:
  LogNormalRV();

  /// Accepts Sigma > 0; otherwise warns (level 3) and keeps what it had.
  bool Init(double mu, double sigma);

  long double PDF(double x) override;
  double Random() override;
  double CDF(double x) override;
  double InverseCDF(double p) override;
  double ConditionalRawMoment(double lower, double upper, int power) override;
  double Mean() override;
  double Variance() override;
  double SD() override;
  double RelSkewness() override;
  double Kurtosis() override;

  double Mu = 0;
  double Sigma = 0;

 protected:
  std::optional<std::vector<ParameterSpec>> OwnParameters() const override;
  void Reinit(std::span<const double> parameters) override;
};

/// What keeps a gamma distribution from its numerics, for Gamma and RNGamma.
enum class GammaRangeFault {
  None,
  /// The largest value a draw can take, `largestDraw`, passes the largest
  /// double (so does the support's far end, or nearly: it is 18.4 / 43.7 of it for N = 1).
  TooWide,
  /// Too much of the mass lies below 1e-8, where the support starts: the
  /// search for a quantile never goes below it, so that share of the
  /// probabilities all get about the one value 1e-8. Refused are more than
  /// 1e-6 of the mass where 1e-8 lies above the search's resolution, 1e-7 of
  /// `farEnd` (for N = 1 a Rate above 184), and more than half of it anywhere
  /// (the quantiles then describe a point at 1e-8: for Rate 1 a real N below 0.039).
  MassBelowStart,
};
GammaRangeFault CheckGammaRange(double shape, double rate, double farEnd, double largestDraw);

/// The family's message for `fault`, or none where it is None.
const char* GammaRangeRefusal(GammaRangeFault fault, const char* tooWide, const char* massBelowStart);

/// The standard deviation sqrt(N) / Rate, also where N / Rate^2 leaves the double range.
double GammaSD(double variance, double shape, double rate);

}  // namespace quorv
