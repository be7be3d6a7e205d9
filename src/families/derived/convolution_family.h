// The sum of two independent variates, and through chains of such pairs the
// sum of any number of them.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/generic_rv.h"

namespace quorv {

/// Nodes of the table of an inner convolution: 2^12 cells.
inline constexpr int kChainTableIntervals = 4096;
/// Integrand evaluations a chain table may take. A smooth basis needs a few
/// million; a density with jumps or numerical noise drives every Romberg
/// integral to its deepest level, and the table would take hours, so the
/// convolution is refused instead.
inline constexpr int64_t kChainTableBudget = 10'000'000;

/// A continuous basis's CDF and density held on an even grid over its support
/// and read back by cubic Hermite interpolation of the CDF (the density at the
/// nodes as its slopes). An outer convolution reads its inner one from here,
/// so that a chain costs one integral a level instead of one nested in another.
class ConvolutionRV;

/// Which integrals a table holds: those on the finer panels (an outer
/// convolution's chain table) or those the CDF and PDF compute (the object's own).
enum class NodeIntegrals { Fine, Served };

class TabulatedBasis {
 public:
  /// Evaluates the inner convolution at `intervals` + 1 nodes over its [Min, Max].
  /// False, leaving the table unusable, once the inner sum's integrals have
  /// taken more than `budget` evaluations.
  bool Build(ConvolutionRV& inner, int intervals, NodeIntegrals integrals = NodeIntegrals::Fine,
             int64_t budget = kChainTableBudget);
  /// Whether each cell's interpolated CDF lies within `tolerance` of the
  /// integral at its midpoint, where the cubic's error peaks, and its slope
  /// there within tolerance / cell width of the density; empty once the
  /// integrals have taken more than `budget` evaluations.
  std::vector<bool> CertifiedCells(ConvolutionRV& inner, double tolerance, int64_t budget) const;
  /// Forgets the table.
  void Clear();
  /// The cell holding x (the nearest one outside the table).
  size_t CellOf(double x) const;
  bool Empty() const { return cdf_.empty(); }
  /// The interpolated CDF, 0 below the support and 1 above it.
  double CDF(double x) const;
  /// The derivative of the interpolated CDF, 0 outside the support.
  long double PDF(double x) const;

 private:
  /// The cell holding x and x's position u in it (0..1).
  size_t Cell(double x, double& u) const;

  double min_ = 0;
  double max_ = 0;
  double step_ = 0;
  std::vector<double> cdf_;
  std::vector<double> pdf_;
};

/// All sums v + w of a discrete first and second basis, sorted, with values
/// merged into the lower one where MergesInto says so.
struct DiscreteSums {
  std::vector<double> Values;
  std::vector<long double> Probabilities;
  std::vector<long double> Cumulative;  // running sums of Probabilities, in order
};

/// Convolution(First,Second): First + Second, both owned. Convolution(B1,...,BK)
/// is built as Convolution(B1,Convolution(B2,...,BK)) and shown flat.
class ConvolutionRV : public GenericRV {
 public:
  ConvolutionRV();

  /// Hands both bases to the object before Init.
  void AttachBases(std::unique_ptr<GenericRV> first, std::unique_ptr<GenericRV> second);

  /// Ends the run (level 9) when a basis is not initialised; refuses (level 3)
  /// two discrete bases without values or with more than 10^6 pairs of them,
  /// keeping what it had.
  bool Init();

  bool LegalValue(double x) override;
  double NearestLegal(double x) override;
  double IthValue(int32_t i) override;
  long double PDF(double x) override;
  double CDF(double x) override;
  double InverseCDF(double p) override;
  double MGF(double theta) override;
  double Mean() override;
  double Variance() override;
  double Random() override;
  void ReportParameters(ParameterList& list) override;
  void SetParameters(ParameterList& list) override;

  /// CDF and PDF integrated on finer panels, for the nodes of an outer table.
  double TableCDF(double x);
  long double TablePDF(double x);
  /// CDF and PDF by the integrals the object serves (the CDF where it has no table).
  double IntegralCDF(double x);
  long double IntegralPDF(double x);

  std::string FamilyText = "Convolution";
  std::unique_ptr<GenericRV> First;
  std::unique_ptr<GenericRV> Second;

  /// A basis that is itself a convolution, tabulated at Init when both bases
  /// are continuous (empty otherwise).
  std::atomic<int64_t> IntegrandEvaluations = 0;  // density and distribution integrands computed so far, by any thread
  TabulatedBasis FirstTable;
  TabulatedBasis SecondTable;
  /// The object's own CDF, tabulated at Init for two continuous bases and
  /// certified within kCdfTableError of the integral; empty where no table of
  /// at most kLargestCdfTableIntervals cells reaches that, and the CDF is then
  /// the integral itself.
  TabulatedBasis CdfTable;
  /// For each cell of CdfTable, whether the table serves it; the others,
  /// where the integral steps (a basis's end entering the overlap) or the
  /// cubic missed, take the integral on the finer panels, whose values at
  /// the nodes the table holds.
  std::vector<bool> CdfTableCertified;
  /// The values of a discrete convolution (empty otherwise).
  DiscreteSums Sums;

 private:
  /// First.Continuous and Second.Continuous are both continuous.
  bool BothContinuous() const;
  /// Both are discrete.
  bool BothDiscrete() const;
  /// The index (0-based) of the table value nearest x, ties to the lower.
  size_t NearestIndex(double x) const;
  /// CDF and PDF with the integrals over `panels` panels of the overlap.
  double DistributionOver(double x, int panels);
  long double DensityOver(double x, int panels);
  /// Builds CdfTable, halving its cells until its midpoints certify it.
  void TabulateCDF();
};

/// The table of sums of two discrete bases; false (and a message to warn
/// with) when a basis has no values or there are more than 10^6 pairs.
bool BuildDiscreteSums(GenericRV& first, GenericRV& second, DiscreteSums& sums, std::string& problem);

/// How far the tabulated CDF may lie from the integral it stands for.
inline constexpr double kCdfTableError = 1e-9;
/// The tabulated CDF starts from this many cells and doubles them up to the largest.
inline constexpr int kFirstCdfTableIntervals = 512;
inline constexpr int kLargestCdfTableIntervals = 65536;
/// Integrand evaluations all the trials of the tabulated CDF may take together:
/// a smooth pair certifies within a few million.
inline constexpr int64_t kCdfTableBudget = 8'000'000;
/// A table is kept once at most this share of its cells is left to the integral.
inline constexpr int kCellsPerUncertified = 64;

}  // namespace quorv
