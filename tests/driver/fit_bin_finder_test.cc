#include "driver/fit_bin_finder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "driver/generation.h"
#include "language/builder.h"
#include "support/library_test.h"

namespace duxel {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

class FitBinFinderTest : public quorv::testing::LibraryTest {};

/// The bin by its definition: the first bound at or above v, else the last bin.
int ScannedBin(const FitBins& bins, double v) {
  for (int i = 1; i <= 100; ++i) {
    if (bins.Bound[static_cast<size_t>(i)] >= v) return i;
  }
  return 100;
}

/// Values where a search goes wrong if it goes wrong: every bound and its
/// neighbours, every cell edge of the table and its neighbours, values spread
/// over and beyond the inner bounds, the infinities and NaN.
std::vector<double> Probes(const FitBins& bins) {
  std::vector<double> probes = {-kInf, kInf, -1e300, 1e300, 0, std::numeric_limits<double>::quiet_NaN()};
  auto around = [&probes](double v) {
    probes.insert(probes.end(), {v, std::nextafter(v, -kInf), std::nextafter(v, kInf)});
  };
  for (size_t i = 1; i <= 100; ++i) around(bins.Bound[i]);
  const double low = bins.Bound[1];
  const double range = bins.Bound[99] - low;
  if (!std::isfinite(range)) return probes;
  for (size_t c = 0; c <= FitBinFinder::kCells; ++c) {
    around(low + static_cast<double>(c) * (range / static_cast<double>(FitBinFinder::kCells)));
  }
  std::mt19937_64 bits(7);
  std::uniform_real_distribution<double> spread(low - range / 10, low + range * 1.1);
  for (int i = 0; i < 20000; ++i) probes.push_back(spread(bits));
  return probes;
}

void ExpectScannedBins(const FitBins& bins, const std::string& layout) {
  const FitBinFinder finder(bins);
  for (double v : Probes(bins)) ASSERT_EQ(finder.Bin(v), ScannedBin(bins, v)) << layout << ", value " << v;
}

TEST_F(FitBinFinderTest, FindsTheScannedBinOfRealMarginals) {
  // Symmetric, skewed (most bounds in the first cells of the table), heavy
  // tailed, bounded, and discrete (bounds tied).
  for (const char* spec : {"Normal(0,1)", "Normal(1e6,1e-3)", "LogNormal(0,3)", "RNGamma(0.1,1)", "Exponential(2)",
                           "Uniform(-1,1)", "ChiSquare(1)"}) {
    auto marginal = quorv::DistributionFromText(spec);
    ASSERT_TRUE(marginal && marginal->Initialized) << spec;
    FitBins bins;
    SetUpFitBins(bins, *marginal);
    ExpectScannedBins(bins, spec);
  }
}

TEST_F(FitBinFinderTest, FindsTheScannedBinOfOddLayouts) {
  struct Layout {
    const char* name;
    double (*bound)(size_t i);
  };
  const Layout layouts[] = {
      {"tens tied", [](size_t i) { return static_cast<double>((i + 9) / 10); }},
      {"one value", [](size_t) { return 2.5; }},
      {"first bins tied", [](size_t i) { return i < 60 ? 0.0 : static_cast<double>(i); }},
      {"last bins tied", [](size_t i) { return i > 40 ? 40.0 : static_cast<double>(i); }},
      {"infinite ends", [](size_t i) { return i == 1 ? -kInf : i == 100 ? kInf : static_cast<double>(i); }},
      {"range overflows", [](size_t i) { return (static_cast<double>(i) - 50) * 3e306; }},
      {"subnormal spacing", [](size_t i) { return static_cast<double>(i) * std::numeric_limits<double>::denorm_min(); }},
      {"powers", [](size_t i) { return std::pow(1.5, static_cast<double>(i)); }},
      {"not ascending", [](size_t i) { return i == 50 ? 70.0 : static_cast<double>(i); }},
  };
  for (const Layout& layout : layouts) {
    FitBins bins;
    for (size_t i = 1; i <= 100; ++i) bins.Bound[i] = layout.bound(i);
    ExpectScannedBins(bins, layout.name);
  }
}

}  // namespace
}  // namespace duxel
