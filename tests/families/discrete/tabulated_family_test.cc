// Bins and Vals filled through their own interfaces (Init, the tables,
// Complete), as the file readers and the detection families fill them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "families/discrete/discrete_family.h"
#include "framework/quorv_state.h"
#include "framework/real48.h"
#include "support/library_test.h"

namespace quorv {
namespace {

using testing::CapturedStderr;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::string WarningText(const std::string& message) {
  return "   Warning from UQuorv1:\n     " + message + "\n";
}

/// The probability p as a table cell holds it.
double Held(double p) { return Real48::Round(p); }

/// A completed Bins object on [a, b] with the given bin probabilities.
void Fill(BinsRV& bins, double a, double b, const std::vector<double>& probabilities) {
  ASSERT_TRUE(bins.Init(a, b, static_cast<int16_t>(probabilities.size())));
  for (size_t i = 0; i < probabilities.size(); ++i) bins.BinProb[static_cast<int32_t>(i + 1)] = Real48(probabilities[i]);
  bins.Complete();
}

/// A completed Vals object with the given (value, probability) entries in that order.
void Fill(ValsRV& vals, const std::vector<std::pair<double, double>>& entries) {
  auto n = static_cast<int16_t>(entries.size());
  ASSERT_TRUE(vals.Init(n));
  for (int16_t i = 1; i <= n; ++i) {
    vals.ValValue[i] = Real48(entries[static_cast<size_t>(i - 1)].first);
    vals.ValProb[i] = Real48(entries[static_cast<size_t>(i - 1)].second);
  }
  vals.Complete(n);
}

class TabulatedFamilyTest : public testing::LibraryTest {};

// ---------------------------------------------------------------- Bins

TEST_F(TabulatedFamilyTest, BinsOfFiveOnZeroToTen) {
  BinsRV bins;
  Fill(bins, 0, 10, {0.1, 0.2, 0.4, 0.2, 0.1});
  EXPECT_EQ(bins.Name, "Bins(0,10,5)");
  EXPECT_EQ(bins.FamilyCode, 30);
  EXPECT_EQ(bins.NValues, 5);
  EXPECT_EQ(bins.BinWidth, 2);
  EXPECT_EQ(bins.PDF(3), Held(0.2));
  EXPECT_EQ(bins.CDF(3), Held(0.1 + 0.2));
  EXPECT_EQ(bins.CDF(10), 1);
  EXPECT_EQ(bins.CDF(-0.1), 0);
  EXPECT_EQ(bins.IthValue(3), 5);
  EXPECT_NEAR(bins.RawMoment(1), 5, 1e-11);  // midpoints 1, 3, ..., 9 with 6-byte probabilities
  std::set<double> drawn;
  for (int i = 0; i < 2000; ++i) drawn.insert(bins.Random());
  EXPECT_EQ(drawn, (std::set<double>{1, 3, 5, 7, 9}));
}

// The CDF steps at the lower edge of each bin and the PDF is the bin's
// probability anywhere in the bin, as documented.
TEST_F(TabulatedFamilyTest, BinsEdgesBelongToTheBinAbove) {
  BinsRV bins;
  Fill(bins, 0, 10, {0.1, 0.2, 0.4, 0.2, 0.1});
  EXPECT_EQ(bins.PDF(2), Held(0.2));
  EXPECT_EQ(bins.CDF(2), Held(0.1 + 0.2));
  EXPECT_EQ(bins.CDF(1.999), Held(0.1));
  EXPECT_EQ(bins.PDF(10), Held(0.1));  // Max is in the last bin
  EXPECT_EQ(bins.BinIndex(10), 5);
  EXPECT_EQ(bins.BinIndex(0), 1);
  EXPECT_EQ(bins.BinIndex(10.5), 0);
  EXPECT_EQ(bins.BinIndex(kNaN), 0);
  EXPECT_EQ(bins.PDF(kNaN), 0);
}

// The walks stop at the last bin: IthValue is clamped to the bins, and a
// probability the table never reaches gives the last midpoint.
TEST_F(TabulatedFamilyTest, BinsWalksStayWithinTheTable) {
  BinsRV bins;
  Fill(bins, 0, 4, {0.25, 0.25, 0.25});  // adds up to 0.75 only
  EXPECT_EQ(bins.IthValue(0), bins.IthValue(1));
  EXPECT_EQ(bins.IthValue(1000), bins.IthValue(3));
  EXPECT_EQ(bins.InverseCDF(0.9), bins.IthValue(3));
  EXPECT_EQ(bins.GenericRV::InverseCDF(0.9), bins.IthValue(3));
  EXPECT_EQ(bins.CDF(4), 1);  // at and above Max, whatever the sum
  BinsRV over;
  Fill(over, 0, 3, {0.5, 0.5, 0.5});
  EXPECT_EQ(over.CDF(1.5), 1);  // a probability stops at 1
  EXPECT_EQ(over.PDF(2.5), 0.5);
}

TEST_F(TabulatedFamilyTest, BinsRefusesWhatItCannotDivide) {
  struct Case {
    double a;
    double b;
    int16_t n;
    const char* message;
  };
  const char* kRange = "Tried to initialize Bins distrib. with Min >= Max or a bound beyond 1.7E38";
  const char* kNarrow = "Tried to initialize Bins distrib. with bins too narrow to tell apart";
  const Case kCases[] = {
      {0, 1, 0, "Tried to initialize Bins distrib. with NBins < 1"},
      {0, 1, -4, "Tried to initialize Bins distrib. with NBins < 1"},
      {1, 1, 5, kRange},
      {2, 1, 5, kRange},
      {-1e308, 1e308, 5, kRange},
      {0, std::numeric_limits<double>::infinity(), 5, kRange},
      {kNaN, 1, 5, kRange},
      {-1e39, 0, 5, kRange},
      // 1e-6 wide bins at 1e10, where doubles are 2e-6 apart: the midpoints
      // would fall together.
      {1e10, 1e10 + 0.001, 1000, kNarrow},
      {0, 1e-320, 10000, kNarrow},  // the width underflows to 0
  };
  for (const Case& c : kCases) {
    BinsRV bins;
    std::string text = CapturedStderr([&] { EXPECT_FALSE(bins.Init(c.a, c.b, c.n)); });
    EXPECT_EQ(text, WarningText(c.message)) << c.a << " " << c.b << " " << c.n;
    EXPECT_EQ(Quorv().LastWarning, WarningLevel::kRefusedParameters);
    EXPECT_FALSE(bins.Initialized);
    EXPECT_FALSE(bins.TablesAllocated);
  }
}

TEST_F(TabulatedFamilyTest, BinsRefusedAgainKeepsItsTables) {
  BinsRV bins;
  Fill(bins, 0, 10, {0.5, 0.5});
  CapturedStderr([&] { EXPECT_FALSE(bins.Init(3, 3, 4)); });
  EXPECT_TRUE(bins.Initialized);
  EXPECT_EQ(bins.Name, "Bins(0,10,2)");
  EXPECT_EQ(bins.CDF(5), Held(1.0));
}

// ---------------------------------------------------------------- Vals

TEST_F(TabulatedFamilyTest, ValsMergesValuesCloserThanTheTolerance) {
  ValsRV vals;
  Fill(vals, {{3, 0.5}, {1, 0.25}, {3.0000000001, 0.25}});
  EXPECT_EQ(vals.Name, "Vals");
  EXPECT_EQ(vals.FamilyCode, 31);
  ASSERT_EQ(vals.NValues, 2);
  EXPECT_EQ(vals.IthValue(1), 1);
  EXPECT_EQ(vals.IthValue(2), 3);
  EXPECT_EQ(vals.PDF(1), 0.25);
  EXPECT_EQ(vals.PDF(3), 0.75);
  EXPECT_EQ(vals.Min, 1);
  EXPECT_EQ(vals.Max, 3);
  EXPECT_EQ(vals.CDF(2), 0.25);
  EXPECT_EQ(vals.CDF(3), 1);
  EXPECT_EQ(vals.CDF(0.5), 0);
  EXPECT_EQ(vals.PDF(2.5), 0.75);  // the nearest value answers between values
  EXPECT_EQ(vals.PDF(2), 0.25);    // ties go to the lower value
  EXPECT_TRUE(vals.LegalValue(3 + 5e-10));
  EXPECT_FALSE(vals.LegalValue(2.5));
  EXPECT_EQ(vals.NearestLegal(2), 1);
  EXPECT_EQ(vals.NearestLegal(2.1), 3);
  EXPECT_EQ(vals.NearestLegal(-5), 1);
  EXPECT_EQ(vals.NearestLegal(50), 3);
  EXPECT_EQ(vals.RawMoment(1), 0.25 + 3 * 0.75);
}

TEST_F(TabulatedFamilyTest, ValsSortsWithTheirProbabilities) {
  // Values 0..49 entered in a scrambled order (17 is prime to 50), each with
  // a probability that names it.
  std::vector<std::pair<double, double>> entries;
  for (int i = 0; i < 50; ++i) {
    int v = (i * 17) % 50;
    entries.emplace_back(v, (v + 1) / 1275.0);  // 1 + 2 + ... + 50 = 1275
  }
  ValsRV vals;
  Fill(vals, entries);
  ASSERT_EQ(vals.NValues, 50);
  for (int32_t i = 1; i <= 50; ++i) {
    EXPECT_EQ(vals.IthValue(i), i - 1);
    EXPECT_EQ(vals.ValProb[i], Held(i / 1275.0));
  }
  EXPECT_NEAR(vals.CDF(49), 1, 1e-11);
}

TEST_F(TabulatedFamilyTest, ValsWalksStayWithinTheTable) {
  ValsRV vals;
  Fill(vals, {{-2, 0.25}, {7, 0.25}});  // adds up to 0.5 only
  EXPECT_EQ(vals.IthValue(3), 7);
  EXPECT_EQ(vals.IthValue(0), -2);
  EXPECT_EQ(vals.InverseCDF(0.75), 7);
  EXPECT_EQ(vals.GenericRV::InverseCDF(0.75), 7);
  EXPECT_EQ(vals.CDF(100), 0.5);  // the plain sum at the largest value
  ValsRV over;
  Fill(over, {{1, 0.75}, {2, 0.75}});
  EXPECT_EQ(over.CDF(2), 1);  // a probability stops at 1
  EXPECT_EQ(vals.PDF(kNaN), 0);
  EXPECT_EQ(vals.CDF(kNaN), 0);
}

TEST_F(TabulatedFamilyTest, ValsRefusesAnEmptyList) {
  for (int16_t n : {int16_t{0}, int16_t{-1}}) {
    ValsRV vals;
    std::string text = CapturedStderr([&] { EXPECT_FALSE(vals.Init(n)); });
    EXPECT_EQ(text, WarningText("Tried to initialize List distrib. with N < 1")) << n;
    EXPECT_FALSE(vals.Initialized);
  }
}

}  // namespace
}  // namespace quorv
