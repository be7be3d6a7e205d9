// The beta distribution and the two built on it: F holds a Beta for its
// random numbers, and t holds an F with one numerator degree of freedom.
#pragma once

#include <cstdint>

#include "framework/generic_rv.h"

namespace quorv {

/// Beta(A,B): the beta distribution on (0, 1) with shapes A and B.
class BetaRV : public GenericRV {
 public:
  /// Above this shape the incomplete beta function's continued fraction,
  /// which stops at a relative change of 3e-7, no longer gives the CDF to 1e-6.
  static constexpr double kLargestShape = 1e6;
  /// Below this shape ln Gamma, which forms A - 1 in extended precision, loses
  /// its digits (4e-9 at 1e-12, 2e-4 at 1e-16, infinite below 1e-19).
  static constexpr double kSmallestShape = 1e-10;

  BetaRV();

  /// Accepts kSmallestShape <= A, B <= kLargestShape; otherwise warns (level 3)
  /// and keeps what it had.
  bool Init(double a, double b);

  double Random() override;
  long double PDF(double x) override;
  double CDF(double x) override;
  double Mean() override;
  double Variance() override;
  double RelSkewness() override;
  double Kurtosis() override;

  double A = 0;
  double B = 0;
  double LnBetaAB = 0;  // LnGamma(A) + LnGamma(B) - LnGamma(A + B)
  double SumAB = 0;
  double Spread = 0;    // 1 / beta of Cheng's algorithm BA
  double Offset = 0;    // A + Spread, gamma of Cheng's algorithm BA

 protected:
  std::optional<std::vector<ParameterSpec>> OwnParameters() const override;
  void Reinit(std::span<const double> parameters) override;

 private:
  /// Refuses A and B with `message`, then shows the values requested.
  bool RefuseShapes(const char* message, double a, double b);

  long double ShapeTerm = 0;  // the incomplete beta function's ln Gamma part, once per object
};

/// F(dfNumer,dfDenom): the F distribution; its random numbers come from a Beta.
class FRV : public GenericRV {
 public:
  /// Degrees of freedom above this make shapes beyond BetaRV::kLargestShape.
  static constexpr double kLargestDf = 2 * BetaRV::kLargestShape;

  FRV();

  /// Accepts 1 <= dfNumer, dfDenom <= kLargestDf; otherwise warns (level 3)
  /// and keeps what it had.
  bool Init(double dfNumer, double dfDenom);

  long double PDF(double x) override;
  double CDF(double x) override;
  double Random() override;
  /// n/(n - 2); for dfDenom <= 2, where it does not exist, that of F cut at Max.
  double Mean() override;
  /// The closed form; for dfDenom <= 4, where it does not exist, that of F cut at Max.
  double Variance() override;

  double dfNumer = 0;
  double dfDenom = 0;
  BetaRV BetaPart;

 protected:
  std::optional<std::vector<ParameterSpec>> OwnParameters() const override;
  void Reinit(std::span<const double> parameters) override;

 private:
  long double LnDensityConstant = 0;  // the x-free part of ln PDF
  long double CdfShapeTerm = 0;       // ln Gamma part of the CDF's incomplete beta
};

/// t(df): Student's t, computed through an F(1,df) held inside.
class tRV : public GenericRV {
 public:
  tRV();

  /// Accepts df >= 1; otherwise warns (level 3) and keeps what it had.
  bool Init(int16_t df);

  long double PDF(double x) override;
  double CDF(double x) override;
  double Random() override;
  double Mean() override;
  /// Infinite, after a level-5 warning, for df <= 2, where it does not exist.
  double Variance() override;
  double RelSkewness() override;
  /// Infinite, after a level-5 warning, for df <= 4, where it does not exist.
  double Kurtosis() override;

  int16_t df = 0;
  double dfReal = 0;
  FRV FPart;

 protected:
  std::optional<std::vector<ParameterSpec>> OwnParameters() const override;
  void Reinit(std::span<const double> parameters) override;

 private:
  long double LnDensityConstant = 0;  // LnGamma((1 + df)/2) - LnGamma(df/2)
  long double DensityDivisor = 0;     // sqrt(pi df)
};

}  // namespace quorv
