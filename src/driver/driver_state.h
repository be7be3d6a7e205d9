// What the driver holds for one run: the control-file settings, the two
// marginals, the running sums and the statistics computed from them.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "driver/atom_cells.h"
#include "driver/variables_form.h"
#include "driver/worker_pool.h"
#include "framework/generic_rv.h"

namespace duxel {

struct ExactTables;

enum class BivariateStructure { NOR = 0, MIX = 1, BAN = 2 };
enum class RunMode { GEN = 0, COM = 1, LIM = 2, SEA = 3, SGE = 4 };

/// Everything the control file says; fields a mode does not read stay zero.
struct RunSettings {
  std::string ControlFileName;
  std::string DataFileName;
  std::string ReportFileName;
  std::string XSpec;
  std::string YSpec;
  BivariateStructure Structure = BivariateStructure::NOR;
  RunMode Mode = RunMode::GEN;
  double RhoController = 0;
  int32_t SampleSize = 0;
  int32_t ApproxSteps = 0;
  double DesiredCorrelation = 0;
  double Tolerance = 0;
  bool FreeFormat = false;
  int16_t XIntDigits = 0, XDecimals = 0, YIntDigits = 0, YDecimals = 0;
  int16_t XWidth = 0, YWidth = 0;
  /// The pairs as CSV (--csv): a header line, then each value in its shortest
  /// round-trip text, whatever the control file's format says.
  bool Csv = false;
  /// The replicate being generated (--replications), written as the pairs'
  /// first column; 0 when the run has no replicates.
  int32_t Replicate = 0;
  /// A file of several variables (its first line "VARIABLES k") says this
  /// instead of everything above but the file names.
  std::optional<VariablesSettings> Variables;
};

/// Whether a marginal's variance exists: Pearson's r needs it finite.
enum class VarianceKind { Finite, Infinite, Undefined };

/// The two marginals, built once and owned for the whole run.
struct Marginals {
  std::unique_ptr<quorv::GenericRV> X;
  std::unique_ptr<quorv::GenericRV> Y;
  double XMu = 0, XSigma = 0, YMu = 0, YSigma = 0;
  VarianceKind XVariance = VarianceKind::Finite, YVariance = VarianceKind::Finite;
  /// Whether each rests on an integration that did not converge.
  bool XMuUnconverged = false, XSigmaUnconverged = false, YMuUnconverged = false, YSigmaUnconverged = false;
  bool BothNormal = false;
};

/// Sums of x, x^2, y, y^2 and x*y, each value first taken in its marginal's
/// frame, (v - Shift) * Factor (Shift 0 and Factor 1 in ordinary runs; see sum_frame.h).
struct MomentSums {
  double Sx = 0, Sxx = 0, Sy = 0, Syy = 0, Sxy = 0;
  double XShift = 0, XFactor = 1, YShift = 0, YFactor = 1;

  /// One pair.
  void AddPair(double x, double y) { AddY(AddX(x), y); }
  /// The x half of a pair; on a grid one x stands for `cells` cells. Returns
  /// x in its frame, which every y of the pair or row is then added with.
  double AddX(double x, double cells = 1) {
    x = (x - XShift) * XFactor;
    Sx += cells * x;
    Sxx += cells * x * x;
    return x;
  }
  /// The y half of a pair, with the x in its frame that AddX returned.
  void AddY(double framedX, double y) {
    y = (y - YShift) * YFactor;
    Sy += y;
    Syy += y * y;
    Sxy += framedX * y;
  }
};

/// Statistics of a set of pairs (divisor N). A variance whose value passes the
/// double range is infinite (or 0) while its standard deviation stays finite:
/// read the spread from SDX and SDY.
struct PairStatistics {
  double MeanX = 0, MeanY = 0, VarX = 0, VarY = 0, CovXY = 0, r = 0;
  double SDX = 0, SDY = 0;
};

/// The grid sums of each band count 1..100; Sxx = -1 marks an entry not yet computed.
using BandSumsCache = std::array<MomentSums, 101>;

/// Bounds and counts of the 100 equal-probability fit bins of one marginal.
struct FitBins {
  std::array<double, 101> Bound{};  // 1..100
  std::array<int32_t, 101> Count{};
};

/// The figures of one replicate's sample (--replications).
struct ReplicateRow {
  int32_t replicate = 0;
  double meanX = 0, sdX = 0, meanY = 0, sdY = 0;
  double r = 0;
  bool rDefined = true;
  double pX = 1, pY = 1;
};

/// The driver's state for the whole run.
struct DriverState {
  RunSettings Settings;
  Marginals M;
  MomentSums Sums;
  PairStatistics Stats;
  BandSumsCache BandCache{};
  FitBins XBins, YBins;
  /// The fit cells of a marginal with atoms, used instead of its FitBins.
  AtomCells XCells, YCells;
  /// The number of replicates asked for (--replications); 0 for one plain sample.
  int32_t Replications = 0;
  /// The replicates generated so far (--replications), in order.
  std::vector<ReplicateRow> Replicates;
  /// Each evaluation of the search: the controller and the correlation it gave.
  std::vector<std::pair<double, double>> SearchSteps;
  double ChiX = 0, ChiY = 0;
  /// The degrees of freedom of each fit test: 100 for a continuous marginal.
  int DfX = 100, DfY = 100;
  /// The marginals' normal-score tables of the exact evaluation (ApproxSteps 0), built at its first use.
  std::shared_ptr<ExactTables> Exact;
  /// When the run began: a long loop shows its progress only once the run has gone on for a moment.
  std::chrono::steady_clock::time_point Started = std::chrono::steady_clock::now();
  /// The library's count of unconverged integrations when the mode began: a
  /// result line written after the count has grown is marked.
  int64_t UnconvergedAtModeStart = 0;
  /// The workers of the grids and of the mapping of drawn pairs; one (the
  /// caller's thread) unless the run chose more.
  std::shared_ptr<WorkerPool> Pool = std::make_shared<WorkerPool>(1);
};

}  // namespace duxel
