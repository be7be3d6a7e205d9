/*
 * Tests what happens to generated pairs: writing them as text, sorting them into 100 fit bins per
 * marginal, summing their moments and printing the summary. Some tests push hand-picked pairs
 * through PairEmitter with simple bins, so that the expected text and statistics can be worked out
 * on paper. Others call GenerateSample and allow several standard errors around the theoretical
 * values. In both, the state carries the bins, sums and statistics from the emitter to
 * WriteSummary, so the sample must be complete before the summary is written.
 */
#include "driver/generation.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "driver/bivariate_methods.h"
#include "driver/method_fixture.h"
#include "support/library_test.h"

namespace duxel {
namespace {

using testing::MakeState;
using testing::Normal;
using testing::Uniform;

class GenerationTest : public quorv::testing::LibraryTest {};

// A final newline adds no empty last element, so the size is the number of written lines and a
// summary counts as 10.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

/// Bins with Bound[i] = i, so a value's bin is plain to see.
FitBins UnitBins() {
  FitBins bins;
  // Bins are numbered from 1 to 100, and slot 0 of the array is not used.
  for (size_t i = 1; i <= 100; ++i) bins.Bound[i] = static_cast<double>(i);
  return bins;
}

/// Feeds hand-picked pairs through EmitPair with unit bins, then computes what
/// GenerateSample computes after its generator.
std::string EmitByHand(DriverState& state, const std::vector<std::pair<double, double>>& pairs) {
  // Bins and sums are set up before the first pair because EmitPair accumulates into them.
  state.XBins = UnitBins();
  state.YBins = UnitBins();
  ClearMomentSums(state.Sums);
  std::ostringstream data;
  PairEmitter emitter(state, data);
  for (auto [x, y] : pairs) emitter.EmitPair(x, y);
  // The size is set only now, and before the chi-squares and moments, which are computed relative
  // to it.
  state.Settings.SampleSize = static_cast<int32_t>(pairs.size());
  state.ChiX = ChiSquareOf(state.XBins, state.Settings.SampleSize);
  state.ChiY = ChiSquareOf(state.YBins, state.Settings.SampleSize);
  // The emitter reports whether each column varied at all, which the summary needs to tell a
  // constant column from a narrow one.
  state.Stats = ComputePairStatistics(state.Settings.SampleSize, state.Sums, emitter.XVaries(), emitter.YVaries());
  return data.str();
}

TEST_F(GenerationTest, SummaryOfThreeHandCheckedPairs) {
  // The Mu and Sigma lines describe these marginals, not the sample: a uniform of width 2 has
  // Sigma 2/sqrt(12) = 0.5774, one of width 1 has 0.2887.
  DriverState state = MakeState(Uniform(1, 3), Uniform(2.5, 3.5), BivariateStructure::NOR, 0);
  state.Settings.FreeFormat = true;
  EXPECT_EQ(EmitByHand(state, {{1, 2}, {2, 4}, {3, 3}}), "1 2\n2 4\n3 3\n");
  // Means 2 and 3, SDs sqrt(2/3), r = 1/2. Each marginal fills three bins of
  // E = 0.03: ChiSqr = 3/0.03 - 3 = 97; 1 - F(97) for 100 df is 0.5663.
  std::ostringstream out;
  // The same 97 counted bin by bin: three bins with one value give 3 * 0.97^2 / 0.03 = 94.09, and
  // the 97 empty bins add 0.03 each, 2.91 together.
  WriteSummary(state, out);
  EXPECT_EQ(out.str(),
            "! Summary of random numbers generated:\n"
            "! SampleSize = 3\n"
            "! X: Mu   = 2; Sigma = 0.5774\n"
            "! X: Mean = 2; SD =    0.8165\n"
            "! Y: Mu   = 3; Sigma = 0.2887\n"
            "! Y: Mean = 3; SD =    0.8165\n"
            "! r(XY) =  0.5000\n"
            "! ChiSqr test for fits to desired marginal distributions, df = 100:\n"
            "!  X: ChiSqr =    97.000, p = 0.566\n"
            "!  Y: ChiSqr =    97.000, p = 0.566\n");
}

TEST_F(GenerationTest, AFitStatisticThatFillsItsFieldStaysApartFromItsEqualsSign) {
  DriverState state = MakeState(Uniform(0, 1), Uniform(0, 1), BivariateStructure::NOR, 0);
  // Eleven characters, more than the ten columns that 12.500 takes up with its leading blanks. The
  // blank after the equals sign must therefore not depend on padding.
  state.ChiX = 1568205.192;
  state.ChiY = 12.5;
  // DfX keeps its initial value, so the X line relies on the heading's df; the Y line must show
  // its own, and its p must be computed from it.
  state.DfY = 9;
  std::ostringstream out;
  WriteSummary(state, out);
  const std::vector<std::string> lines = Lines(out.str());
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[8], "!  X: ChiSqr = 1568205.192, p = 0.000");
  // scipy.stats.chi2(9).sf(12.5) = 0.186566
  EXPECT_EQ(lines[9], "!  Y: ChiSqr =    12.500, p = 0.187, df = 9");
}

TEST_F(GenerationTest, ZeroSampleVarianceShowsAnUndefinedCorrelation) {
  DriverState state = MakeState(Uniform(0, 1), Uniform(0, 1), BivariateStructure::NOR, 0);
  state.Settings.FreeFormat = true;
  // 0.1 has no exact binary form, so a variance taken from sums of such values may miss 0 by
  // rounding. The correlation must still be reported as undefined.
  EmitByHand(state, {{0.1, 2}, {0.1, 4}, {0.1, 3}});
  std::ostringstream out;
  WriteSummary(state, out);
  std::vector<std::string> lines = Lines(out.str());
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[3], "! X: Mean = 0.1; SD =    0");
  EXPECT_EQ(lines[6], "! r(XY) = undefined");
  EXPECT_EQ(out.str().find("nan"), std::string::npos);
}

