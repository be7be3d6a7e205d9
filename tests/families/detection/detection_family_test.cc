// The detection-measure families: their tables against binomial and normal
// values computed outside the code, the faults their tables mend, their
// refusals, and the walk sums that answer for the plain walk.
#include "families/detection/detection_family.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/normal_rv.h"
#include "framework/quorv_state.h"
#include "language/builder.h"
#include "support/family_properties.h"
#include "support/library_test.h"
#include "support/parameter_protocol.h"

namespace quorv {
namespace {

using testing::CapturedStderr;

// The z values come from the library's normal quantile, good to double
// precision; the references are scipy's (norm.ppf).
constexpr double kQuantileError = 1e-14;

class DetectionFamilyTest : public testing::LibraryTest {};

// scipy.stats.binom.cdf(k, 10, 0.5) for k = 0..10.
const double kBinomial10Half[] = {0.0009765625, 0.0107421875, 0.0546875, 0.171875, 0.376953125, 0.623046875,
                                  0.828125,     0.9453125,    0.9892578125, 0.9990234375, 1.0};

TEST_F(DetectionFamilyTest, ZfromPValuesAreTheCountsZScores) {
  ZfromPRV z;
  ASSERT_TRUE(z.Init(10, 0.5, 0.5));
  EXPECT_EQ(z.NValues, 11);
  EXPECT_EQ(z.Name, "ZfromP(10,0.5,0.5)");
  // The counts 0 and 10 stand at 0.05 and 0.95: norm.ppf(0.05), norm.ppf(0.95).
  EXPECT_NEAR(z.Min, -1.6448536269514729, kQuantileError);
  EXPECT_NEAR(z.Max, 1.6448536269514722, kQuantileError);
  EXPECT_NEAR(z.IthValue(7), 0.2533471031357997, kQuantileError);  // count 6: norm.ppf(0.6)
  EXPECT_EQ(z.IthValue(6), 0);                                     // count 5 at exactly 0.5
  EXPECT_DOUBLE_EQ(static_cast<double>(z.PDF(0)), 252.0 / 1024);
  EXPECT_EQ(z.CDF(0), 0.623046875);
}

// N Phi(InverseCDF(k/N)) lands just below k for about half the counts, and a
// count distribution's CDF there drops the count (0.623047 at count 6).
TEST_F(DetectionFamilyTest, ZfromPCdfAtEachValueIsTheCountsCdf) {
  ZfromPRV z;
  ASSERT_TRUE(z.Init(10, 0.5, 0.5));
  for (int32_t i = 1; i <= z.NValues; ++i) {
    EXPECT_NEAR(z.CDF(z.IthValue(i)), kBinomial10Half[i - 1], 1e-15) << "count " << i - 1;
  }
  // Outside the values: nothing below the first, everything above the last.
  EXPECT_EQ(z.CDF(-3), 0);
  EXPECT_EQ(z.CDF(2), 1);
  EXPECT_EQ(z.CDF(std::nextafter(z.Min, -10.0)), 0);
}

TEST_F(DetectionFamilyTest, ZfromPWithoutAdjustmentRenormalisesTheInnerCounts) {
  ZfromPRV z;
  ASSERT_TRUE(z.Init(10, 0.5, 0));
  EXPECT_EQ(z.NValues, 9);
  EXPECT_NEAR(z.Min, -1.2815515655446004, kQuantileError);  // norm.ppf(0.1)
  EXPECT_DOUBLE_EQ(static_cast<double>(z.PDF(0)), 252.0 / 1022);  // C(10,5) / (1024 - 2)
  EXPECT_EQ(z.CDF(z.Max), 1);
  // The bounds are the values of the counts 1 and 9, each with C(10,1)/1022,
  // not the z of a cut between the counts at 0.999 and 9.001 (Phi^-1(0.0999)
  // and Phi^-1(0.9001)), where no count lies.
  EXPECT_EQ(z.Min, z.IthValue(1));
  EXPECT_EQ(z.Max, z.IthValue(9));
  EXPECT_EQ(z.Min, StdNormal().InverseCDF(0.1));
  EXPECT_EQ(z.Max, StdNormal().InverseCDF(0.9));
  EXPECT_DOUBLE_EQ(static_cast<double>(z.PDF(z.Min)), 10.0 / 1022);
  EXPECT_DOUBLE_EQ(static_cast<double>(z.PDF(z.Max)), 10.0 / 1022);
}

// The extreme rates the language accepts leave one inner count with almost
// no probability; renormalised, it is the whole distribution.
TEST_F(DetectionFamilyTest, ZfromPAtTheExtremeRatesStillGivesADistribution) {
  for (double p : {1e-8, 0.99999999}) {
    ZfromPRV z;
    ASSERT_TRUE(z.Init(10, p, 0)) << p;
    EXPECT_EQ(z.NValues, 1);
    EXPECT_EQ(z.PDF(z.Min), 1);
    EXPECT_EQ(z.InverseCDF(0.5), z.Min);
    EXPECT_TRUE(std::isfinite(z.Mean()));
  }
}

// The literal algorithm's PDF ends the run once N is in the thousands (the z-to-count
// round trip drifts) and at any point that is not a value.
TEST_F(DetectionFamilyTest, ZfromPPdfAnswersAtValuesAndGivesZeroElsewhere) {
  ZfromPRV z;
  ASSERT_TRUE(z.Init(5000, 0.3, 0.5));
  long double sum = 0;
  for (int32_t i = 1; i <= z.NValues; ++i) sum += z.PDF(z.IthValue(i));
  EXPECT_NEAR(static_cast<double>(sum), 1, 1e-12);
  double v = z.IthValue(z.NValues / 2);
  EXPECT_EQ(z.PDF(v * (1 + 1e-10)), z.PDF(v));  // within the match tolerance
  EXPECT_TRUE(z.LegalValue(v));
  double between = (z.IthValue(3) + z.IthValue(4)) / 2;
  EXPECT_EQ(z.PDF(between), 0);
  EXPECT_FALSE(z.LegalValue(between));
  EXPECT_EQ(z.NearestLegal(std::nextafter(between, 10.0)), z.IthValue(4));
  EXPECT_EQ(z.NearestLegal(-100), z.Min);
}

// The literal algorithm's sum loops without end outside +-5.61 and drops the count at its
// lower end; it sums the values in the range instead.
TEST_F(DetectionFamilyTest, ZfromPPowerSumCoversItsRange) {
  ZfromPRV z;
  ASSERT_TRUE(z.Init(10, 0.5, 0.5));
  EXPECT_NEAR(static_cast<double>(z.IntegralXToNxPDF(-10, 10, 0)), 1, 1e-15);
  double lower = z.IthValue(2) - 1e-3;
  double upper = z.IthValue(3) + 1e-3;
  EXPECT_DOUBLE_EQ(static_cast<double>(z.IntegralXToNxPDF(lower, upper, 0)), (10.0 + 45.0) / 1024);
  EXPECT_NEAR(z.Mean(), 0, 1e-15);  // symmetric values, symmetric probabilities
}

struct RefusalCase {
  int16_t n;
  double p;
  double adjust;
  bool accepted;
};

TEST_F(DetectionFamilyTest, ZfromPRefusesWhatGivesNoDistribution) {
  const RefusalCase cases[] = {
      {1, 0.5, 0, false},   // no count between 0 and N
      {1, 0.5, 0.5, false},  // the two adjusted proportions meet
      {1, 0.5, 0.7, false},  // and cross
      {1, 0.5, 0.3, true},  {2, 0.5, 0, true},     {0, 0.5, 0.5, false},  {10, -0.1, 0.5, false},
      {10, 1.1, 0.5, false}, {10, 0.5, 1, false}, {10, 0.5, -0.1, false},
      {10, std::numeric_limits<double>::quiet_NaN(), 0.5, false},
      {10, 0, 0, false},  // Binomial(10,0) puts nothing on the inner counts
  };
  for (const RefusalCase& c : cases) {
    ResetQuorvForTests();
    ZfromPRV z;
    std::string errors = CapturedStderr([&] { z.Init(c.n, c.p, c.adjust); });
    EXPECT_EQ(z.Initialized, c.accepted) << c.n << "," << c.p << "," << c.adjust;
    if (!c.accepted) {
      EXPECT_EQ(Quorv().LastWarning, WarningLevel::kRefusedParameters);
      EXPECT_NE(errors.find("Tried to initialize ZfromP with illegal parms."), std::string::npos);
    }
  }
}

TEST_F(DetectionFamilyTest, RefusedInitKeepsTheEarlierObject) {
  ZfromPRV z;
  ASSERT_TRUE(z.Init(10, 0.5, 0.5));
  CapturedStderr([&] { z.Init(10, 2, 0.5); });
  EXPECT_TRUE(z.Initialized);
  EXPECT_EQ(z.Name, "ZfromP(10,0.5,0.5)");
  EXPECT_EQ(z.CDF(0), 0.623046875);

  // A z-score whose counts carry no probability (a rate of 0 or 1 without an
  // adjustment leaves only the extreme count, which is left out), on either
  // side: the earlier d' stands, components and moments included.
  struct Case {
    double prHit, prFA;
  };
  for (const Case& c : {Case{0, 0.5}, Case{0.5, 1}}) {
    YNdPrimeRV d;
    ASSERT_TRUE(d.Init(10, 0.7, 10, 0.4, 0));
    const double mean = d.Mean();
    std::string text = CapturedStderr([&] { EXPECT_FALSE(d.Init(10, c.prHit, 10, c.prFA, 0)); });
    EXPECT_NE(text.find("Tried to initialize YNdPrime with illegal parms."), std::string::npos) << text;
    EXPECT_TRUE(d.Initialized) << c.prHit << " " << c.prFA;
    EXPECT_EQ(d.Name, "YNdPrime(10,0.7,10,0.4,0)");
    EXPECT_EQ(d.HitZ.Name, "ZfromP(10,0.7,0)");
    EXPECT_EQ(d.FAZ.Name, "ZfromP(10,0.4,0)");
    EXPECT_EQ(d.Mean(), mean);
  }
}

TEST_F(DetectionFamilyTest, YNdPrimeMeanIsTheDifferenceOfTheZScoreMeans) {
  YNdPrimeRV d;
  ASSERT_TRUE(d.Init(5, 0.8, 5, 0.2, 0.5));
  EXPECT_EQ(d.Name, "YNdPrime(5,0.8,5,0.2,0.5)");
  // sum(binom.pmf(k, 5, 0.8) * ndtri(p_k)) - sum(binom.pmf(k, 5, 0.2) * ndtri(p_k))
  // over k = 0..5, p_k = k/5 with 0 and 5 at 0.5/5 and 4.5/5 (scipy); with
  // the 4.4e-4 normal quantile this was 1.5954252482086777.
  EXPECT_NEAR(d.Mean(), 1.5955690338298765, 1e-14);
  EXPECT_NEAR(d.RawMoment(1), d.Mean(), 1e-12);
  EXPECT_NEAR(d.HitZ.Mean() - d.FAZ.Mean(), d.Mean(), 1e-12);
  EXPECT_NEAR(d.Variance(), d.RawMoment(2) - d.RawMoment(1) * d.RawMoment(1), 1e-12);
  EXPECT_NEAR(static_cast<double>(d.IntegralXToNxPDF(d.Min, d.Max, 1)), d.Mean(), 1e-10);
}

TEST_F(DetectionFamilyTest, YNdPrimeTableIsExactUpToTenThousandPairs) {
  YNdPrimeRV small;
  ASSERT_TRUE(small.Init(50, 0.8, 50, 0.2, 0.5));
  EXPECT_TRUE(small.TableIsExact());
  // 51 x 51 would pair every count; the pairs are those of the binomials'
  // central ranges, 29 counts each here.
  EXPECT_LE(small.NValues, 51 * 51);
  EXPECT_EQ(small.CDF(small.Max), 1);
  EXPECT_EQ(small.CDF(std::nextafter(small.Min, -100.0)), 0);
  EXPECT_TRUE(small.LegalValue(small.IthValue(10)));
  EXPECT_FALSE(small.LegalValue((small.IthValue(10) + small.IthValue(11)) / 2));

  // About 180 counts each in the binomials' central ranges.
  YNdPrimeRV large;
  ASSERT_TRUE(large.Init(1000, 0.5, 1000, 0.5, 0.5));
  EXPECT_FALSE(large.TableIsExact());
  EXPECT_EQ(large.NValues, 1000);
  EXPECT_EQ(large.Min, large.HitZ.Min - large.FAZ.Max);
  EXPECT_EQ(large.Max, large.HitZ.Max - large.FAZ.Min);
  // The literal algorithm's direct CDF starts the false-alarm mass at 1 instead of its
  // own sum; the table's CDF ends at 1 and never passes it.
  EXPECT_EQ(large.CDF(large.Max), 1);
  EXPECT_LE(large.CDF(large.Mean()), 1);
}

TEST_F(DetectionFamilyTest, YNdPrimeSymUsesSymmetricRates) {
  YNdPrimeSymRV d;
  ASSERT_TRUE(d.Init(20, 1, 0.5));
  EXPECT_EQ(d.Name, "YNdPrimeSym(20,1,0.5)");
  EXPECT_NEAR(d.PrHit, 0.6914624612740131, 1e-12);  // norm.cdf(0.5); AS 66 is good to 1e-12 there
  EXPECT_EQ(d.PrFA, 1 - d.PrHit);
  EXPECT_EQ(d.NSigTrials, 20);
  EXPECT_EQ(d.NNoiTrials, 20);
}

// The literal algorithm carries on with a component that refused (YNdPrimeSym(20,1,1))
// and ends the run at its first use; here the object refuses.
TEST_F(DetectionFamilyTest, YNdPrimeRefusesWhatAComponentCannotTake) {
  const char* const refused[] = {"YNdPrimeSym(20,1,1)", "YNdPrimeSym(20,12,0.5)", "YNdPrimeSym(20,-12,0.5)",
                                 "YNdPrimeSym(1,1,0)", "YNdPrimeSym(20,1,-0.5)", "YNdPrime(1,0.5,10,0.5,0)"};
  for (const char* spec : refused) {
    ResetQuorvForTests();
    std::unique_ptr<GenericRV> rv;
    std::string errors = CapturedStderr([&] { rv = DistributionFromText(spec); });
    ASSERT_NE(rv, nullptr) << spec;
    EXPECT_FALSE(rv->Initialized) << spec;
    EXPECT_NE(errors.find("with illegal parms."), std::string::npos) << spec;
  }
}

struct APrimeCase {
  double h;
  double f;
  double expected;
};

TEST_F(DetectionFamilyTest, APrimeOfRates) {
  const APrimeCase cases[] = {
      {0.8, 0.2, 0.875}, {0.2, 0.8, 0.125}, {0.4, 0.4, 0.5},
      {1, 1, 0.5},    // a false-alarm rate of 1 with H >= F
      {0.3, 1, 0.075},
      {0, 0, 0.5},    // a hit rate of 0 with H >= F
      {1, 0, 1},      {0, 1, 0},
  };
  for (const APrimeCase& c : cases) EXPECT_DOUBLE_EQ(APrimeOf(c.h, c.f), c.expected) << c.h << "," << c.f;
}

TEST_F(DetectionFamilyTest, APrimeSymIsAPrimeWithComplementaryRates) {
  APrimeRV a;
  APrimeSymRV s;
  ASSERT_TRUE(a.Init(20, 0.8, 20, 0.2));
  ASSERT_TRUE(s.Init(20, 0.8));
  EXPECT_EQ(a.Name, "APrime(20,0.8,20,0.2) -> 0.875");
  EXPECT_EQ(s.Name, "APrimeSym(20,0.8) -> 0.875");
  EXPECT_TRUE(a.TableIsExact());
  ASSERT_EQ(a.NValues, s.NValues);
  for (int32_t i = 1; i <= a.NValues; ++i) {
    // 1 - 0.8 is a rounding step from 0.2.
    ASSERT_NEAR(a.IthValue(i), s.IthValue(i), 1e-12);
    ASSERT_NEAR(static_cast<double>(a.PDF(a.IthValue(i))), static_cast<double>(s.PDF(s.IthValue(i))), 1e-12);
  }
  EXPECT_TRUE(a.LegalValue(a.IthValue(5)));
}

struct MomentCase {
  int16_t n;
  double pc;
  double mean;
  double variance;
};

// The literal algorithm's table adds up to the two central ranges' mass, just below
// 0.99999999 for about a quarter of the cases, and its generic Mean then ends
// the run. The references sum scipy's binom.pmf over all counts:
// sum(binom.pmf(h,n,pc) * binom.pmf(f,n,1-pc) * A'(h/n, f/n)); the central
// ranges leave out less than 2e-8 of the probability.
// ZfromP's counts took the binomial's normal approximation from N P > 20 on.
TEST_F(DetectionFamilyTest, ZfromPCountsAreExactBinomials) {
  ZfromPRV z;
  ASSERT_TRUE(z.Init(100, 0.3, 0.5));
  struct Case {
    int k;
    double cdf;  // scipy.stats.binom.cdf(k, 100, 0.3)
  };
  const Case cases[] = {{21, 0.028831253120606706}, {30, 0.5491236007687914}, {40, 0.9875015928335618}};
  // At z of the count k the CDF holds the counts up to k; the central range
  // leaves out (and renormalises) up to 1e-8.
  for (const Case& c : cases) EXPECT_NEAR(z.CDF(StdNormal().InverseCDF(c.k / 100.0)), c.cdf, 2e-8) << c.k;
}

// The counts took the binomial's normal approximation: the CDF was off by
// 5.5e-3 and 2e5 draws failed a chi-square test at p = 3e-55. The
// references enumerate every count pair, in Python:
//   def ap(h, f):
//       if h >= f: return 0.5 if (f == 1 or h == 0) else 0.5 + (h-f)*(1+h-f)/(4*h*(1-f))
//       return 0.5 - (f-h)*(1+f-h)/(4*f*(1-h))
//   vals = {}
//   for h in range(301):
//       for f in range(301):
//           a = ap(h/300, f/300)
//           vals[a] = vals.get(a, 0) + binom.pmf(h, 300, 0.9) * binom.pmf(f, 300, 0.2)
//   cdf(x) = sum of vals[a] for a <= x
// at x midway between neighbouring values (so no value sits on an edge).
// The table keeps each count's central range, all but 1e-8 of it: 3e-8 at most.
TEST_F(DetectionFamilyTest, APrimeCountsAreExactBinomials) {
  APrimeRV a;
  ASSERT_TRUE(a.Init(300, 0.9, 300, 0.2));
  struct Case {
    double x, cdf;
  };
  const Case cases[] = {
      {0.8802609842816667, 0.0010211959242100522}, {0.8966271011597552, 0.05078119355546481},
      {0.9067880980131173, 0.25215370979509955},   {0.9133930868420095, 0.5004875533176828},
      {0.9199014795734364, 0.7511577338789698},    {0.9287285712433699, 0.9501947130302475},
      {0.9409531663796207, 0.9990228014875795},
  };
  for (const Case& c : cases) EXPECT_NEAR(a.CDF(c.x), c.cdf, 3e-8) << c.x;
  // 10^5 draws from the default seeds in twenty cells of about 0.05 each:
  // edges at the midpoints after cdf reaches j/20, cell probabilities from cdf.
  const double edges[] = {0.8966271011597552, 0.9004417652812087, 0.9029765710647031, 0.9049740297164569,
                          0.9067880980131173, 0.9082072228555722, 0.909647515947949,  0.9109687799425118,
                          0.9121823685170982, 0.9133930868420095, 0.9146503538349608, 0.9158990665981318,
                          0.9171532264295476, 0.9184783140601891, 0.9199014795734364, 0.9214462809917356,
                          0.9232946281836882, 0.9255025868440502, 0.9287285712433699};
  const double cells[] = {0.05078119355546481,  0.04986365474871426,  0.049505346897828664, 0.05004891344491594,
                          0.05195460114817588,  0.04898486709397154,  0.049658582319518196, 0.04934268281438842,
                          0.04993079971352471,  0.05041691158118039,  0.05079488873481086,  0.04993818549551443,
                          0.051127586351617293, 0.04971022531982949,  0.0490992946595149,   0.04975743105371122,
                          0.05091449201966236,  0.04923729403120003,  0.049127762046704104, 0.049805286969752505};
  EXPECT_TRUE(testing::SampleFitsCells(a, edges, cells, 100000));
}

TEST_F(DetectionFamilyTest, APrimeMomentsAreThoseOfTheCounts) {
  const MomentCase cases[] = {
      {14, 0.8, 0.8724901708987356, 0.0038913701984689686},
      {27, 0.5, 0.5000000000000006, 0.013066208920765432},
      {20, 0.8, 0.8733074751881247, 0.002627622134917962},
  };
  for (const MomentCase& c : cases) {
    APrimeSymRV a;
    ASSERT_TRUE(a.Init(c.n, c.pc));
    EXPECT_NEAR(a.Mean(), c.mean, 2e-8) << c.n;
    EXPECT_NEAR(a.Variance(), c.variance, 2e-8) << c.n;
  }
}

// About 180 counts each in the binomials' central ranges.
TEST_F(DetectionFamilyTest, APrimeOfManyTrialsIsAHistogramOnTheUnitInterval) {
  APrimeRV a;
  ASSERT_TRUE(a.Init(1000, 0.8, 1000, 0.2));
  EXPECT_FALSE(a.TableIsExact());
  EXPECT_EQ(a.NValues, 1000);
  EXPECT_EQ(a.Min, 0);
  EXPECT_EQ(a.Max, 1);
  EXPECT_NEAR(a.Mean(), 0.875, 0.01);
}

TEST_F(DetectionFamilyTest, RatesOutsideTheUnitIntervalAreRefused) {
  struct TextCase {
    const char* spec;
    const char* message;
  };
  const TextCase cases[] = {
      {"APrime(10,1.2,10,0.2)", "Illegal parameters of APrime distribution."},
      {"APrime(10,0.8,10,-0.2)", "Illegal parameters of APrime distribution."},
      {"APrimeSym(10,-0.1)", "Illegal parameters of APrimeSym distribution."},
      {"ZfromP(10,1.5,0.5)", "Illegal parameters of ZfromP distribution."},
  };
  for (const TextCase& c : cases) {
    ResetQuorvForTests();
    std::unique_ptr<GenericRV> rv;
    std::string errors = CapturedStderr([&] { rv = DistributionFromText(c.spec); });
    EXPECT_EQ(rv, nullptr) << c.spec;
    EXPECT_NE(errors.find(c.message), std::string::npos) << c.spec << "\n" << errors;
  }
  APrimeRV a;
  CapturedStderr([&] { a.Init(10, 1.2, 10, 0.2); });
  EXPECT_FALSE(a.Initialized);
  EXPECT_EQ(Quorv().LastWarning, WarningLevel::kRefusedParameters);
}

TEST_F(DetectionFamilyTest, ParametersTravelThroughTheList) {
  YNdPrimeRV d;
  ASSERT_TRUE(d.Init(12, 0.7, 15, 0.25, 0.5));
  ParameterList list;
  d.ReportParameters(list);
  ASSERT_EQ(list.ValueCursor, 5);
  list.ValueCursor = 0;
  list.FlagCursor = 0;
  list.Values[1] = 0.6;
  d.SetParameters(list);
  EXPECT_EQ(d.Name, "YNdPrime(12,0.6,15,0.25,0.5)");
}

/// One object of each kind of table, for the walk identities.
struct WalkCase {
  std::string label;
  std::function<std::unique_ptr<GenericRV>()> make;
};

// The pairs of the tables are those of the binomials' central ranges, not
// of every count: YNdPrime(200,0.8,200,0.2,0.5) pairs 66 x 66 counts (not
// 201 x 201) and APrime(150,0.8,150,0.2) 56 x 56 (not 151 x 151), so both
// tables are exact; APrime(20,0.8,20,0.2) pairs 17 x 17 (not 21 x 21 = 441).
std::vector<WalkCase> WalkCases() {
  return {
      {"ZfromP_10_0p5_0p5", [] { return DistributionFromText("ZfromP(10,0.5,0.5)"); }},
      {"ZfromP_2000_0p3_0", [] { return DistributionFromText("ZfromP(2000,0.3,0)"); }},
      {"YNdPrime_5_0p8_5_0p2_0p5", [] { return DistributionFromText("YNdPrime(5,0.8,5,0.2,0.5)"); }},
      {"YNdPrime_200_0p8_200_0p2_0p5", [] { return DistributionFromText("YNdPrime(200,0.8,200,0.2,0.5)"); }},
      {"YNdPrime_1000_0p5_1000_0p5_0p5", [] { return DistributionFromText("YNdPrime(1000,0.5,1000,0.5,0.5)"); }},
      {"YNdPrimeSym_30_1_0", [] { return DistributionFromText("YNdPrimeSym(30,1,0)"); }},
      {"APrime_20_0p8_20_0p2", [] { return DistributionFromText("APrime(20,0.8,20,0.2)"); }},
      {"APrime_150_0p8_150_0p2", [] { return DistributionFromText("APrime(150,0.8,150,0.2)"); }},
      {"APrime_1000_0p8_1000_0p2", [] { return DistributionFromText("APrime(1000,0.8,1000,0.2)"); }},
      {"APrimeSym_14_0p8", [] { return DistributionFromText("APrimeSym(14,0.8)"); }},
  };
}

class DetectionWalkTest : public testing::LibraryTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(DetectionWalkTest, InverseCdfAndCdfAreThePlainWalks) {
  std::unique_ptr<GenericRV> rv = GetParam().make();
  ASSERT_TRUE(rv && rv->Initialized);
  std::vector<double> probes = {0, 1, -1, 2, std::numeric_limits<double>::quiet_NaN(), 1e-300};
  for (int i = 0; i <= 1000; ++i) probes.push_back(i / 1000.0);
  long double cum = 0;
  for (int32_t i = 1; i <= rv->NValues; i += std::max(1, rv->NValues / 300)) {
    cum = 0;
    for (int32_t j = 1; j <= i; ++j) cum += rv->PDF(rv->IthValue(j));
    double p = static_cast<double>(cum);
    for (double q : {p, std::nextafter(p, -1.0), std::nextafter(p, 2.0)}) probes.push_back(q);
  }
  int differences = 0;
  for (double p : probes) {
    if (rv->InverseCDF(p) != rv->GenericRV::InverseCDF(p) && ++differences <= 5) ADD_FAILURE() << "p = " << p;
  }
  std::vector<double> points = {rv->Min - 1, rv->Max + 1};
  for (int32_t i = 1; i <= rv->NValues; i += std::max(1, rv->NValues / 300)) {
    double v = rv->IthValue(i);
    for (double x : {v, std::nextafter(v, -1e300), std::nextafter(v, 1e300)}) points.push_back(x);
  }
  for (double x : points) {
    // From the last value on the CDF is 1, the walk's sum maybe a rounding short.
    if (x >= rv->IthValue(rv->NValues)) continue;
    double walked = std::min(1.0, rv->GenericRV::CDF(x));
    if (rv->CDF(x) != walked && ++differences <= 10) ADD_FAILURE() << "x = " << x << ": " << rv->CDF(x) << " " << walked;
  }
  EXPECT_EQ(differences, 0);
}

TEST_P(DetectionWalkTest, RandomIsThePlainWalks) {
  std::unique_ptr<GenericRV> rv = GetParam().make();
  ASSERT_TRUE(rv && rv->Initialized);
  std::vector<double> fast;
  for (int i = 0; i < 500; ++i) fast.push_back(rv->Random());
  ResetQuorvForTests();  // the same uniform draws again
  std::vector<double> walked;
  for (int i = 0; i < 500; ++i) walked.push_back(rv->GenericRV::Random());
  EXPECT_EQ(fast, walked);
}

INSTANTIATE_TEST_SUITE_P(DetectionFamilies, DetectionWalkTest, ::testing::ValuesIn(WalkCases()),
                         [](const auto& info) { return info.param.label; });


// A refused set keeps the object as it was; the plain families' sets clear LastWarning first, the
// symmetric ones' do not.
TEST_F(DetectionFamilyTest, RefusedSetsKeepTheObjectAndOnlySomeClearLastWarning) {
  const testing::ParameterProtocolCase kCases[] = {
      {"ZfromP(20,0.5,0.5)", {20, 2, 0.5}},
      {"ZfromP(20,0.5,0.5)", {40000, 0.5, 0.5}},  // a count beyond 16 bits
      {"YNdPrime(20,0.8,20,0.2,0.5)", {20, 0.8, 40000, 0.2, 0.5}},
      {"APrime(20,0.8,20,0.2)", {20, 2, 20, 0.2}},
      // The symmetric families' sets leave an earlier warning standing.
      {"YNdPrimeSym(20,1,0.5)", {20, 1, 5}, false},
      {"APrimeSym(20,0.8)", {20, 2}, false},
      {"APrimeSym(20,0.8)", {40000, 0.8}, false},
  };
  for (const auto& c : kCases) testing::ExpectParameterProtocol(c);
}

}  // namespace
}  // namespace quorv
