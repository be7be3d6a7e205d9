#include "families/continuous/triangular_family.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "framework/quorv_state.h"
#include "support/family_test_support.h"
#include "support/library_test.h"

namespace quorv {
namespace {

using testing::Built;
using testing::CapturedStderr;
using testing::ExpectRefusedWith;
using testing::Op;
using testing::ReferenceCase;
using testing::WarningText;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class TriangularFamilyTest : public testing::LibraryTest {};

// Closed forms: a few roundings (1e-14 relative); the values at the ends are
// exact. TriangularG's quantile is the generic bisection, good to 1e-7 of the
// support's width. Triangular(a,b) is
// scipy.stats.triang(c = 0.5, loc = a, scale = b - a), TriangularG(a,p,b) is
// triang(c = (p - a)/(b - a), loc = a, scale = b - a).
constexpr double kClosed = 1e-14;

const ReferenceCase kReferences[] = {
    {"Triangular(0,2)", Op::kPDF, 1.0, 1.0, kClosed},
    {"Triangular(0,2)", Op::kPDF, 0.5, 0.5, kClosed},
    {"Triangular(0,2)", Op::kPDF, 1.5, 0.5, kClosed},
    {"Triangular(0,2)", Op::kPDF, 0.0, 0.0, 0},  // 0 exactly at both ends
    {"Triangular(0,2)", Op::kPDF, 2.0, 0.0, 0},
    {"Triangular(0,2)", Op::kCDF, 0.5, 0.125, kClosed},
    {"Triangular(0,2)", Op::kCDF, 1.5, 0.875, kClosed},
    {"Triangular(0,2)", Op::kInverseCDF, 0.125, 0.5, kClosed},
    {"Triangular(0,2)", Op::kInverseCDF, 0.875, 1.5, kClosed},
    {"Triangular(0,2)", Op::kInverseCDF, 0.0, 0.0, 0},
    {"Triangular(0,2)", Op::kInverseCDF, 1.0, 2.0, 0},
    {"Triangular(0,2)", Op::kMean, 0, 1.0, 0},
    {"Triangular(0,2)", Op::kVariance, 0, 1.0 / 6, kClosed},
    {"Triangular(0,2)", Op::kRelSkewness, 0, 0.0, 0},
    {"Triangular(0,2)", Op::kKurtosis, 0, 2.4, 0},
    // Far from 0 and very wide or narrow: the products stay in extended precision.
    {"Triangular(-1e150,1e150)", Op::kCDF, 5e149, 0.875, kClosed},
    {"Triangular(-1e150,1e150)", Op::kInverseCDF, 0.125, -5e149, kClosed},
    {"Triangular(1,1.0000000000000002)", Op::kCDF, 1.0000000000000002, 1.0, 0},
    {"Triangular(1e-150,3e-150)", Op::kPDF, 2e-150, 1e150, kClosed},
    // The general triangle: triang(0.5, 0, 2), triang(0.3, 0, 1), triang(0.25, -1, 4).
    {"TriangularG(0,1,2)", Op::kPDF, 0.5, 0.5, kClosed},
    {"TriangularG(0,1,2)", Op::kCDF, 1.5, 0.875, kClosed},
    {"TriangularG(0,0.3,1)", Op::kPDF, 0.1, 0.6666666666666667, kClosed},
    {"TriangularG(0,0.3,1)", Op::kPDF, 0.3, 2.0, kClosed},
    {"TriangularG(0,0.3,1)", Op::kPDF, 0.7, 0.8571428571428573, kClosed},
    {"TriangularG(0,0.3,1)", Op::kCDF, 0.1, 0.03333333333333334, kClosed},
    {"TriangularG(0,0.3,1)", Op::kCDF, 0.3, 0.3, kClosed},
    {"TriangularG(0,0.3,1)", Op::kCDF, 0.7, 0.8714285714285713, kClosed},
    {"TriangularG(0,0.3,1)", Op::kInverseCDF, 0.5, 0.4083920216900384, 3e-7},
    {"TriangularG(0,0.3,1)", Op::kMean, 0, 0.43333333333333335, kClosed},
    // The generic variance misses the kink at Peak by 1e-4 relative.
    {"TriangularG(0,0.3,1)", Op::kVariance, 0, 0.04388888888888889, kClosed},
    // The skewness and kurtosis are built on the central moments, which are
    // closed forms too: integrated across the kink, RelSkewness came out 1%
    // high and Kurtosis 4e-4 low. RelSkewness is the cube root of the third
    // central moment over SD: (skew·var^1.5)^(1/3)/var^0.5 from triang's stats('mvsk').
    {"TriangularG(0,0.3,1)", Op::kRelSkewness, 0, 0.7087921089396881, kClosed},
    {"TriangularG(0,0.3,1)", Op::kKurtosis, 0, 2.4, kClosed},
    {"TriangularG(0,0,1)", Op::kRelSkewness, 0, 0.8270371084000275, kClosed},
    {"TriangularG(-1,0,3)", Op::kRelSkewness, 0, 0.7503133407012721, kClosed},
    {"TriangularG(-1,0,3)", Op::kCDF, -0.5, 0.0625, kClosed},
    {"TriangularG(-1,0,3)", Op::kCDF, 2.0, 0.9166666666666666, kClosed},
    {"TriangularG(-1,0,3)", Op::kMean, 0, 0.6666666666666667, kClosed},
    {"TriangularG(-1,0,3)", Op::kVariance, 0, 0.7222222222222222, kClosed},
    {"TriangularG(-1,0,3)", Op::kInverseCDF, 0.9, 1.9045548849896679, 3e-7},
    // a² + b² + c² - ab - ac - bc loses every digit far from 0; the variance of
    // a translated triangle is that of TriangularG(0,1,2), 1/6.
    {"TriangularG(1e9,1000000001,1000000002)", Op::kVariance, 0, 1.0 / 6, kClosed},
    {"TriangularG(1e9,1000000001,1000000002)", Op::kRelSkewness, 0, 0, 0},
    {"TriangularG(1e9,1000000001,1000000002)", Op::kKurtosis, 0, 2.4, kClosed},
    // Peak at an end: the density's test order puts 0 at Min and Max.
    {"TriangularG(0,0,1)", Op::kPDF, 0.0, 0.0, 0},
    {"TriangularG(0,0,1)", Op::kPDF, 0.5, 1.0, kClosed},
    {"TriangularG(0,1,1)", Op::kPDF, 1.0, 0.0, 0},
    {"TriangularG(0,1,1)", Op::kCDF, 0.5, 0.25, kClosed},
};

TEST_F(TriangularFamilyTest, MatchesReferenceValues) { testing::ExpectMatchesReferences(kReferences); }

TEST_F(TriangularFamilyTest, TriangularGWithPeakInTheMiddleIsTheSymmetricTriangle) {
  auto general = Built("TriangularG(0,1,2)");
  auto symmetric = Built("Triangular(0,2)");
  ASSERT_TRUE(general && symmetric);
  for (double x : {-1.0, 0.0, 0.25, 0.5, 1.0, 1.3, 1.75, 2.0, 3.0}) {
    EXPECT_NEAR(static_cast<double>(general->PDF(x)), static_cast<double>(symmetric->PDF(x)), 1e-15) << x;
    EXPECT_NEAR(general->CDF(x), symmetric->CDF(x), 1e-15) << x;
  }
  EXPECT_EQ(static_cast<TriangularGRV&>(*general).PeakCDF, 0.5);
  EXPECT_EQ(static_cast<TriangularGRV&>(*Built("TriangularG(0,0,1)")).PeakCDF, 0);
}

TEST_F(TriangularFamilyTest, RefusedParameters) {
  const std::string triangular = "Trying to initialize Triangular distrib. with Min >= Max.";
  const std::string general = "Trying to initialize TriangularG distrib. without Min <= Peak <= Max.";
  const std::string unrepresentable =
      " distrib. with a range too wide or too narrow for its variance to be represented.";
  struct Case {
    const char* spec;
    std::string message;
  } cases[] = {
      {"Triangular(1,1)", triangular},
      {"Triangular(2,1)", triangular},
      {"TriangularG(0,3,2)", general},
      {"TriangularG(1,1,1)", general},
      {"TriangularG(0,-1,2)", general},
      {"Triangular(-1e160,1e160)", "Trying to initialize Triangular" + unrepresentable},
      {"Triangular(0,1e-160)", "Trying to initialize Triangular" + unrepresentable},
      {"TriangularG(0,1e-160,1e-160)", "Trying to initialize TriangularG" + unrepresentable},
  };
  for (const Case& c : cases) ExpectRefusedWith(c.spec, c.message);
}

TEST_F(TriangularFamilyTest, NamesAndBounds) {
  auto rv = Built("Triangular(-1.5,2)");
  auto g = Built("TriangularG(0,0.3,1)");
  ASSERT_TRUE(rv && g);
  EXPECT_EQ(rv->Name, "Triangular(-1.5,2)");
  EXPECT_EQ(rv->Min, -1.5);
  EXPECT_EQ(rv->Max, 2);
  EXPECT_EQ(static_cast<TriangularRV&>(*rv).Mid, 0.25);
  EXPECT_EQ(g->Name, "TriangularG(0,0.3,1)");
  EXPECT_EQ(g->Min, 0);
  EXPECT_EQ(g->Max, 1);
}

// Outside [0, 1] the inverse warns and answers for the nearer end; NaN is the median.
TEST_F(TriangularFamilyTest, InverseOutsideTheUnitInterval) {
  auto rv = Built("Triangular(0,2)");
  ASSERT_TRUE(rv);
  struct Case {
    double p;
    const char* shown;
    double expected;
  } cases[] = {{1.5, "1.5", 2}, {-0.25, "-0.25", 0}, {kInf, "Inf", 2}, {-kInf, "-Inf", 0}, {kNaN, "NaN", 1}};
  for (const Case& c : cases) {
    Quorv().LastWarning = 0;
    double x = 0;
    std::string text = CapturedStderr([&] { x = rv->InverseCDF(c.p); });
    EXPECT_EQ(text, WarningText(std::string("Requested TriangularRV.InverseCDF of P = ") + c.shown));
    EXPECT_EQ(x, c.expected) << c.p;
    EXPECT_EQ(Quorv().LastWarning, WarningLevel::kOutsideDomain);
  }
  EXPECT_EQ(CapturedStderr([&] { rv->InverseCDF(0); rv->InverseCDF(1); }), "");
}

TEST_F(TriangularFamilyTest, RandomDrawsTwoUniformDeviates) {
  auto rv = Built("Triangular(1,3)");
  ASSERT_TRUE(rv);
  for (int i = 0; i < 1000; ++i) {
    double x = rv->Random();
    ASSERT_GE(x, 1);
    ASSERT_LE(x, 3);
  }
}

// Each later parameter of the chain travels above the one before it.
TEST_F(TriangularFamilyTest, ParameterListsFollowTheChainMinPeakMax) {
  TriangularGRV rv;
  ASSERT_TRUE(rv.Init(1, 2, 6));
  ParameterList report;
  report.Unconstrained = true;
  rv.ReportParameters(report);
  EXPECT_EQ(report.Values[0], 1);
  EXPECT_EQ(report.Values[1], 1);  // sqrt(2 - 1)
  EXPECT_EQ(report.Values[2], 2);  // sqrt(6 - 2)

  ParameterList set;
  set.Unconstrained = true;
  set.Values[0] = -1;  // Min
  set.Values[1] = 2;   // Peak = Min + 4
  set.Values[2] = 1;   // Max = Peak + 1
  rv.SetParameters(set);
  EXPECT_EQ(rv.Name, "TriangularG(-1,3,4)");

  TriangularRV symmetric;
  ASSERT_TRUE(symmetric.Init(0, 2));
  ParameterList fixedMin;
  fixedMin.Unconstrained = true;
  fixedMin.FixedFlags[0] = 'F';
  fixedMin.Values[0] = 3;  // Max = kept Min + 9
  symmetric.SetParameters(fixedMin);
  EXPECT_EQ(symmetric.Name, "Triangular(0,9)");
}

}  // namespace
}  // namespace quorv