TEST_F(GenerationTest, NarrowMarginalShowsItsSampleSpread) {
  // Normal(1000, 0.002): its variance is 4e-12 of its mean square, well resolved
  // by 20000 sums; the sample SD lies within 3% of 0.002 (its standard error is 0.5%).
  DriverState state = MakeState(Normal(1000, 0.002), Uniform(0, 1), BivariateStructure::NOR, 0);
  state.Settings.RhoController = 0.5;
  state.Settings.SampleSize = 20000;
  std::ostringstream data;
  GenerateSample(state, data);
  EXPECT_NEAR(std::sqrt(state.Stats.VarX), 0.002, 6e-5);
  // A normal and a uniform under NOR: r = rho * corr(Z, Phi(Z)) = rho * sqrt(3/pi);
  // the tolerance is 4 standard errors of r.
  EXPECT_NEAR(state.Stats.r, std::sqrt(3 / std::numbers::pi) * 0.5, 0.025);
  std::ostringstream out;
  WriteSummary(state, out);
  // Element 6 is the r(XY) line. A spread this small beside a mean of 1000 must not be mistaken
  // for a constant column.
  EXPECT_NE(Lines(out.str())[6], "! r(XY) = undefined");
}

TEST_F(GenerationTest, ValuesFallIntoTheBinEndingAtOrAboveThem) {
  struct Case {
    double v;
    int bin;
  };
  // A bound belongs to the bin it ends, so 1 falls in bin 1 and 1.0000001 in bin 2. Values beyond
  // either end go to the outermost bins, and NaN goes to the last one because it is not at or
  // below any bound.
  const Case cases[] = {{-1e9, 1}, {1, 1}, {1.0000001, 2}, {37, 37}, {36.999, 37},
                        {100, 100}, {1e9, 100}, {std::numeric_limits<double>::quiet_NaN(), 100}};
  FitBins ascending = UnitBins();
  FitBins shuffled = UnitBins();
  shuffled.Bound[50] = 70;  // not ascending: the linear scan is used
  ASSERT_TRUE(BoundsAscend(ascending));
  ASSERT_FALSE(BoundsAscend(shuffled));
  for (const Case& c : cases) {
    EXPECT_EQ(FitBinOf(ascending, true, c.v), c.bin) << c.v;
    EXPECT_EQ(FitBinOf(ascending, false, c.v), c.bin) << c.v;
  }
  // Bounds 1 to 49 lie below 60 and the altered bound 50 is 70, so the scan stops at 50; with the
  // regular bounds it would be 60.
  EXPECT_EQ(FitBinOf(shuffled, false, 60), 50);
}

/// The bin by its definition: the first bound at or above v, else the last bin.
int ScannedBin(const FitBins& bins, double v) {
  for (int i = 1; i <= 100; ++i) {
    if (bins.Bound[static_cast<size_t>(i)] >= v) return i;
  }
  // Reached by values above the last bound and by NaN, for which each comparison is false.
  return 100;
}

