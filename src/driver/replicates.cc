/*
 * Reduces each generated sample to one row and prints the rows, with the spread of r, as a table
 * of comment lines. The rows are taken from the driver's current statistics, so one has to be made
 * after each sample and before the next is drawn.
 */
#include "driver/replicates.h"

#include <cmath>
#include <limits>
#include <string>

#include "driver/generation.h"
#include "framework/number_string.h"

namespace duxel {
namespace {

// Text that fills its column still gets one space, so neighbouring fields never run together: 12
// characters in a width of 12 become 13 and shift the rest of the line.
std::string Padded(const std::string& text, size_t width) {
  return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

std::string FixedOrUndefined(double value, int width, int decimals) {
  return std::isfinite(value) ? quorv::Fixed(value, width, decimals) : std::string("undefined");
}

}  // namespace

// r is copied even when an SD is zero and no correlation exists, so readers have to test rDefined
// before using it.
ReplicateRow ReplicateRowOf(const DriverState& state, int32_t replicate) {
  const PairStatistics& s = state.Stats;
  ReplicateRow row;
  row.replicate = replicate;
  row.meanX = s.MeanX;
  row.sdX = s.SDX;
  row.meanY = s.MeanY;
  row.sdY = s.SDY;
  row.rDefined = s.SDX != 0 && s.SDY != 0;
  row.r = s.r;
  row.pX = FitPValue(state.ChiX, state.DfX);
  row.pY = FitPValue(state.ChiY, state.DfY);
  return row;
}

// Takes two passes, the mean first and then the squared deviations from it, both skipping rows
// without a defined r. For 0.2, 0.4 and 0.6 the mean is 0.4, the squares sum to 0.08 and the SD is
// sqrt(0.08 / 2) = 0.2.
Spread SpreadOfR(const std::vector<ReplicateRow>& rows) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  double sum = 0;
  int n = 0;
  for (const ReplicateRow& row : rows) {
    if (row.rDefined) sum += row.r, ++n;
  }
  if (n == 0) return {nan, nan};
  const double mean = sum / n;
  double squares = 0;
  for (const ReplicateRow& row : rows) {
    if (row.rDefined) squares += (row.r - mean) * (row.r - mean);
  }
  return {mean, n < 2 ? nan : std::sqrt(squares / (n - 1))};
}

void WriteReplicateSummary(const std::vector<ReplicateRow>& rows, int32_t sampleSize, std::ostream& out) {
  using quorv::NumberString;
  out << "! Summary of " << rows.size() << " replicates of SampleSize = " << quorv::IntegerString(sampleSize) << ":\n";
  out << "! Replicate  Mean X      SD X        Mean Y      SD Y          r(XY)  p X    p Y\n";
  for (const ReplicateRow& row : rows) {
    out << "! " << Padded(quorv::IntegerString(row.replicate), 10) << Padded(NumberString(row.meanX), 12)
        << Padded(NumberString(row.sdX), 12) << Padded(NumberString(row.meanY), 12)
        << Padded(NumberString(row.sdY), 12) << (row.rDefined ? quorv::Fixed(row.r, 7, 4) : std::string("undefined"))
        << "  " << quorv::Fixed(row.pX, 5, 3) << "  " << quorv::Fixed(row.pY, 5, 3) << '\n';
  }
  const Spread spread = SpreadOfR(rows);
  out << "! r(XY) across replicates: mean = " << FixedOrUndefined(spread.mean, 7, 4)
      << "; SD = " << FixedOrUndefined(spread.sd, 7, 4) << '\n';
}

}  // namespace duxel
