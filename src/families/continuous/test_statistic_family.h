// The sampling distributions of test statistics for samples from normal
// populations: Geary's ratio, the Lilliefors statistic, the studentized range
// and the Pearson correlation.
#pragma once

#include <cstdint>

#include "families/continuous/beta_family.h"
#include "framework/generic_rv.h"

namespace quorv {

/// Geary(SampleSize): Geary's ratio (mean absolute deviation over standard
/// deviation) by its normal approximation, mean 0.7979 and standard deviation
/// 0.2123 / sqrt(SampleSize).
class GearyRV : public GenericRV {
 public:
  GearyRV();

  /// Accepts SampleSize >= 1; otherwise warns (level 3) and keeps what it had.
  bool Init(int16_t sampleSize);

  double CDF(double x) override;
  double InverseCDF(double p) override;

  int16_t SampleSize = 0;
  double RootN = 0;  // sqrt(SampleSize)

 protected:
  std::optional<std::vector<ParameterSpec>> OwnParameters() const override;
  void Reinit(std::span<const double> parameters) override;
};

/// Lilliefors(SampleSize): the Kolmogorov-Smirnov statistic with estimated mean
/// and variance. Its CDF operation returns the upper-tail probability (the
/// p-value) of the Dallal-Wilkinson approximation, which falls as x grows, so
/// the generic operations built on it (PDF, InverseCDF, Random, moments) do not
/// describe a distribution of the statistic.
class LillieforsRV : public GenericRV {
 public:
  LillieforsRV();

  /// Accepts SampleSize >= 5; otherwise warns (level 3) and keeps what it had.
  bool Init(int16_t sampleSize);

  double CDF(double x) override;

  int16_t SampleSize = 0;

 protected:
  std::optional<std::vector<ParameterSpec>> OwnParameters() const override;
  void Reinit(std::span<const double> parameters) override;

 private:
  // The approximation's terms that depend on SampleSize alone, set by Init.
  double StatisticScale = 1;  // (SampleSize / 100)^0.49 above 100, else 1
  double ShiftedSize = 0;     // the fitted size plus 2.78019
  double RootShiftedSize = 0;
  double RootSizeTerm = 0;        // 0.974598 / sqrt(fitted size)
  double ReciprocalSizeTerm = 0;  // 1.67997 / fitted size
};

/// StudRng(df,NSamples): the range of NSamples normal means divided by an
/// independent estimate of their standard deviation with df degrees of freedom.
class StudRngRV : public GenericRV {
 public:
  StudRngRV();

  /// Accepts df >= 1 and 2 <= NSamples <= kMaxNSamples; otherwise warns
  /// (level 3) and keeps what it had.
  bool Init(int16_t degrees, int16_t nSamples);

  double CDF(double q) override;
  // The moments that diverge are infinite, after a level-5 warning.
  double RawMoment(int power) override;
  double CenMoment(int power) override;
  double Variance() override;
  /// (Mean - Median) / SD, which does not exist where both are infinite (df = 1):
  /// 0 after a level-5 warning.
  double MMMSD() override;

  /// Whether E[Q^power] diverges: E[s^-k] of the error estimate s does for k >= df.
  bool MomentDiverges(int power) const;

  /// Beyond this many means the algorithm's grid is too coarse for its integrand.
  static constexpr int16_t kMaxNSamples = 100;

  int16_t df = 0;
  int16_t NSamples = 0;
  /// The algorithm's value at the top of the provisional range, by which every
  /// value is divided so that the CDF reaches 1 (its truncation stops short).
  double Plateau = 1;

 protected:
  std::optional<std::vector<ParameterSpec>> OwnParameters() const override;
  void Reinit(std::span<const double> parameters) override;
};

/// rPearson(SampleSize): the sample correlation r of SampleSize independent
/// normal pairs, through t = r sqrt(dfT / (1 - r^2)) with dfT = SampleSize - 2
/// degrees of freedom.
class rPearsonRV : public GenericRV {
 public:
  rPearsonRV();

  /// Accepts SampleSize >= 3; otherwise warns (level 3) and keeps what it had.
  bool Init(int16_t sampleSize);

  /// 0 for r <= -1 and 1 for r >= 1.
  double CDF(double r) override;
  /// The stretched beta's density, in closed form; 0 for |r| >= 1.
  long double PDF(double r) override;
  double InverseCDF(double p) override;
  /// The moments in closed form: 0 for odd powers, those of r^2 ~ Beta(1/2, dfT/2)
  /// for even ones; the mean is 0 and the variance 1 / (n - 1).
  double RawMoment(int power) override;
  double CenMoment(int power) override;
  double Mean() override;
  double Variance() override;

  int16_t SampleSize = 0;
  int16_t dfT = 0;  // SampleSize - 2
  tRV tPart;

 protected:
  std::optional<std::vector<ParameterSpec>> OwnParameters() const override;
  void Reinit(std::span<const double> parameters) override;

 private:
  long double DensityConstant = 0;  // 1 / B(1/2, dfT / 2), set by Init
};

}  // namespace quorv