TEST_F(GenerationTest, BinarySearchFindsTheScannedBin) {
  // Layouts the marginals produce: spread bounds, ties of a discrete marginal
  // (the first bin ending there wins), a single value, infinite ends.
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Layout {
    const char* name;
    // A plain function pointer suffices because the lambdas capture nothing; kInf is constexpr, so
    // they can use its value without a capture.
    double (*bound)(size_t i);
  };
  // In "tens" the integer division gives bins 1 to 10 the bound 1 and bins 11 to 20 the bound 2,
  // so the value 2 belongs in bin 11. A search that stops at any matching bound would return a
  // later bin.
  const Layout layouts[] = {
      {"spread", [](size_t i) { return std::log(static_cast<double>(i) / (101.0 - static_cast<double>(i))); }},
      {"tens", [](size_t i) { return static_cast<double>((i + 9) / 10); }},
      {"one value", [](size_t) { return 2.5; }},
      {"infinite ends", [](size_t i) { return i == 1 ? -kInf : i == 100 ? kInf : static_cast<double>(i); }},
      {"first bins tied", [](size_t i) { return i < 60 ? 0.0 : static_cast<double>(i); }},
  };
  for (const Layout& layout : layouts) {
    FitBins bins;
    for (size_t i = 1; i <= 100; ++i) bins.Bound[i] = layout.bound(i);
    ASSERT_TRUE(BoundsAscend(bins)) << layout.name;
    std::vector<double> probes = {-kInf, kInf, -1e300, 1e300};
    for (size_t i = 1; i <= 100; ++i) {
      const double b = bins.Bound[i];
      // The adjacent doubles on either side of a bound expose a search that confuses "at or above"
      // with "above".
      probes.insert(probes.end(), {b, std::nextafter(b, -kInf), std::nextafter(b, kInf)});
    }
    for (double v : probes) EXPECT_EQ(FitBinOf(bins, true, v), ScannedBin(bins, v)) << layout.name << " " << v;
  }
}

TEST_F(GenerationTest, PairLinesInEachFormat) {
  struct Case {
    bool freeFormat;
    int16_t xInt, xDec, yInt, yDec;
    std::vector<std::pair<double, double>> pairs;
    std::string text;
  };
  // In the second case 1.5 fills 3 + 4 + 1 = 8 columns, while 12345 exceeds its width of 3 and is
  // written whole, not cut. An integer-digit count of 0 or below turns the pair lines off. Free
  // format rounds -1e-9 to zero but keeps the sign.
  const std::vector<Case> cases = {
      {true, 0, 0, 0, 0, {{0.25, 2}, {1500, -0.000012}, {-1e-9, 0}}, "0.25 2\n1500 -0.000012\n-0 0\n"},
      {false, 3, 4, 2, 0, {{1.5, -2.6}, {-0.00001, 12345}}, "  1.5000  -3\n -0.0000 12345\n"},
      {false, 0, 4, 2, 1, {{1.5, 2}}, ""},
      {false, -1, 4, 2, 1, {{1.5, 2}}, ""},
  };
  for (const Case& c : cases) {
    DriverState state = MakeState(Uniform(0, 1), Uniform(0, 1), BivariateStructure::NOR, 0);
    RunSettings& s = state.Settings;
    s.FreeFormat = c.freeFormat;
    s.XIntDigits = c.xInt;
    s.XDecimals = c.xDec;
    s.YIntDigits = c.yInt;
    s.YDecimals = c.yDec;
    // The extra column is for the decimal point and is counted even when there are no decimals.
    s.XWidth = static_cast<int16_t>(c.xInt + c.xDec + 1);
    s.YWidth = static_cast<int16_t>(c.yInt + c.yDec + 1);
    EXPECT_EQ(EmitByHand(state, c.pairs), c.text);
    std::ostringstream out;
    WriteSummary(state, out);
    EXPECT_EQ(Lines(out.str()).size(), 10u);  // the summary is complete whether or not pairs are written
  }
}

