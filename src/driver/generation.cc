/*
 * Generates one sample and gathers its statistics. GenerateSample resets the moment sums and the
 * fits, then hands a PairEmitter to the generator of the chosen structure. The emitter maps, bins
 * and formats each block on the workers, then updates the shared counts and sums in pair order on
 * the calling thread. Chi-squares and pair statistics are computed from these totals once the
 * generator returns, and WriteSummary prints what the state then holds.
 */
#include "driver/generation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "driver/bivariate_methods.h"
#include "driver/ordered_blocks.h"
#include "driver/pair_generators.h"
#include "driver/pair_text.h"
#include "driver/unconverged_results.h"
#include "driver/undefined_correlation.h"
#include "families/continuous/gamma_family.h"
#include "framework/number_string.h"
#include "platform/console.h"

namespace duxel {
namespace {

/// "! r(XY) = " and r as 7:4, or "undefined" when a sample variance is 0.
std::string CorrelationText(const PairStatistics& stats) {
  if (stats.SDX == 0 || stats.SDY == 0) return "undefined";
  return quorv::Fixed(stats.r, 7, 4);
}

/// Sets up the fit of one marginal: its cells when it has atoms, else the 100 bins.
void SetUpFit(FitBins& bins, AtomCells& cells, quorv::GenericRV& marginal, int32_t sampleSize) {
  // PairEmitter and GenerateSample repeat this HasAtoms test to choose between cells and bins, so
  // all three must agree; otherwise values would be counted in a fit that was not set up.
  if (HasAtoms(marginal)) {
    cells.SetUp(marginal, sampleSize);
  } else {
    SetUpFitBins(bins, marginal);
  }
}

}  // namespace

std::string FitLine(const std::string& name, double chi, int df) {
  std::string chiText = quorv::Fixed(chi, 10, 3);
  // Fixed pads short numbers with blanks, but 123456.789 takes all ten characters and would
  // otherwise touch the "=".
  if (chiText.front() != ' ') chiText.insert(0, 1, ' ');
  std::string line = "!  " + name + ": ChiSqr =" + chiText + ", p = " + quorv::Fixed(FitPValue(chi, df), 5, 3);
  if (df != kFitBins) line += ", df = " + quorv::IntegerString(df);
  return line;
}

void SetUpFitBins(FitBins& bins, quorv::GenericRV& marginal) {
  for (int i = 1; i <= kFitBins; ++i) {
    const double p = i * 1.0 / kFitBins;
    bins.Count[static_cast<size_t>(i)] = 0;
    // Bound[i] is the i/100 quantile, so Bound[25] is the lower quartile. The last bound is the
    // marginal's maximum, not an inverse at p = 1. Slot 0 stays unused because bins are numbered
    // from 1.
    bins.Bound[static_cast<size_t>(i)] = i < kFitBins ? marginal.InverseCDF(p) : marginal.Maximum();
  }
}

bool BoundsAscend(const FitBins& bins) {
  for (size_t i = 1; i < kFitBins; ++i) {
    // Equal neighbours pass, but a NaN bound fails the negated test, which sends FitBinOf to its
    // linear scan.
    if (!(bins.Bound[i] <= bins.Bound[i + 1])) return false;
  }
  return true;
}

int FitBinOf(const FitBins& bins, bool boundsAscend, double v) {
  // A value above the last bound (or NaN) is counted in the last bin.
  if (std::isnan(v)) return kFitBins;
  if (boundsAscend) {
    // Branch-free lower bound over Bound[1..100]: the first bound >= v.
    const double* base = &bins.Bound[1];
    size_t n = kFitBins;
    // While some bound is >= v, the first such one stays among the n bounds from base. If the last
    // bound of the lower half is below v, that whole half is skipped. n runs 100, 50, 25, 13, 7,
    // 4, 2, 1, so seven comparisons are enough. With Bound[i] = i and v = 2.5, base ends at
    // Bound[3] and the bin is 3.
    while (n > 1) {
      const size_t half = n / 2;
      base = base[half - 1] < v ? base + half : base;
      n -= half;
    }
    // The bound left is below v only when every bound is; that gives 101, which the next line caps
    // at 100.
    const auto bin = static_cast<int>(base - &bins.Bound[1]) + 1 + (*base < v ? 1 : 0);
    return bin > kFitBins ? kFitBins : bin;
  }
  // Without ascending bounds halving could skip the smallest matching i, so the bounds are tried
  // in order.
  for (int i = 1; i <= kFitBins; ++i) {
    if (bins.Bound[static_cast<size_t>(i)] >= v) return i;
  }
  return kFitBins;
}

double ChiSquareOf(const FitBins& bins, int32_t sampleSize) {
  // An empty sample would make the expected count 0 and the division below meaningless.
  if (sampleSize < 1) return 0;
  const double expected = sampleSize * 1.0 / kFitBins;
  double chi = 0;
  for (size_t i = 1; i <= kFitBins; ++i) {
    // For 250 pairs each bin expects 2.5, so a bin holding 4 adds 1.5 * 1.5 / 2.5 = 0.9.
    const double d = bins.Count[i] - expected;
    chi += d * d / expected;
  }
  return chi;
}

double FitPValue(double chiSquare, int degreesOfFreedom) {
  if (degreesOfFreedom < 1) return 1;
  quorv::ChiSquareRV chi;
  // Init takes a 16-bit count, so larger degrees of freedom are capped at 32767 rather than
  // wrapped by the cast.
  chi.Init(static_cast<int16_t>(std::min(degreesOfFreedom, int{INT16_MAX})));
  return std::clamp(1 - chi.CDF(chiSquare), 0.0, 1.0);
}

// The bin finders build their tables from the bounds here, which is why the fits must be set up
// first and the bounds left alone afterwards. For a marginal with atoms the finder is built too,
// but EmitBlock does not consult it. With no CSV, no free format and XIntDigits at 0 or below,
// pairs are counted but no lines are written.
PairEmitter::PairEmitter(DriverState& state, std::ostream& data)
    : state_(state),
      data_(data),
      xBins_(state.XBins),
      yBins_(state.YBins),
      xAtoms_(HasAtoms(*state.M.X)),
      yAtoms_(HasAtoms(*state.M.Y)),
      writes_(state.Settings.Csv || state.Settings.FreeFormat || state.Settings.XIntDigits > 0),
      progress_("Generating pairs", "pairs", state.Settings.SampleSize, state.Started) {}

void PairEmitter::EmitBlock(size_t count, const PairMap& map) {
  if (count == 0) return;
  WorkerPool& pool = *state_.Pool;
  xs_.resize(count);
  ys_.resize(count);
  xBin_.resize(count);
  yBin_.resize(count);
  const size_t pieces = std::min(count, pool.Workers() * kRangesPerWorker);
  // Sized to this block's pieces, so a short block after a longer one does not write the earlier
  // block's leftover text again.
  texts_.resize(pieces);
  // Each piece writes only its own index range and its own string, so the workers need no locks.
  // The map runs concurrently and must not depend on the order of calls.
  pool.ForEach(pieces, [&](size_t piece) {
    const size_t begin = PieceStart(count, pieces, piece), end = PieceStart(count, pieces, piece + 1);
    std::string& text = texts_[piece];
    text.clear();
    for (size_t i = begin; i < end; ++i) {
      map(i, xs_[i], ys_[i]);
      if (!xAtoms_) xBin_[i] = xBins_.Bin(xs_[i]);
      if (!yAtoms_) yBin_[i] = yBins_.Bin(ys_[i]);
      if (writes_) AppendLine(text, xs_[i], ys_[i]);
    }
  });
  // This part stays serial: the cells, counts and sums are shared, and adding doubles in pair
  // order keeps rounding independent of how many workers there are.
  for (size_t i = 0; i < count; ++i) {
    quorv::console::PollKeyboard();
    progress_.Advance();
    const double x = xs_[i], y = ys_[i];
    if (xAtoms_) {
      state_.XCells.Add(x);
    } else {
      ++state_.XBins.Count[static_cast<size_t>(xBin_[i])];
    }
    if (yAtoms_) {
      state_.YCells.Add(y);
    } else {
      ++state_.YBins.Count[static_cast<size_t>(yBin_[i])];
    }
    xSpread_.Add(x);
    ySpread_.Add(y);
    state_.Sums.AddPair(x, y);
  }
  if (!writes_) return;
  // The texts follow the order of the pieces, so the lines come out in pair order.
  for (const std::string& text : texts_) data_.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void PairEmitter::EmitPair(double x, double y) {
  EmitBlock(1, [x, y](size_t, double& xOut, double& yOut) {
    xOut = x;
    yOut = y;
  });
}

void PairEmitter::AppendLine(std::string& out, double x, double y) const {
  const RunSettings& settings = state_.Settings;
  LineText line;
  bool fits;
  if (settings.Replicate > 0) {
    // The replicate's number, then the pair as it would be written alone.
    const std::string number = quorv::IntegerString(settings.Replicate);
    for (const char c : number) line.Append(c);
    line.Append(settings.Csv ? ',' : ' ');
  }
  if (settings.Csv) {
    // Always fits: two shortest doubles take at most 48 characters.
    line.AppendShortest(x);
    line.Append(',');
    line.AppendShortest(y);
    line.Append('\n');
    out.append(line.data(), line.size());
    return;
  }
  if (settings.FreeFormat) {
    fits = line.AppendNumberString(x);
    line.Append(' ');
    fits = fits && line.AppendNumberString(y);
  } else {
    fits = line.AppendFixed(x, settings.XWidth, settings.XDecimals);
    line.Append(' ');
    // Once x has failed to fit, y is not tried, since the whole line is rebuilt below.
    fits = fits && line.AppendFixed(y, settings.YWidth, settings.YDecimals);
  }
  if (!fits) {
    // The partly filled buffer is dropped, so the replicate number has to be written again. CSV
    // lines have already returned, so the separator is a blank.
    if (settings.Replicate > 0) out += quorv::IntegerString(settings.Replicate) + ' ';
    // Fields too wide for the line buffer (hundreds of decimals) take the string path.
    out += settings.FreeFormat ? quorv::NumberString(x) : quorv::Fixed(x, settings.XWidth, settings.XDecimals);
    out += ' ';
    out += settings.FreeFormat ? quorv::NumberString(y) : quorv::Fixed(y, settings.YWidth, settings.YDecimals);
    out += '\n';
    return;
  }
  line.Append('\n');
  out.append(line.data(), line.size());
}

void GenerateSample(DriverState& state, std::ostream& data) {
  StartMomentSums(state.Sums, state.M);
  const int32_t n = state.Settings.SampleSize;
  SetUpFit(state.XBins, state.XCells, *state.M.X, n);
  SetUpFit(state.YBins, state.YCells, *state.M.Y, n);
  // Only a run without replicates (0) or the first replicate writes a header; later replicates add
  // just their rows.
  if (state.Settings.Csv && state.Settings.Replicate <= 1) {
    data << (state.Settings.Replicate == 1 ? kReplicatesCsvHeader : kCsvHeader);
  }
  // Must follow both SetUpFit calls, because the constructor reads the bounds.
  PairEmitter emitter(state, data);
  switch (state.Settings.Structure) {
    case BivariateStructure::NOR:
      GenerateNormalPairs(state, emitter);
      break;
    case BivariateStructure::MIX:
      GenerateMixturePairs(state, emitter);
      break;
    case BivariateStructure::BAN:
      GenerateBandsPairs(state, emitter);
      break;
  }
  const bool xAtoms = HasAtoms(*state.M.X), yAtoms = HasAtoms(*state.M.Y);
  state.ChiX = xAtoms ? state.XCells.ChiSquare(n) : ChiSquareOf(state.XBins, n);
  state.ChiY = yAtoms ? state.YCells.ChiSquare(n) : ChiSquareOf(state.YBins, n);
  state.DfX = xAtoms ? state.XCells.DegreesOfFreedom() : kFitBins;
  state.DfY = yAtoms ? state.YCells.DegreesOfFreedom() : kFitBins;
  // Whether x and y varied comes from the emitter, which saw each value, and is passed along with
  // the sums.
  state.Stats = ComputePairStatistics(state.Settings.SampleSize, state.Sums, emitter.XVaries(), emitter.YVaries());
}

namespace {

/// A moment of a marginal as the summary shows it, marked when it rests on an
/// integration that did not converge.
std::string MomentText(double value, bool unconverged) {
  return quorv::NumberString(value) + (unconverged ? kUnconvergedMark : "");
}

}  // namespace

void WriteSummary(const DriverState& state, std::ostream& out) {
  using quorv::NumberString;
  const PairStatistics& stats = state.Stats;
  const Marginals& m = state.M;
  out << "! Summary of random numbers generated:\n";
  out << "! SampleSize = " << quorv::IntegerString(state.Settings.SampleSize) << '\n';
  out << "! X: Mu   = " << MomentText(m.XMu, m.XMuUnconverged) << "; Sigma = " << MomentText(m.XSigma, m.XSigmaUnconverged)
      << '\n';
  out << "! X: Mean = " << NumberString(stats.MeanX) << "; SD =    " << NumberString(stats.SDX) << '\n';
  out << "! Y: Mu   = " << MomentText(m.YMu, m.YMuUnconverged) << "; Sigma = " << MomentText(m.YSigma, m.YSigmaUnconverged)
      << '\n';
  out << "! Y: Mean = " << NumberString(stats.MeanY) << "; SD =    " << NumberString(stats.SDY) << '\n';
  out << "! r(XY) = " << CorrelationText(stats) << '\n';
  for (char which : {'X', 'Y'}) {
    const std::string reason = UndefinedCorrelationReason(m, which);
    // A marginal with a reason adds its own line, so the summary grows by up to two lines.
    if (!reason.empty()) out << "! r(XY) estimates nothing. " << reason << '\n';
  }
  // FitLine leaves out df when it equals the number stated here, so the two must keep using the
  // same constant.
  out << "! ChiSqr test for fits to desired marginal distributions, df = " << quorv::IntegerString(kFitBins) << ":\n";
  out << FitLine("X", state.ChiX, state.DfX) << '\n';
  out << FitLine("Y", state.ChiY, state.DfY) << '\n';
}

}  // namespace duxel
