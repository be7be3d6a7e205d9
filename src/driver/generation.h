// Sample generation: the per-pair bookkeeping and output, the fit bins and
// their chi-square statistics, and the summary block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "driver/bivariate_methods.h"
#include "driver/driver_state.h"
#include "driver/fit_bin_finder.h"
#include "driver/progress.h"
#include "framework/generic_rv.h"

namespace duxel {

/// The first line of a CSV data file: the names of the two variables.
inline constexpr const char* kCsvHeader = "x,y\n";
/// The same with replicates: their number is the first column.
inline constexpr const char* kReplicatesCsvHeader = "replicate,x,y\n";

/// Number of equal-probability fit bins, also the chi-square's degrees of freedom.
inline constexpr int kFitBins = 100;

/// "!  X: ChiSqr =" + chi as 10:3 + ", p = " + p as 5:3, and ", df = " + df
/// where it is not the header's 100. A statistic that fills its field is set
/// off from the "=" by a blank.
std::string FitLine(const std::string& name, double chi, int df);

/// Fills the 100 equal-probability bounds of a marginal and empties the counts.
void SetUpFitBins(FitBins& bins, quorv::GenericRV& marginal);

/// True when the bounds never decrease, so that a binary search finds the same bin as a scan.
bool BoundsAscend(const FitBins& bins);

/// The bin of v: the smallest i with Bound[i] >= v, and 100 when there is none.
int FitBinOf(const FitBins& bins, bool boundsAscend, double v);

/// Sum over the bins of (Count - E)^2 / E with E = sampleSize / 100.
double ChiSquareOf(const FitBins& bins, int32_t sampleSize);

/// 1 - CDF of a chi-square with the given degrees of freedom (100, those of
/// the equal-probability bins, unless said), within 0..1; 1 for none.
double FitPValue(double chiSquare, int degreesOfFreedom = 100);

/// Pairs a generator draws, and the emitter takes, at once: the draws of a
/// block are made in order, then mapped in parallel. Small enough that the
/// keys and the progress line are still looked at a few times a second.
inline constexpr size_t kPairBlock = size_t{1} << 14;

/// Takes every generated pair of one generation: bins it, adds it to the sums
/// and writes its line to the data stream. A block of pairs is mapped, binned
/// and formatted on the state's workers; counts, sums and lines are then
/// taken in the pairs' order.
class PairEmitter {
 public:
  /// Gives pair i of a block; called on the workers, for each i once.
  using PairMap = std::function<void(size_t i, double& x, double& y)>;

  /// The fit bins of `state` must be set up already.
  PairEmitter(DriverState& state, std::ostream& data);
  /// Takes the `count` pairs that `map` gives, in the order of i.
  void EmitBlock(size_t count, const PairMap& map);
  /// Takes one pair.
  void EmitPair(double x, double y);
  /// Whether the x (y) values emitted so far held more than one value.
  bool XVaries() const { return xSpread_.Varies(); }
  bool YVaries() const { return ySpread_.Varies(); }

 private:
  /// Appends the data-file line of a pair to `out`.
  void AppendLine(std::string& out, double x, double y) const;

  DriverState& state_;
  std::ostream& data_;
  FitBinFinder xBins_, yBins_;
  bool xAtoms_, yAtoms_;  // the marginal is fitted by its AtomCells
  bool writes_;
  ValueSpread xSpread_, ySpread_;
  Progress progress_;
  // A block's pairs, their bins and the text of each range of it, kept from
  // block to block.
  std::vector<double> xs_, ys_;
  std::vector<int> xBin_, yBin_;
  std::vector<std::string> texts_;
};

/// One complete generation of SampleSize pairs at RhoController, the pairs written to `data`.
void GenerateSample(DriverState& state, std::ostream& data);

/// The ten-line summary of the last generation.
void WriteSummary(const DriverState& state, std::ostream& out);

}  // namespace duxel