TEST_F(GenerationTest, CsvValuesReadBackToTheSameDouble) {
  // Values whose shortest texts are long, tiny, huge, signed and subnormal;
  // CSV ignores the control file's fixed format.
  const double third = 1.0 / 3.0;
  const std::vector<std::pair<double, double>> pairs = {
      {0.1, -third},
      {std::nextafter(1.0, 2.0), std::nextafter(1.0, 0.0)},
      {std::numeric_limits<double>::max(), -std::numeric_limits<double>::denorm_min()},
      {std::numeric_limits<double>::min(), -0.0},
      {123456789.123456789, 1e21},
      {2.5, -1e-300},
  };
  DriverState state = MakeState(Uniform(0, 1), Uniform(0, 1), BivariateStructure::NOR, 0);
  state.Settings.Csv = true;
  // With one decimal these settings would destroy most of the values, so any use of them in CSV
  // output shows up.
  state.Settings.XIntDigits = 3;
  state.Settings.XDecimals = 1;
  state.Settings.XWidth = 5;
  const std::vector<std::string> lines = Lines(EmitByHand(state, pairs));
  ASSERT_EQ(lines.size(), pairs.size());
  for (size_t i = 0; i < pairs.size(); ++i) {
    const std::string& line = lines[i];
    const size_t comma = line.find(',');
    ASSERT_NE(comma, std::string::npos) << line;
    double x = 0, y = 0;
    // The end pointer is checked along with the error code, because from_chars also succeeds when
    // it has read only the start of a text.
    const auto [xEnd, xError] = std::from_chars(line.data(), line.data() + comma, x);
    const auto [yEnd, yError] = std::from_chars(line.data() + comma + 1, line.data() + line.size(), y);
    EXPECT_TRUE(xError == std::errc() && xEnd == line.data() + comma) << line;
    EXPECT_TRUE(yError == std::errc() && yEnd == line.data() + line.size()) << line;
    // Comparing bits tells -0.0 from 0.0, which the == operator treats as equal.
    EXPECT_EQ(std::bit_cast<uint64_t>(x), std::bit_cast<uint64_t>(pairs[i].first)) << line;
    EXPECT_EQ(std::bit_cast<uint64_t>(y), std::bit_cast<uint64_t>(pairs[i].second)) << line;
  }
  // The shortest text, not merely one that reads back: 0.1 stays "0.1".
  EXPECT_EQ(lines[0], "0.1,-0.3333333333333333");
  EXPECT_EQ(lines[3], "2.2250738585072014e-308,-0");
}

TEST_F(GenerationTest, SameSeedsGiveTheSameSample) {
  auto run = [] {
    // The reset is inside the lambda so that both runs start from the same generator state;
    // without it the second would continue the first one's sequence.
    quorv::ResetQuorvForTests();
    DriverState state = MakeState(Uniform(0, 1), testing::Exponential(1), BivariateStructure::NOR, 0);
    state.Settings.RhoController = 0.4;
    state.Settings.SampleSize = 500;
    state.Settings.FreeFormat = true;
    std::ostringstream data;
    GenerateSample(state, data);
    return data.str();
  };
  const std::string first = run();
  // Rules out two empty texts passing as equal.
  EXPECT_EQ(Lines(first).size(), 500u);
  EXPECT_EQ(run(), first);
}

TEST_F(GenerationTest, TwoStandardNormalsReachTheirTargets) {
  DriverState state = MakeState(Normal(0, 1), Normal(0, 1), BivariateStructure::NOR, 0);
  state.Settings.RhoController = 0.5;
  state.Settings.SampleSize = 20000;
  state.Settings.FreeFormat = false;  // XIntDigits 0: nothing written
  std::ostringstream data;
  GenerateSample(state, data);
  EXPECT_EQ(data.str(), "");
  // Standard error of r near 0.5 with 20000 pairs is about 0.005.
  EXPECT_NEAR(state.Stats.r, 0.5, 0.025);
  // The standard errors are 1/sqrt(20000) = 0.007 for the mean and sqrt(2/20000) = 0.01 for the
  // variance, so both tolerances allow at least five of them.
  EXPECT_NEAR(state.Stats.MeanX, 0, 0.04);
  EXPECT_NEAR(state.Stats.VarY, 1, 0.05);
  std::ostringstream out;
  WriteSummary(state, out);
  std::vector<std::string> lines = Lines(out.str());
  EXPECT_EQ(lines[2], "! X: Mu   = 0; Sigma = 1");
  EXPECT_EQ(lines[4], "! Y: Mu   = 0; Sigma = 1");
  // A well-fitting sample: ChiSqr for 100 df lies well inside 50..170 (far tails below 1e-4).
  EXPECT_GT(state.ChiX, 50);
  EXPECT_LT(state.ChiX, 170);
  // Values outside the bounds are counted in the outer bins, so the counts must add up to the
  // sample size with no pair lost.
  int32_t total = 0;
  for (size_t i = 1; i <= 100; ++i) total += state.XBins.Count[i];
  EXPECT_EQ(total, 20000);
}

}  // namespace
}  // namespace duxel
