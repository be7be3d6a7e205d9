// Sample generation: the per-pair bookkeeping and output, the fit bins and
// their chi-square statistics, and the summary block.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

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

/// Takes every generated pair of one generation: bins it, adds it to the sums
/// and writes its line to the data stream.
class PairEmitter {
 public:
  /// The fit bins of `state` must be set up already.
  PairEmitter(DriverState& state, std::ostream& data);
  void EmitPair(double x, double y);
  /// Whether the x (y) values emitted so far held more than one value.
  bool XVaries() const { return xSpread_.Varies(); }
  bool YVaries() const { return ySpread_.Varies(); }

 private:
  void WriteLine(double x, double y);

  DriverState& state_;
  std::ostream& data_;
  FitBinFinder xBins_, yBins_;
  bool xAtoms_, yAtoms_;  // the marginal is fitted by its AtomCells
  bool writes_;
  ValueSpread xSpread_, ySpread_;
  Progress progress_;
};

/// One complete generation of SampleSize pairs at RhoController, the pairs written to `data`.
void GenerateSample(DriverState& state, std::ostream& data);

/// The ten-line summary of the last generation.
void WriteSummary(const DriverState& state, std::ostream& out);

}  // namespace duxel
