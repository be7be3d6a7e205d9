#include "families/discrete/discrete_family.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "framework/normal_rv.h"
#include "framework/quorv_state.h"
#include "framework/real48.h"
#include "support/family_properties.h"
#include "support/library_test.h"
#include "support/parameter_protocol.h"

namespace quorv {
namespace {

using testing::CapturedStderr;
using testing::ExitCodeOf;

constexpr double kE = std::numbers::e;

/// The two console lines of a warning.
std::string WarningText(const std::string& message) {
  return "   Warning from UQuorv1:\n     " + message + "\n";
}

/// The sum of PDF(0) .. PDF(k), as the CDF is defined, without the table.
double SumOfPdf(GenericRV& rv, int k) {
  long double sum = 0;
  for (int i = 0; i <= k; ++i) sum += rv.PDF(i);
  return static_cast<double>(sum);
}

class DiscreteFamilyTest : public testing::LibraryTest {};

// ---------------------------------------------------------------- Constant

TEST_F(DiscreteFamilyTest, ConstantIsItsOneValue) {
  ConstantRV c;
  ASSERT_TRUE(c.Init(2));
  EXPECT_EQ(c.Name, "Constant(2)");
  EXPECT_EQ(c.FamilyCode, 19);
  EXPECT_EQ(c.PDF(2), 1);
  EXPECT_EQ(c.PDF(2.5), 0);
  EXPECT_EQ(c.CDF(1.999), 0);
  EXPECT_EQ(c.CDF(2), 1);
  EXPECT_NEAR(c.MGF(1), kE * kE, 1e-15 * kE * kE);
  for (double p : {0.0, 0.3, 1.0}) EXPECT_EQ(c.InverseCDF(p), 2);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(c.Random(), 2);
  EXPECT_EQ(c.RawMoment(3), 8);
  EXPECT_EQ(c.RawMoment(-1), 0.5);
  EXPECT_EQ(c.Mean(), 2);
  EXPECT_EQ(c.Variance(), 0);
  EXPECT_EQ(c.ConditionalRawMoment(1, 3, 2), 4);
  EXPECT_EQ(c.ConditionalRawMoment(3, 4, 2), 0);
}

TEST_F(DiscreteFamilyTest, ConstantHoldsTheSixByteRounding) {
  ConstantRV c;
  ASSERT_TRUE(c.Init(0.1));
  const double held = Real48::Round(0.1);
  ASSERT_NE(held, 0.1);
  EXPECT_EQ(c.Min, held);
  EXPECT_EQ(c.Max, held);
  EXPECT_EQ(c.Random(), held);
  EXPECT_EQ(c.InverseCDF(0.5), held);
  EXPECT_EQ(c.PDF(held), 1);
  EXPECT_EQ(c.PDF(0.1), 0);
}

// Without its own value walk a Constant ended the run in every generic
// operation that lists the values; with one value it answers them.
TEST_F(DiscreteFamilyTest, ConstantAnswersTheGenericValueWalks) {
  ConstantRV c;
  ASSERT_TRUE(c.Init(-3));
  EXPECT_EQ(c.NValues, 1);
  EXPECT_TRUE(c.LegalValue(-3));
  EXPECT_FALSE(c.LegalValue(-2.5));
  EXPECT_EQ(c.NearestLegal(7), -3);
  EXPECT_EQ(c.IthValue(1), -3);
  EXPECT_EQ(c.GenericRV::InverseCDF(0.7), -3);
  EXPECT_EQ(c.GenericRV::CDF(-3), 1);
  EXPECT_EQ(c.GenericRV::MGF(1), std::exp(-3.0));
  EXPECT_EQ(c.Median(), -3);
  EXPECT_EQ(c.CenMoment(2), 0);
  EXPECT_EQ(c.SD(), 0);
}

TEST_F(DiscreteFamilyTest, ConstantZeroHasNoNegativeMoments) {
  ConstantRV c;
  ASSERT_TRUE(c.Init(0));
  double moment = 1;
  std::string text = CapturedStderr([&] { moment = c.RawMoment(-2); });
  EXPECT_EQ(moment, 0);
  EXPECT_EQ(Quorv().LastWarning, WarningLevel::kUndefinedMeasure);
  EXPECT_EQ(text, WarningText("Constant raw moment of negative power undefined for the value 0."));
  EXPECT_EQ(c.RawMoment(0), 1);
}

TEST_F(DiscreteFamilyTest, ConstantRefusesValuesTheSixByteRealCannotHold) {
  const std::string message = "Tried to initialize Constant distrib. with a value beyond the 6-byte real's range (1.7E38)";
  for (double v : {1e39, -1e39, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    ConstantRV c;
    std::string text = CapturedStderr([&] { EXPECT_FALSE(c.Init(v)); });
    EXPECT_EQ(text, WarningText(message)) << v;
    EXPECT_FALSE(c.Initialized) << v;
    EXPECT_EQ(Quorv().LastWarning, WarningLevel::kRefusedParameters);
  }
  ConstantRV c;
  EXPECT_TRUE(c.Init(1.7e38));
  EXPECT_TRUE(c.Init(1e-40));  // below the smallest 6-byte real: held as 0
  EXPECT_EQ(c.Min, 0);
}

// ---------------------------------------------------------------- Poisson

TEST_F(DiscreteFamilyTest, PoissonOfOne) {
  PoissonRV rv;
  ASSERT_TRUE(rv.Init(1));
  EXPECT_EQ(rv.Name, "Poisson(1)");
  EXPECT_EQ(rv.FamilyCode, 28);
  EXPECT_EQ(rv.Min, 0);
  EXPECT_EQ(rv.Mean(), 1);
  EXPECT_EQ(rv.Variance(), 1);
  EXPECT_NEAR(static_cast<double>(rv.PDF(2)), 1 / kE / 2, 1e-17);
  EXPECT_EQ(rv.PDF(2.5), 0);
  EXPECT_EQ(rv.PDF(-1), 0);
  EXPECT_TRUE(rv.LegalValue(3));
  EXPECT_FALSE(rv.LegalValue(2.5));
  EXPECT_EQ(rv.NearestLegal(2.5), 2);  // ties to even
  EXPECT_EQ(rv.NearestLegal(3.5), 4);
  EXPECT_EQ(rv.NearestLegal(0.4), 0);
  EXPECT_EQ(rv.IthValue(5), 4);
  EXPECT_NEAR(rv.CDF(2), 0.9196986029286058, 1e-15);  // scipy.stats.poisson.cdf(2, 1)
}

// One past the 0.999 point left 8e-5 of the probability above Max, which
// ended every generic moment with "Missed some probability" and piled the
// tail onto Max; the range now reaches past UpperTailProb.
TEST_F(DiscreteFamilyTest, PoissonRangeHoldsAllButTheFarTail) {
  PoissonRV rv;
  ASSERT_TRUE(rv.Init(1));
  EXPECT_EQ(rv.Max, 12);  // first count past 0.99999999 is 11 (scipy.stats.poisson.cdf)
  EXPECT_EQ(rv.NValues, 13);
  EXPECT_GT(rv.CDF(rv.Max), UpperTailProb());
  double moment = 0;
  EXPECT_EQ(ExitCodeOf([&] { moment = static_cast<double>(rv.IntegralXToNxPDF(rv.Min, rv.Max, 3)); }), -1);
  // sum over k <= 12 of k^3 poisson.pmf(k, 1) (scipy)
  EXPECT_NEAR(moment, 4.999999857599613, 1e-12);
  // The 0.999 rule would have put P(X >= 6) = 6e-4 on the value 6.
  PoissonRV hundred;
  ASSERT_TRUE(hundred.Init(100));
  EXPECT_EQ(hundred.Max, 162);  // first count past 0.99999999 is 161 (scipy)
}

TEST_F(DiscreteFamilyTest, PoissonMatchesReferenceValues) {
  struct Case {
    double u;
    double k;
    double pmf;
    double cdf;
    // The terms' exponent k ln U - U - lgamma(k + 1) is formed from parts
    // of size about k ln U, each good to 1e-19 of its size.
    double relative;
  };
  // mpmath at 40 digits: exp(k log(u) - u - loggamma(k + 1)) and
  // gammainc(k + 1, u, inf, regularized=True); scipy.stats.poisson.cdf(k, u)
  // agrees with the latter to 4e-16. scipy.stats.poisson.pmf forms the
  // exponent in doubles and is off by 1e-13 at U = 100, 1e-9 at 1e6.
  const Case kCases[] = {
      {4.5, 0, 0.011108996538242306, 0.011108996538242306, 1e-15},
      {4.5, 3, 0.16871788492455503, 0.34229595583459107, 1e-15},
      {4.5, 10, 0.01042406081219662, 0.99333132791281807, 1e-15},
      {100, 100, 0.039860996809147135, 0.52656219852999847, 1e-15},
      {100, 90, 0.025038944623028605, 0.1713851193217614, 1e-15},
      {1e4, 10000, 0.0039893895589628256, 0.50265958121900763, 1e-13},
      {1e4, 9900, 0.0024278067065407017, 0.15987118224528374, 1e-13},
      {1e6, 1e6, 0.00039894224715624403, 0.50026596148628365, 1e-11},
      {1e6, 998000, 5.3972950011367853e-5, 0.02275012293967758, 1e-11},
  };
  for (const Case& c : kCases) {
    PoissonRV rv;
    ASSERT_TRUE(rv.Init(c.u));
    EXPECT_NEAR(static_cast<double>(rv.PDF(c.k)), c.pmf, c.relative * c.pmf) << c.u << " " << c.k;
    EXPECT_NEAR(rv.CDF(c.k), c.cdf, c.relative * c.cdf) << c.u << " " << c.k;
    EXPECT_NEAR(rv.CDF(c.k + 0.7), rv.CDF(c.k), 0) << "steps at the counts only";
  }
}

// The CDF is the sum of the PDF from 0, now read from the table: the same
// sums in the same order, so the same doubles.
TEST_F(DiscreteFamilyTest, PoissonCdfIsTheSumOfItsPdf) {
  PoissonRV rv;
  ASSERT_TRUE(rv.Init(7.25));
  for (int k = 0; k <= 60; ++k) EXPECT_EQ(rv.CDF(k), std::fmin(1.0, SumOfPdf(rv, k))) << k;
  EXPECT_EQ(rv.CDF(-0.5), 0);  // no count lies below 0, though Trunc(-0.5) is 0
  EXPECT_EQ(rv.CDF(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(rv.CDF(1e300), rv.CDF(200));
  EXPECT_LE(rv.CDF(1e300), 1);
}

TEST_F(DiscreteFamilyTest, PoissonMoments) {
  PoissonRV rv;
  ASSERT_TRUE(rv.Init(4.5));
  EXPECT_EQ(rv.RawMoment(0), 1);
  EXPECT_EQ(rv.RawMoment(1), 4.5);
  EXPECT_EQ(rv.RawMoment(2), 4.5 + 4.5 * 4.5);
  // scipy.stats.poisson.moment(3, 4.5); the range leaves out about 1e-8 of the probability
  EXPECT_NEAR(rv.RawMoment(3), 156.375, 1e-5);
  double moment = 1;
  std::string text = CapturedStderr([&] { moment = rv.RawMoment(-1); });
  EXPECT_EQ(moment, 0);
  EXPECT_EQ(text, WarningText("Poisson raw moment of negative power undefined."));
}

TEST_F(DiscreteFamilyTest, PoissonOfZeroIsThePointMassAtZero) {
  PoissonRV rv;
  ASSERT_TRUE(rv.Init(0));
  EXPECT_EQ(rv.PDF(0), 1);
  EXPECT_EQ(rv.PDF(1), 0);
  EXPECT_EQ(rv.CDF(0), 1);
  EXPECT_EQ(rv.InverseCDF(0.999), 0);
  EXPECT_EQ(rv.Random(), 0);
  EXPECT_EQ(rv.Mean(), 0);
  EXPECT_EQ(rv.SD(), 0);
}

TEST_F(DiscreteFamilyTest, PoissonRefusesWhatItsTermsCannotSum) {
  struct Case {
    double u;
    const char* message;
  };
  const Case kCases[] = {
      {-1, "Tried to initialize Poisson distrib. with U < 0"},
      {std::numeric_limits<double>::quiet_NaN(), "Tried to initialize Poisson distrib. with U < 0"},
      {1.5e6, "Tried to initialize Poisson distrib. with U > 1000000"},
      {std::numeric_limits<double>::infinity(), "Tried to initialize Poisson distrib. with U > 1000000"},
  };
  for (const Case& c : kCases) {
    PoissonRV rv;
    ASSERT_TRUE(rv.Init(3));
    std::string text = CapturedStderr([&] { EXPECT_FALSE(rv.Init(c.u)); });
    EXPECT_EQ(text, WarningText(c.message)) << c.u;
    EXPECT_EQ(Quorv().LastWarning, WarningLevel::kRefusedParameters);
    EXPECT_EQ(rv.Name, "Poisson(3)") << "a refused Init keeps what it had";
    EXPECT_EQ(rv.Mean(), 3);
  }
}

// ---------------------------------------------------------------- Binomial

TEST_F(DiscreteFamilyTest, BinomialExactMatchesScipy) {
  struct Case {
    int32_t n;
    double p;
    int k;
    double pmf;
    double cdf;
  };
  const Case kCases[] = {
      // scipy.stats.binom.pmf(k, n, p), scipy.stats.binom.cdf(k, n, p)
      {10, 0.3, 3, 0.26682793199999977, 0.6496107184000002},
      {10, 0.3, 5, 0.10291934519999989, 0.9526510126000001},
      {100, 0.1, 10, 0.13186534682448803, 0.5831555122664919},
      {100, 0.1, 15, 0.032682438153797407, 0.9601094728889165},
      {1500, 0.01, 15, 0.10295186186348283, 0.5680904378578788},
      {1500, 0.01, 5, 0.0018749633217525956, 0.0026965863716640484},
      {1500, 0.99, 1490, 0.04836521036321947, 0.9311195158695703},
  };
  for (const Case& c : kCases) {
    BinomialRV rv;
    ASSERT_TRUE(rv.Init(c.n, c.p));
    ASSERT_EQ(rv.Approx, BinomialRV::kExact);
    // Products of up to 1500 factors in extended precision: within 1e-13 relative.
    EXPECT_NEAR(static_cast<double>(rv.PDF(c.k)), c.pmf, 1e-13 * c.pmf) << rv.Name << " " << c.k;
    EXPECT_NEAR(rv.CDF(c.k), c.cdf, 1e-13 * c.cdf) << rv.Name << " " << c.k;
  }
}

TEST_F(DiscreteFamilyTest, BinomialOfTenHalves) {
  BinomialRV rv;
  ASSERT_TRUE(rv.Init(10, 0.5));
  EXPECT_EQ(rv.Name, "Binomial(10,0.5)");
  EXPECT_EQ(rv.FamilyCode, 29);
  EXPECT_NEAR(static_cast<double>(rv.PDF(5)), 252.0 / 1024, 1e-17);
  EXPECT_EQ(rv.Min, 0);
  EXPECT_EQ(rv.Max, 10);
  EXPECT_EQ(rv.NValues, 11);
  EXPECT_EQ(rv.IthValue(1), 0);
  EXPECT_TRUE(rv.LegalValue(2.5));  // no integrality test, as documented
  EXPECT_EQ(rv.NearestLegal(9.6), 10);
  EXPECT_EQ(rv.NearestLegal(0.4), 0);
  EXPECT_EQ(rv.NearestLegal(4.5), 4);
}

// The exact form raised P and Q to the real power x, giving Binomial(10,0.3)
// a probability of 0.153 at 2.5.
TEST_F(DiscreteFamilyTest, BinomialHasNoProbabilityBetweenCounts) {
  struct Case {
    int32_t n;
    double p;
  };
  for (const Case& c : {Case{10, 0.3}, Case{100, 0.5}, Case{1000, 0.001}, Case{1000, 0.999}}) {
    BinomialRV rv;
    ASSERT_TRUE(rv.Init(c.n, c.p));
    EXPECT_EQ(rv.PDF(2.5), 0) << rv.Name;
    EXPECT_EQ(rv.PDF(c.n - 0.5), 0) << rv.Name;
  }
}

// The normal and Poisson approximations answered wherever N P or N Q was
// large or P or Q small: CDF errors of 5.8e-3 for Binomial(100,0.3), 9.2e-3
// for Binomial(200,0.15), 7.0e-4 for Binomial(1000,0.005). Every case is
// now exact; Approx still records which approximation the case once took.
TEST_F(DiscreteFamilyTest, BinomialProbabilitiesAreExactUnderEveryCase) {
  struct Case {
    int32_t n;
    double p;
    int k;
    double pmf;
    double cdf;
  };
  // scipy.stats.binom.pmf(k, n, p), scipy.stats.binom.cdf(k, n, p), at k
  // from binom.ppf(q, n, p) for q = 1e-6, 0.02, 0.5, 0.98, 1 - 1e-6.
  const Case kCases[] = {
      {100, 0.3, 10, 1.1704179678540452e-06, 1.5555659316780433e-06},
      {100, 0.3, 21, 0.012368399878737401, 0.028831253120606706},
      {100, 0.3, 30, 0.08678386475342813, 0.5491236007687914},
      {100, 0.3, 40, 0.008490168837486501, 0.9875015928335618},
      {100, 0.3, 53, 8.5791887536198e-07, 0.9999995067700148},
      {200, 0.15, 9, 1.4929269190999487e-06, 2.0055389291455107e-06},
      {200, 0.15, 20, 0.010593132586295838, 0.02547343064833899},
      {200, 0.15, 30, 0.07877741275202277, 0.5485114722990486},
      {200, 0.15, 41, 0.007951961468272225, 0.9859526865880913},
      {200, 0.15, 56, 9.957257459445228e-07, 0.9999992242992932},
      {1000, 0.005, 0, 0.0066539685788319656, 0.006653968578831993},
      {1000, 0.005, 1, 0.03343702803433164, 0.040090996613163454},
      {1000, 0.005, 5, 0.17590761642001468, 0.6159610222264551},
      {1000, 0.005, 10, 0.01799622918235998, 0.9865309906710682},
      {1000, 0.005, 19, 9.661644913938451e-07, 0.9999996901774958},
      {100, 0.5, 27, 1.5125249815960541e-06, 2.346206306321115e-06},
      {100, 0.5, 50, 0.07958923738717875, 0.5397946186935892},
      {100, 0.5, 73, 1.5125249815960541e-06, 0.9999991663186752},
      {1000, 0.3, 233, 4.0007682485753545e-07, 1.3296241234195186e-06},
      {1000, 0.3, 300, 0.027521003821268365, 0.5155935198141064},
      {1000, 0.3, 370, 3.5032026005375405e-07, 0.9999990985753874},
      {2000, 0.99, 1956, 1.1918842803392489e-06, 2.0985019530935972e-06},
      {2000, 0.99, 1980, 0.08928281573265003, 0.5301894837340031},
      {2000, 0.99, 1997, 2.5572349691054666e-06, 0.9999995803550724},
      {1000, 0.999, 991, 9.861811817953817e-07, 1.0936095204800252e-06},
      {1000, 0.999, 999, 0.3680634882592235, 0.6323045752290363},
      // scipy's binom.pmf loses digits for large N (3e-11 relative at 1e6,
      // 2e-8 at 2e9), so these rows are mpmath at 30 digits: pmf as
      // exp(loggamma(n+1) - loggamma(k+1) - loggamma(n-k+1) + k log(p) +
      // (n-k) log1p(-p)), cdf as the sum of the pmf recurrence from k down
      // (or 1 minus the sum from k + 1 up) until the terms fall below 1e-35.
      {1000000, 0.3, 297823, 1.0796215547351435e-08, 1.0037753234168414e-06},
      {1000000, 0.3, 300000, 0.0008705631546366808, 0.5004933190666793},
      {1000000, 0.3, 302180, 1.0752988244706712e-08, 0.9999990082930309},
      {2000000000, 0.5, 999893710, 2.2128669843849755e-10, 1.00006610517609e-06},
      {2000000000, 0.5, 1000000000, 1.7841241159297556e-05, 0.5000089206205797},
      {2000000000, 0.5, 1000106290, 2.2128669843849755e-10, 0.9999990001551815},
      {2000000000, 2e-08, 14, 1.3081338339321282e-06, 1.9756229033762338e-06},
      {2000000000, 2e-08, 40, 0.0629470400530626, 0.541918178362537},
      {2000000000, 2e-08, 73, 8.477762376541459e-07, 0.9999990333086379},
  };
  for (const Case& c : kCases) {
    BinomialRV rv;
    ASSERT_TRUE(rv.Init(c.n, c.p));
    // Logarithms of the term ratios summed from the mode: about 1e-19 per
    // step, over up to 2.4e5 steps for N = 2e9.
    EXPECT_NEAR(static_cast<double>(rv.PDF(c.k)), c.pmf, 1e-12 * c.pmf) << rv.Name << " " << c.k;
    EXPECT_NEAR(rv.CDF(c.k), c.cdf, 1e-12 * c.cdf) << rv.Name << " " << c.k;
  }
}

TEST_F(DiscreteFamilyTest, BinomialApproxRecordsTheCase) {
  struct Case {
    int32_t n;
    double p;
    int16_t approx;
  };
  const Case kCases[] = {
      {100, 0.3, BinomialRV::kNormalApprox},  {1000, 0.005, BinomialRV::kPoissonApprox},
      {1000, 0.999, BinomialRV::kMirroredPoissonApprox}, {10, 0.3, BinomialRV::kExact},
      {1500, 0.01, BinomialRV::kExact},
  };
  for (const Case& c : kCases) {
    BinomialRV rv;
    ASSERT_TRUE(rv.Init(c.n, c.p));
    EXPECT_EQ(rv.Approx, c.approx) << rv.Name;
  }
}

// 10^5 draws from the default seeds against scipy's exact probabilities: the
// normal approximation failed this at p = 2e-50 (2e5 draws).
TEST_F(DiscreteFamilyTest, BinomialSampleFitsTheExactProbabilities) {
  BinomialRV rv;
  ASSERT_TRUE(rv.Init(100, 0.3));
  // Cells: 0..20, then each count 21..40, then 41..100.
  const double edges[] = {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40};
  // binom.cdf(e, 100, 0.3) - binom.cdf(previous e, 100, 0.3) per cell
  const double cells[] = {0.01646285324186938,  0.012368399878737325, 0.019034485527667178, 0.02766502865511876,
                          0.0380394144007883,   0.0495599227621699,   0.06126913528290234,  0.07196692080848849,
                          0.08041201865846415,  0.085561556799154,    0.08678386475343158,  0.08398438524525198,
                          0.07761057029360408,  0.06853920493461252,  0.05788395038595229,  0.046779682352730445,
                          0.03619856372532626,  0.026834456506806048, 0.019066587517993616, 0.012990422265006574,
                          0.008490168837486545, 0.012498407166438241};
  EXPECT_TRUE(testing::SampleFitsCells(rv, edges, cells, 100000));
}

// Under an approximation the CDF never reached 1 at N (Binomial(2000,0.99)
// had CDF(2000) = 1 - 2e-6), so the count N lost the approximation's upper tail.
TEST_F(DiscreteFamilyTest, BinomialCdfIsOneFromNOnUnderEveryApproximation) {
  struct Case {
    int32_t n;
    double p;
    int16_t approx;
  };
  const Case kCases[] = {
      {2000, 0.99, BinomialRV::kNormalApprox},
      {50, 0.5, BinomialRV::kNormalApprox},
      {25, 0.005, BinomialRV::kPoissonApprox},
      {25, 0.995, BinomialRV::kMirroredPoissonApprox},
      {20, 0.3, BinomialRV::kExact},
  };
  for (const Case& c : kCases) {
    BinomialRV rv;
    ASSERT_TRUE(rv.Init(c.n, c.p));
    ASSERT_EQ(rv.Approx, c.approx) << rv.Name;
    EXPECT_EQ(rv.CDF(c.n), 1) << rv.Name;
    EXPECT_EQ(rv.CDF(c.n + 5.5), 1) << rv.Name;
  }
  BinomialRV wide;
  ASSERT_TRUE(wide.Init(2000, 0.99));
  EXPECT_NEAR(static_cast<double>(wide.PDF(2000)), 1.863756602992233e-09, 1e-21);  // scipy.stats.binom.pmf(2000, 2000, 0.99)
}

TEST_F(DiscreteFamilyTest, BinomialEdgeProbabilities) {
  BinomialRV none;
  ASSERT_TRUE(none.Init(10, 0));
  EXPECT_EQ(none.PDF(0), 1);
  EXPECT_EQ(none.InverseCDF(0.9), 0);
  EXPECT_EQ(none.Mean(), 0);
  BinomialRV all;
  ASSERT_TRUE(all.Init(10, 1));
  EXPECT_EQ(all.PDF(10), 1);
  EXPECT_EQ(all.CDF(9), 0);
  EXPECT_EQ(all.InverseCDF(0.1), 10);
  EXPECT_EQ(all.Random(), 10);
}

TEST_F(DiscreteFamilyTest, BinomialCentralRangeHoldsUpperTailProb) {
  struct Case {
    int32_t n;
    double p;
  };
  for (const Case& c : {Case{10, 0.5}, Case{1500, 0.01}, Case{100, 0.5}, Case{2000000000, 0.5}, Case{2000000000, 2e-8}}) {
    BinomialRV rv;
    ASSERT_TRUE(rv.Init(c.n, c.p));
    long double sum = 0;
    for (int32_t i = 1; i <= rv.NValues; ++i) sum += rv.PDF(rv.IthValue(i));
    EXPECT_GE(sum, Quorv().Constants.UpperTailProb) << rv.Name;
    EXPECT_EQ(rv.NValues, rv.Max - rv.Min + 1) << rv.Name;
  }
  // N·Q just above 20 takes the normal approximation, which puts 2e-6 above
  // N + 0.5. While the CDF stayed below 1 at N the range could not reach
  // UpperTailProb before lo = 0: two billion steps. Now it ends near the mode.
  BinomialRV wide;
  ASSERT_TRUE(wide.Init(2000000000, 1 - 1.0000001e-8));
  ASSERT_EQ(wide.Approx, BinomialRV::kNormalApprox);
  EXPECT_EQ(wide.Max, 2000000000);
  EXPECT_GT(wide.Min, 2000000000 - 60);
}

// The moments were the generic sums over the central range, which end the
// run where an approximation leaves probability out of it.
TEST_F(DiscreteFamilyTest, BinomialMomentsAreClosedForms) {
  BinomialRV rv;
  ASSERT_TRUE(rv.Init(100, 0.5));
  EXPECT_EQ(rv.RawMoment(1), 50);
  EXPECT_EQ(rv.RawMoment(2), 25 + 2500);
  EXPECT_EQ(rv.RawMoment(0), 1);
  BinomialRV exact;
  ASSERT_TRUE(exact.Init(10, 0.3));
  EXPECT_NEAR(exact.RawMoment(3), 46.739999999999995, 1e-12);  // scipy.stats.binom.moment(3, 10, 0.3)
  double moment = 1;
  std::string text = CapturedStderr([&] { moment = exact.RawMoment(-1); });
  EXPECT_EQ(moment, 0);
  EXPECT_EQ(text, WarningText("Binomial raw moment of negative power undefined: the count 0 is possible."));
}

// RelSkewness and Kurtosis came from raw moments that mixed closed forms for
// powers 1 and 2 with sums over the approximations for 3 and 4: 0.464 for
// the symmetric Binomial(100,0.5), 0.291 for Binomial(1000,0.3) against 0.0276.
TEST_F(DiscreteFamilyTest, BinomialShapeMeasuresAreTheClosedForms) {
  struct Case {
    int32_t n;
    double p;
    double skewness;
    double excessKurtosis;
    double raw3;
    double raw4;
  };
  // scipy.stats.binom.stats(n, p, moments='mvsk')[2:], then
  // scipy.stats.binom.moment(3, n, p) and binom.moment(4, n, p).
  const Case kCases[] = {
      {100, 0.5, 0.0, -0.02, 128750.0, 6626862.5},
      {1000, 0.3, 0.02760262237369417, -0.0012380952380952371, 27189084.0, 8213633045.4},
      {100, 0.3, 0.08728715609439697, -0.012380952380952371, 28898.4, 925725.54},
      {1000, 0.005, 0.4438524812655981, 0.19500502512562815, 204.55025, 1548.83337125},
      {2000, 0.99, -0.2202386217379923, 0.04750505050505046, 7762509592.596, 15370001751035.064},
      {1000000, 0.3, 0.0008728715609439695, -1.2380952380952371e-06, 2.7000189000084e+16, 8.1001134002331e+21},
      {20, 0.3, 0.19518001458970669, -0.061904761904761865, 293.28, 2295.348},
  };
  for (const Case& c : kCases) {
    BinomialRV rv;
    ASSERT_TRUE(rv.Init(c.n, c.p));
    // Closed forms in doubles: a few units in the last place.
    EXPECT_NEAR(rv.RelSkewness(), c.skewness, 1e-14) << rv.Name;
    EXPECT_NEAR(rv.Kurtosis(), 3 + c.excessKurtosis, 1e-14) << rv.Name;  // the library's is not the excess
    EXPECT_NEAR(rv.RawMoment(3), c.raw3, 1e-14 * c.raw3) << rv.Name;
    EXPECT_NEAR(rv.RawMoment(4), c.raw4, 1e-14 * c.raw4) << rv.Name;
  }
}

TEST_F(DiscreteFamilyTest, BinomialRefusesCountsAndProbabilitiesOutOfRange) {
  struct Case {
    int32_t n;
    double p;
    const char* message;
  };
  const Case kCases[] = {
      {0, 0.5, "Tried to initialize Binomial distrib. with N < 1"},
      {-3, 0.5, "Tried to initialize Binomial distrib. with N < 1"},
      {10, -0.1, "Tried to initialize Binomial distrib. with P outside [0, 1]"},
      {10, 1.1, "Tried to initialize Binomial distrib. with P outside [0, 1]"},
      {10, std::numeric_limits<double>::quiet_NaN(), "Tried to initialize Binomial distrib. with P outside [0, 1]"},
  };
  for (const Case& c : kCases) {
    BinomialRV rv;
    std::string text = CapturedStderr([&] { EXPECT_FALSE(rv.Init(c.n, c.p)); });
    EXPECT_EQ(text, WarningText(c.message)) << c.n << " " << c.p;
    EXPECT_FALSE(rv.Initialized);
  }
}

TEST_F(DiscreteFamilyTest, BinomialExchangesItsParameters) {
  BinomialRV rv;
  ASSERT_TRUE(rv.Init(10, 0.5));
  ParameterList list;
  rv.ReportParameters(list);
  list.ValueCursor = 0;
  list.FlagCursor = 0;
  list.Values[0] = 20.4;  // rounded to 20
  list.Values[1] = 0.25;
  rv.SetParameters(list);
  EXPECT_EQ(rv.Name, "Binomial(20,0.25)");
  list.ValueCursor = 0;
  list.FlagCursor = 0;
  list.Values[0] = 1e12;  // beyond 32 bits: refused before any conversion
  std::string text = CapturedStderr([&] { rv.SetParameters(list); });
  EXPECT_EQ(text, WarningText("Tried to initialize Binomial distrib. with N < 1 or N beyond 32 bits"));
  EXPECT_EQ(rv.Name, "Binomial(20,0.25)");
}


// A refused set keeps the object as it was; a set begins by clearing LastWarning.
TEST_F(DiscreteFamilyTest, ConstantAndBinomialKeepTheParameterProtocol) {
  const testing::ParameterProtocolCase kCases[] = {
      {"Constant(3)", {1e39}},
      {"Binomial(10,0.5)", {10, 2}},
      {"Binomial(10,0.5)", {4e9, 0.5}},  // N beyond 32 bits
  };
  for (const auto& c : kCases) testing::ExpectParameterProtocol(c);
}

}  // namespace
}  // namespace quorv
