#include "families/continuous/exponential_sum_family.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "framework/normal_rv.h"
#include "framework/quorv_state.h"
#include "framework/random_source.h"
#include "support/family_test_support.h"
#include "support/library_test.h"

namespace quorv {
namespace {

using testing::Built;
using testing::CapturedStderr;
using testing::ExpectRefusedWith;
using testing::Op;
using testing::ReferenceCase;

constexpr double kInf = std::numeric_limits<double>::infinity();

/// Makes the next words of the random source's W stream the given ones.
void NextWords(std::initializer_list<uint32_t> words) {
  RandomStream& w = Quorv().Random.W;
  size_t i = 0;
  for (uint32_t word : words) w.Buffer[i++] = word;
  w.Position = 0;
  w.Count = static_cast<int16_t>(words.size());
}

class ExponentialSumFamilyTest : public testing::LibraryTest {};

// ------------------------------------------------------------ reference values

// The exponential sums are closed forms in extended precision, checked
// against their textbook formulas in 40 digits (mpmath): 1e-13 relative leaves
// room for a few roundings. ExpSumT's reference is the convolution integral
// itself (mpmath quad, 40 digits). The ex-Gaussian goes through AS 66, whose
// relative error stays below 5e-11, and is checked against scipy.stats.exponnorm
// (K = 1/(Sigma·Rate) for ExGaussian, K = Ratio for ExGaussRat, loc Mu, scale
// Sigma) with 1e-9 relative.
constexpr double kClosed = 1e-13;
constexpr double kAs66 = 1e-9;

const ReferenceCase kReferences[] = {
    // 2(e^-x - e^-2x) and 1 - 2e^-x + e^-2x; the order of the rates does not matter.
    {"ExpSum(1,2)", Op::kPDF, 0.5, 0.4773024370823822, kClosed},
    {"ExpSum(1,2)", Op::kPDF, 3.0, 0.094616632382395169, kClosed},
    {"ExpSum(1,2)", Op::kCDF, 0.5, 0.15481812174617547, kClosed},
    {"ExpSum(1,2)", Op::kCDF, 3.0, 0.90290461544093847, kClosed},
    {"ExpSum(2,1)", Op::kPDF, 1.0, 0.46508831586965926, kClosed},
    {"ExpSum(2,1)", Op::kCDF, 1.0, 0.39957640089372805, kClosed},
    {"ExpSum(1,2)", Op::kMean, 0, 1.5, kClosed},
    {"ExpSum(1,2)", Op::kVariance, 0, 1.25, kClosed},
    // Equal rates: Rate1 becomes 1 + 1e-8, so the density is a hair off x·e^-x.
    {"ExpSum(1,1)", Op::kPDF, 1.0, 0.3678794430108395, kClosed},
    {"ExpSum(1,1)", Op::kCDF, 1.0, 0.26424111949651255, kClosed},
    // Rates 1e-12 apart: the difference of the two exponentials keeps only
    // 1e-7 of its digits in extended precision; the expm1 form keeps them all.
    {"ExpSum(1,1.000000000001)", Op::kPDF, 1.0, 0.36787944117162628, kClosed},
    {"ExpSum(1,1.000000000001)", Op::kCDF, 4.0, 0.90842180555647564, kClosed},
    // Above 1.34e8 the nudge of 1e-8 is lost and the rates stay equal: the
    // density is Gamma(2, 3e8), r²·x·e^(-r·x), where Rate1·Rate2/(Rate2 - Rate1) is infinite.
    {"ExpSum(3e8,3e8)", Op::kPDF, 1.5e-8, 14997145.326627118, kClosed},
    {"ExpSum(3e8,3e8)", Op::kCDF, 2e-8, 0.98264873476333549, kClosed},
    // The truncated part below, at and above its Cutoff (mpmath quad of the convolution).
    {"ExpSumT(1,2,0.5)", Op::kCDF, 0.3, 0.17072535990105337, kClosed},
    {"ExpSumT(1,2,0.5)", Op::kCDF, 0.5, 0.39346934028736658, kClosed},
    {"ExpSumT(1,2,0.5)", Op::kCDF, 1.0, 0.77686983985157017, kClosed},
    {"ExpSumT(1,2,0.5)", Op::kCDF, 4.0, 0.99944691562985217, kClosed},
    {"ExpSumT(3,0.5,1)", Op::kCDF, 0.3, 0.051003684147726235, kClosed},
    {"ExpSumT(3,0.5,1)", Op::kCDF, 2.0, 0.57354982677101239, kClosed},
    // exponnorm(K = 1, loc 0, scale 1)
    {"ExGaussian(0,1,1)", Op::kPDF, -1.0, 0.10195901770090361, kAs66},
    {"ExGaussian(0,1,1)", Op::kPDF, 1.0, 0.30326532985631666, kAs66},
    {"ExGaussian(0,1,1)", Op::kCDF, 0.0, 0.2384217081348768, kAs66},
    {"ExGaussian(0,1,1)", Op::kCDF, 3.0, 0.9184325478941309, kAs66},
    {"ExGaussian(0,1,1)", Op::kPDF, -40.0, 0, 0},  // below Min, where the normal part is cut
    {"ExGaussian(0,1,1)", Op::kMean, 0, 1, kClosed},
    {"ExGaussian(0,1,1)", Op::kVariance, 0, 2, kClosed},
    {"ExGaussian(2,0.5,0.25)", Op::kPDF, 4.0, 0.15281378736243248, kAs66},
    {"ExGaussian(2,0.5,0.25)", Op::kCDF, 4.0, 0.38871317930843696, kAs66},
    {"ExGaussian(10,2,0.5)", Op::kCDF, 9.0, 0.12693673750664392, kAs66},
    {"ExGaussian(0,1,0.1)", Op::kCDF, 20.0, 0.8639863458331508, kAs66},
    // Sigma·Rate of 3 and more: near and below Mu the term Φ(z - σλ) of the
    // formula underflows (or is cut to 0 at -5.61) while its exponential factor
    // is large. exponnorm(K = 1/3, 1/5, 1/7, 1/10).
    {"ExGaussian(0,1,3)", Op::kPDF, 0.0, 0.36454184506668635, kAs66},
    {"ExGaussian(0,1,3)", Op::kCDF, -2.0, 0.01234023602302334, kAs66},
    {"ExGaussian(0,1,5)", Op::kPDF, -5.0, 7.361387344563541e-07, kAs66},
    {"ExGaussian(0,1,5)", Op::kCDF, -5.0, 1.3942382498792233e-07, kAs66},
    {"ExGaussian(0,1,7)", Op::kPDF, 0.0, 0.3912543770837835, kAs66},
    {"ExGaussian(0,1,7)", Op::kCDF, 0.0, 0.4441065175594595, kAs66},
    {"ExGaussian(0,1,10)", Op::kPDF, 0.0, 0.3950669410138574, kAs66},
    {"ExGaussian(0,1,10)", Op::kCDF, 0.0, 0.46049330589861426, kAs66},
    {"ExGaussian(0,1,10)", Op::kPDF, -2.0, 0.044686318029162876, kAs66},
    {"ExGaussian(0,1,10)", Op::kCDF, 1.0, 0.8147794377600819, kAs66},
    // ExGaussRat(1,0.5,2) is exponnorm(K = 2, loc 1, scale 0.5); ExGaussRat(0,1,1) is ExGaussian(0,1,1).
    {"ExGaussRat(1,0.5,2)", Op::kPDF, 2.0, 0.3890126348285036, kAs66},
    {"ExGaussRat(1,0.5,2)", Op::kCDF, 2.0, 0.5882372332233172, kAs66},
    {"ExGaussRat(0,1,1)", Op::kCDF, 0.0, 0.2384217081348768, kAs66},
    {"ExGaussRat(0,1,0.5)", Op::kPDF, 0.0, 0.33620400244634135, kAs66},
    {"ExGaussRat(3,2,0.5)", Op::kMean, 0, 4, kClosed},        // Mu + Ratio·Sigma
    {"ExGaussRat(3,2,0.5)", Op::kVariance, 0, 5, kClosed},    // Sigma²·(1 + Ratio²)
};

TEST_F(ExponentialSumFamilyTest, MatchesReferenceValues) { testing::ExpectMatchesReferences(kReferences); }

// ------------------------------------------------------------ construction

TEST_F(ExponentialSumFamilyTest, RefusedParameters) {
  struct Case {
    const char* spec;
    const char* message;
  } cases[] = {
      // Rate1 becomes 1e-8 and Rate2 stays 0.
      {"ExpSum(0,0)", "Trying to initialize ExpSum distrib. with negative rate."},
      {"ExpSum(-1,2)", "Trying to initialize ExpSum distrib. with negative rate."},
      {"ExpSum(1e-200,1)", "Trying to initialize ExpSum distrib. with a rate so small that its moments overflow."},
      {"ExpSum(1e10,1e10)",
       "Trying to initialize ExpSum distrib. with rates so large that all values lie below the lower bound."},
      {"ExpSumT(1,2,0)", "Trying to initialize ExpSumT distrib. with negative rate or cutoff."},
      {"ExpSumT(1,-2,1)", "Trying to initialize ExpSumT distrib. with negative rate or cutoff."},
      {"ExpSumT(1e-200,1e-200,1e300)",
       "Trying to initialize ExpSumT distrib. with a rate so small that its moments overflow."},
      {"ExGaussian(0,-1,1)", "Trying to initialize ExGaussian distrib. with negative standard deviation."},
      {"ExGaussian(0,-1,-1)", "Trying to initialize ExGaussian distrib. with negative standard deviation."},
      {"ExGaussian(0,1,-1)", "Trying to initialize ExGaussian distrib. with negative rate."},
      {"ExGaussian(0,1,0)", "Trying to initialize ExGaussian distrib. with zero rate."},
      {"ExGaussian(0,0,0)", "Trying to initialize ExGaussian distrib. with zero rate."},
      {"ExGaussian(0,1,1e-310)", "Trying to initialize ExGaussian distrib. with parameters whose bounds overflow."},
      {"ExGaussian(1e20,0,1e10)",
       "Trying to initialize ExGaussian distrib. with a spread too small to show: all values round to one number."},
      {"ExGaussRat(0,-1,1)", "Trying to initialize ExGaussRat distrib. with negative standard deviation."},
      {"ExGaussRat(0,1,-1)", "Trying to initialize ExGaussRat distrib. with negative ratio."},
      {"ExGaussRat(0,0,1)", "Trying to initialize ExGaussRat distrib. with zero standard deviation."},
      {"ExGaussRat(0,1e200,1e200)",
       "Trying to initialize ExGaussRat distrib. with parameters whose bounds overflow."},
  };
  for (const Case& c : cases) ExpectRefusedWith(c.spec, c.message);
}

TEST_F(ExponentialSumFamilyTest, DisplayNamesShowTheStoredParameters) {
  struct Case {
    const char* spec;
    const char* name;
  } cases[] = {
      {"ExpSum(1,2)", "ExpSum(1,2)"},
      {"ExpSum(0.0001,0.0001)", "ExpSum(0.0001,0.0001)"},  // 0.00010001 at 7 decimals
      {"ExpSum(0.00001,0.00001)", "ExpSum(0.00001001,0.00001)"},  // at 8 decimals the nudge shows
      {"ExpSumT(2,1,1.5)", "ExpSumT(2,1,1.5)"},
      {"ExGaussian(-3,0.25,2)", "ExGaussian(-3,0.25,2)"},
      {"ExGaussRat(0,1,0.5)", "ExGaussRat(0,1,0.5)"},
  };
  for (const Case& c : cases) {
    auto rv = Built(c.spec);
    if (!rv) continue;
    EXPECT_EQ(rv->Name, c.name);
  }
  auto nudged = Built("ExpSum(0.0001,0.0001)");
  ASSERT_TRUE(nudged);
  EXPECT_EQ(static_cast<ExpSumRV&>(*nudged).Rate1, 0.0001 + 1e-8);
}

// A refused second Init keeps what the first one accepted.
TEST_F(ExponentialSumFamilyTest, RefusedReinitKeepsTheEarlierParameters) {
  ExGaussRatRV rv;
  ASSERT_TRUE(rv.Init(1, 2, 0.5));
  CapturedStderr([&] { EXPECT_FALSE(rv.Init(1, 0, 0.5)); });
  EXPECT_TRUE(rv.Initialized);
  EXPECT_EQ(rv.Name, "ExGaussRat(1,2,0.5)");
  EXPECT_EQ(rv.Rate, 1.0);
  EXPECT_EQ(rv.Ratio, 0.5);
}

// ------------------------------------------------------------ the exponential sums

TEST_F(ExponentialSumFamilyTest, ExpSumSupport) {
  auto rv = Built("ExpSum(1,2)");
  ASSERT_TRUE(rv);
  EXPECT_EQ(rv->Min, 1e-8);
  EXPECT_EQ(rv->PDF(0.5e-8), 0);
  EXPECT_EQ(rv->CDF(1e-8), 0);
  // Max is the 0.99999999 quantile: 1 - CDF there is 1e-8 within the bisection's resolution.
  EXPECT_NEAR(1 - rv->CDF(std::nextafter(rv->Max, 0)), 1e-8, 1e-12);
  EXPECT_EQ(rv->CDF(rv->Max), 1);
}

// Beyond Cutoff the CDF written with e^(-(Rate1 - Rate2)·Cutoff) overflows for
// Rate1 < Rate2 and a large Cutoff (ExpSumT(1,2,1e6) came out with Min = Max).
// With a Cutoff that large the truncation is nothing and the object is ExpSum(1,2).
TEST_F(ExponentialSumFamilyTest, ExpSumTWithAHugeCutoffIsTheExpSum) {
  auto truncated = Built("ExpSumT(1,2,1e6)");
  auto whole = Built("ExpSum(1,2)");
  ASSERT_TRUE(truncated && whole);
  EXPECT_LT(truncated->Min, 1e-3);
  EXPECT_NEAR(truncated->Max, whole->Max, 1e-5 * whole->Max);
  for (double x : {0.01, 0.5, 1.0, 3.0, 10.0}) EXPECT_NEAR(truncated->CDF(x), whole->CDF(x), 1e-15) << x;
  EXPECT_NEAR(truncated->Mean(), 1.5, 1e-6);
  EXPECT_NEAR(truncated->Variance(), 1.25, 1e-5);
}

// Searching for Min between 1e-8 and Cutoff + 18.42/Rate2 stops at 1e-7 of that
// bracket, 0.1 for ExpSumT(2,1,1e6), where the CDF is already near 1e-2.
TEST_F(ExponentialSumFamilyTest, ExpSumTBoundsAreTheFarQuantiles) {
  struct Case {
    const char* spec;
  } cases[] = {{"ExpSumT(2,1,1e6)"}, {"ExpSumT(1,2,1e6)"}, {"ExpSumT(1,2,0.5)"}, {"ExpSumT(0.001,1000,1)"}};
  for (const Case& c : cases) {
    auto rv = Built(c.spec);
    if (!rv) continue;
    // The searches resolve 1e-7 of the bracket; the density near Min is small,
    // so the probability cut below it stays close to 1e-8.
    EXPECT_LT(rv->CDF(std::nextafter(rv->Min, kInf)), 2e-8) << c.spec;
    EXPECT_GT(rv->CDF(rv->Min * 2), 1e-8) << c.spec;
    EXPECT_GT(rv->CDF(std::nextafter(rv->Max, 0)), 1 - 2e-8) << c.spec;
  }
}

TEST_F(ExponentialSumFamilyTest, ExpSumTIsContinuousAtItsCutoff) {
  for (const char* spec : {"ExpSumT(1,2,0.5)", "ExpSumT(3,0.5,1)", "ExpSumT(1,30,40)"}) {
    auto rv = Built(spec);
    if (!rv) continue;
    auto& t = static_cast<ExpSumTRV&>(*rv);
    double c = static_cast<double>(t.Cutoff);
    EXPECT_NEAR(rv->CDF(std::nextafter(c, kInf)), rv->CDF(c), 1e-15) << spec;
  }
}

// The density is the CDF's own derivative on both sides of the cutoff; taken
// from CDF differences instead it was too rough for the integrals over it
// (Kurtosis did not converge, convolutions of it took hours).
TEST_F(ExponentialSumFamilyTest, ExpSumTDensityIsTheDerivativeOfItsCdf) {
  for (const char* spec : {"ExpSumT(1,2,0.5)", "ExpSumT(5,2,3)", "ExpSumT(1,30,40)"}) {
    auto rv = Built(spec);
    ASSERT_TRUE(rv) << spec;
    auto& t = static_cast<ExpSumTRV&>(*rv);
    double c = static_cast<double>(t.Cutoff);
    for (double x : {0.2 * c, 0.7 * c, 0.99 * c, 1.01 * c, 1.5 * c, c + 2 / static_cast<double>(t.Rate2)}) {
      if (!(x > rv->Min && x < rv->Max)) continue;
      const double h = 1e-5 * x;
      double difference = (rv->CDF(x + h) - rv->CDF(x - h)) / (2 * h);
      double density = static_cast<double>(rv->PDF(x));
      EXPECT_NEAR(density, difference, 1e-6 * std::max(1.0, density)) << spec << " at " << x;
    }
    Quorv().LastWarning = 0;
    double kurtosis = rv->Kurtosis();
    EXPECT_EQ(Quorv().LastWarning, 0) << spec;
    EXPECT_TRUE(std::isfinite(kurtosis) && kurtosis != 0) << spec;
  }
}

// Closed-form moments of the truncated exponential plus the exponential, from
// mpmath at 50 digits: 1/l - c/(e^(l c) - 1) + 1/r and
// 1/l^2 - c^2 e^(l c)/(e^(l c) - 1)^2 + 1/r^2. The uncut values; the support's
// cut at the 1 - 1e-8 quantile moves them by about 3e-6 relative.
TEST_F(ExponentialSumFamilyTest, ExpSumTMomentsAreClosedForms) {
  struct Case {
    const char* spec;
    double mean;
    double variance;
  } cases[] = {
      {"ExpSumT(2,1,3)", 1.4925452650294662, 1.2275802220149178},
      {"ExpSumT(0.0001,1,1)", 1.4999916666666681, 1.0833333332916667},  // the series side
      {"ExpSumT(1,2,1e6)", 1.5, 1.25},                                   // e^-u underflows
  };
  for (const Case& c : cases) {
    auto rv = Built(c.spec);
    ASSERT_TRUE(rv) << c.spec;
    EXPECT_NEAR(rv->Mean(), c.mean, 1e-13 * c.mean) << c.spec;
    EXPECT_NEAR(rv->Variance(), c.variance, 1e-12 * c.variance) << c.spec;
  }
}

// A uniform deviate of exactly 0 makes the draw 0.
TEST_F(ExponentialSumFamilyTest, ExpSumRandomAtAUniformDeviateOfZero) {
  auto rv = Built("ExpSum(1,2)");
  ASSERT_TRUE(rv);
  NextWords({0, 0, 0, 0x40000000u});  // u1 = 0, u2 = 0.5
  EXPECT_EQ(rv->Random(), 0);
  NextWords({0, 0x40000000u, 0, 0x40000000u});  // u1 = u2 = 0.5
  EXPECT_NEAR(rv->Random(), std::log(2.0) * 1.5, 1e-15);
}

// ------------------------------------------------------------ the ex-Gaussian

// Sigma = 0 is Mu plus the exponential.
TEST_F(ExponentialSumFamilyTest, ExGaussianWithoutSpreadIsAShiftedExponential) {
  auto rv = Built("ExGaussian(1,0,2)");
  ASSERT_TRUE(rv);
  EXPECT_EQ(rv->Min, 1);
  EXPECT_NEAR(rv->Max, 1 + 18.420680743952367 / 2, 1e-12);  // -ln(1e-8)/2
  EXPECT_EQ(rv->PDF(0.999), 0);
  EXPECT_NEAR(static_cast<double>(rv->PDF(1.5)), 2 * std::exp(-1.0), 1e-15);
  EXPECT_EQ(rv->CDF(1), 0);
  EXPECT_NEAR(rv->CDF(1.5), 1 - std::exp(-1.0), 1e-15);
  EXPECT_EQ(rv->CDF(rv->Max), 1);
  EXPECT_EQ(rv->Mean(), 1.5);
  EXPECT_EQ(rv->Variance(), 0.25);
  EXPECT_NEAR(rv->InverseCDF(1 - std::exp(-1.0)), 1.5, 1e-6);
}

// Ratio = 0 leaves the normal: the same bounds, density and CDF as Normal(Mu,Sigma).
TEST_F(ExponentialSumFamilyTest, ExGaussRatWithoutRatioIsTheNormal) {
  auto rv = Built("ExGaussRat(3,2,0)");
  NormalRV normal;
  ASSERT_TRUE(rv && normal.Init(3, 2));
  EXPECT_EQ(rv->Min, normal.Min);
  EXPECT_EQ(rv->Max, normal.Max);
  for (double x : {-10.0, -5.0, 0.0, 3.0, 4.5, 14.2, 20.0}) {
    EXPECT_EQ(rv->PDF(x), normal.PDF(x)) << x;
    EXPECT_EQ(rv->CDF(x), normal.CDF(x)) << x;
  }
  EXPECT_EQ(rv->Mean(), 3);
  EXPECT_EQ(rv->Variance(), 4);
  EXPECT_TRUE(std::isfinite(rv->Random()));
}

// At Sigma·Rate of 2 and more Φ(z) - e^(s²/2 - s·z)·Φ(z - s) taken as it
// stands is off by up to 6e-2 and falls where Φ(z - s) reaches 0; here the CDF
// rises over the whole support and the density is positive from Min on.
TEST_F(ExponentialSumFamilyTest, ExGaussianCdfRisesAcrossTheSupportForLargeSigmaRate) {
  for (const char* spec : {"ExGaussian(0,1,2)", "ExGaussian(0,1,5)", "ExGaussian(0,1,7)", "ExGaussian(0,1,40)",
                           "ExGaussRat(0,1,0.01)"}) {
    auto rv = Built(spec);
    if (!rv) continue;
    double previous = 0;
    const int steps = 2000;
    for (int i = 1; i < steps; ++i) {
      double x = rv->Min + (rv->Max - rv->Min) * i / steps;
      double f = rv->CDF(x);
      ASSERT_GE(f, previous - 1e-15) << spec << " at " << x;
      ASSERT_GT(rv->PDF(x), 0) << spec << " at " << x;
      previous = f;
    }
  }
}

// A uniform deviate of exactly 0 gives an exponential part of 0, not an infinity.
TEST_F(ExponentialSumFamilyTest, ExGaussianRandomAtAUniformDeviateOfZero) {
  auto rv = Built("ExGaussian(2,1,0.5)");
  ASSERT_TRUE(rv);
  // The polar method takes V1 = V2 = 0.5 (S = 0.5), then the uniform deviate is 0.
  NextWords({0, 0x40000000u, 0, 0x40000000u, 0, 0});
  const double normal = 0.5 * std::sqrt(-2 * std::log(0.5) / 0.5);
  EXPECT_NEAR(rv->Random(), 2 + normal, 1e-15);
  // 1 - 2^-63 reaches the exponential as exactly 1 (a double), whose part is 0 too.
  NextWords({0, 0x40000000u, 0, 0x40000000u, 0xFFFFFFFFu, 0x7FFFFFFFu});
  EXPECT_NEAR(rv->Random(), 2 + normal, 1e-15);
}

// ------------------------------------------------------------ parameter lists

TEST_F(ExponentialSumFamilyTest, ParameterListsCarryTheFamiliesOwnParameters) {
  ExGaussRatRV rat;
  ASSERT_TRUE(rat.Init(1, 2, 0.5));
  ParameterList report;
  report.Unconstrained = true;
  rat.ReportParameters(report);
  // Mu as it is; Sigma and Ratio above 0 travel as square roots.
  EXPECT_EQ(report.Values[0], 1);
  EXPECT_EQ(report.Values[1], std::sqrt(2.0));
  EXPECT_EQ(report.Values[2], std::sqrt(0.5));

  ParameterList set;
  set.Unconstrained = true;
  set.FixedFlags[0] = 'F';  // Mu stays
  set.Values[0] = 3;        // Sigma = 9
  set.Values[1] = 1;        // Ratio = 1
  rat.SetParameters(set);
  EXPECT_EQ(rat.Name, "ExGaussRat(1,9,1)");
  EXPECT_EQ(rat.Rate, 1.0 / 9);
}

}  // namespace
}  // namespace quorv
