#include "families/derived/convolution_family.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "framework/normal_rv.h"
#include "framework/quorv_state.h"
#include "framework/uniform_rv.h"
#include "language/builder.h"
#include "support/library_test.h"
#include "support/parameter_protocol.h"
#include "support/test_families.h"
#include "platform/exit_codes.h"

namespace quorv {
namespace {

using testing::CapturedStderr;
using testing::DiscreteTableRV;
using testing::ExitCodeOf;

/// A built object, which the test requires to be initialised.
std::unique_ptr<GenericRV> Built(const std::string& spec) {
  std::unique_ptr<GenericRV> rv = DistributionFromText(spec);
  EXPECT_TRUE(rv && rv->Initialized) << spec;
  return rv;
}

std::unique_ptr<GenericRV> Table(std::vector<double> values, std::vector<double> probabilities) {
  auto rv = std::make_unique<DiscreteTableRV>();
  rv->Init(std::move(values), std::move(probabilities));
  return rv;
}

/// A convolution of two given bases, initialised.
std::unique_ptr<ConvolutionRV> Convolved(std::unique_ptr<GenericRV> first, std::unique_ptr<GenericRV> second) {
  auto rv = std::make_unique<ConvolutionRV>();
  rv->AttachBases(std::move(first), std::move(second));
  rv->Init();
  return rv;
}

class ConvolutionFamilyTest : public testing::LibraryTest {};

// ---------------------------------------------------------------- construction

TEST_F(ConvolutionFamilyTest, ChainsShowTheirBasesAtOneLevel) {
  struct Case {
    const char* spec;
    const char* name;
  };
  const Case cases[] = {
      {"Convolution(Exponential(1),Exponential(1),Exponential(1))",
       "Convolution(Exponential(1),Exponential(1),Exponential(1))"},
      {"ConvolutionIID(3,Exponential(1))", "Convolution(Exponential(1),Exponential(1),Exponential(1))"},
      {"Convolution(Normal(0,1),Convolution(Uniform(0,1),Exponential(2)))",
       "Convolution(Normal(0,1),Uniform(0,1),Exponential(2))"},
      {"Convolution(Convolution(Normal(0,1),Normal(0,1)),Uniform(0,1))",
       "Convolution(Normal(0,1),Normal(0,1),Uniform(0,1))"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<GenericRV> rv = Built(c.spec);
    EXPECT_EQ(rv->Name, c.name) << c.spec;
    EXPECT_EQ(rv->FamilyCode, 47) << c.spec;
  }
  // The chain is First + (the convolution of the rest).
  std::unique_ptr<GenericRV> chain = Built("ConvolutionIID(3,Exponential(1))");
  auto& outer = dynamic_cast<ConvolutionRV&>(*chain);
  EXPECT_EQ(outer.Second->Name, "Convolution(Exponential(1),Exponential(1))");
}

TEST_F(ConvolutionFamilyTest, RefusedArgumentListsNameTheRule) {
  struct Case {
    const char* spec;
    const char* message;
  };
  const Case cases[] = {
      {"ConvolutionIID(3.0,Exponential(1))", "Illegal argument list for ConvolutionIID"},
      {"ConvolutionIID(21,Exponential(1))", "Illegal argument list for ConvolutionIID"},
      {"ConvolutionIID(1,Exponential(1))", "Error initializing Convolution basis distribution."},
      {"ConvolutionIID(0,Exponential(1))", "Error initializing Convolution basis distribution."},
      {"Convolution(Normal(0,1))", "Error initializing Convolution basis distribution."},
      {"Convolution(Normal(0,1),Nothing(2))", "Error initializing Convolution basis distribution."},
  };
  for (const Case& c : cases) {
    std::unique_ptr<GenericRV> rv;
    std::string text = CapturedStderr([&] { rv = DistributionFromText(c.spec); });
    EXPECT_EQ(rv, nullptr) << c.spec;
    EXPECT_NE(text.find(c.message), std::string::npos) << c.spec << ": " << text;
  }
}

TEST_F(ConvolutionFamilyTest, UninitialisedBasisEndsTheRun) {
  auto refused = std::make_unique<NormalRV>();
  CapturedStderr([&] { refused->Init(0, -1); });
  auto rv = std::make_unique<ConvolutionRV>();
  rv->AttachBases(std::move(refused), Built("Normal(0,1)"));
  std::string text;
  EXPECT_EQ(ExitCodeOf([&] { rv->Init(); }, &text), 1);
  EXPECT_NE(text.find("Tried to initialize convolution distrib. before its basis distribs."), std::string::npos);
}

// ---------------------------------------------------------------- continuous bases

// Closed forms: N(0,1) + N(0,1) is N(0, 2) (scipy norm.cdf(x / sqrt(2)));
// Exponential(1) + Exponential(2) has CDF 1 - 2e^-x + e^-2x and density
// 2(e^-x - e^-2x); three Exponential(1) are Gamma(3) (scipy gamma.cdf and
// gamma.pdf(x, 3)). The bases' cuts at 1e-8 and Romberg's 1e-7 bound the error.
// Each point lives in its own integrand, so a nested convolution is re-entrant.
TEST_F(ConvolutionFamilyTest, MatchesClosedForms) {
  struct Case {
    const char* spec;
    double x;
    double cdf;
    double pdf;
  };
  auto expSumCdf = [](double x) { return 1 - 2 * std::exp(-x) + std::exp(-2 * x); };
  auto expSumPdf = [](double x) { return 2 * (std::exp(-x) - std::exp(-2 * x)); };
  const double normalPdf0 = 1 / (2 * std::sqrt(std::numbers::pi));
  const Case cases[] = {
      {"Convolution(Normal(0,1),Normal(0,1))", -2, 0.07864960352514258, std::nan("")},
      {"Convolution(Normal(0,1),Normal(0,1))", 0, 0.5, normalPdf0},
      {"Convolution(Normal(0,1),Normal(0,1))", 0.5, 0.6381631950841185, std::nan("")},
      {"Convolution(Normal(0,1),Normal(0,1))", 3, 0.9830525732376554, std::nan("")},
      {"Convolution(Exponential(1),Exponential(2))", 0.5, expSumCdf(0.5), expSumPdf(0.5)},
      {"Convolution(Exponential(1),Exponential(2))", 3, expSumCdf(3), expSumPdf(3)},
      {"ConvolutionIID(3,Exponential(1))", 0.5, 0.014387677966970684, 0.07581633246407919},
      {"ConvolutionIID(3,Exponential(1))", 2, 0.32332358381693654, 0.2706705664732254},
      {"ConvolutionIID(3,Exponential(1))", 6, 0.938031195583341, 0.04461753917999445},
  };
  for (const Case& c : cases) {
    std::unique_ptr<GenericRV> rv = Built(c.spec);
    EXPECT_NEAR(rv->CDF(c.x), c.cdf, 2e-7) << c.spec << " CDF(" << c.x << ")";
    if (!std::isnan(c.pdf)) {
      EXPECT_NEAR(static_cast<double>(rv->PDF(c.x)), c.pdf, 2e-7) << c.spec << " PDF(" << c.x << ")";
    }
  }
  // A convolution as the first basis (scipy norm.cdf and norm.pdf of N(0, 3)
  // at 1): the error of its density (up to about 1e-6) is integrated again.
  std::unique_ptr<GenericRV> nested = Built("Convolution(Convolution(Normal(0,1),Normal(0,1)),Normal(0,1))");
  EXPECT_NEAR(nested->CDF(1), 0.7181485691746134, 1e-6);
  EXPECT_NEAR(static_cast<double>(nested->PDF(1)), 0.19496965572274116, 1e-6);
  // Nested to the left the first basis is read from its table, so each level
  // costs one integral: four normals (scipy norm.cdf(1, scale=2)).
  auto& left = dynamic_cast<ConvolutionRV&>(*nested);
  EXPECT_FALSE(left.FirstTable.Empty());
  EXPECT_TRUE(left.SecondTable.Empty());
  std::unique_ptr<GenericRV> four =
      Built("Convolution(Convolution(Convolution(Normal(0,1),Normal(0,1)),Normal(0,1)),Normal(0,1))");
  EXPECT_NEAR(four->CDF(1), 0.6914624612740131, 1e-6);
}

// Normal(0,1) + Exponential(1) is the ex-Gaussian (scipy exponnorm(K=1)). A
// dense scan finds any point where the integration stops early at a wrong
// value: a single Romberg over the whole overlap does at x = 0.75 (the CDF
// 8.6e-5 off, the density 2.7e-7).
TEST_F(ConvolutionFamilyTest, ExGaussianCdfHoldsOnADenseScan) {
  std::unique_ptr<GenericRV> rv = Built("Convolution(Normal(0,1),Exponential(1))");
  const double references[][2] = {{-1, 0.05669623623055346}, {0, 0.2384217081348768}, {0.75, 0.4608448198233913},
                                  {1, 0.5380794162122262},   {3, 0.9184325478941309}, {6, 0.9959132287464277}};
  for (const auto& r : references) EXPECT_NEAR(rv->CDF(r[0]), r[1], 1e-7) << "CDF(" << r[0] << ")";
  auto phi = [](double z) { return 0.5 * std::erfc(-z / std::numbers::sqrt2); };
  double worst = 0;
  for (double x = -3; x <= 10; x += 0.01) {
    double exact = phi(x) - std::exp(0.5 - x) * phi(x - 1);
    worst = std::max(worst, std::fabs(rv->CDF(x) - exact));
  }
  EXPECT_LT(worst, 1e-7);
  const double densities[][2] = {{-1, 0.10195901770090361}, {0.75, 0.3125278277997404}, {3, 0.080217554074239}};
  for (const auto& d : densities) EXPECT_NEAR(static_cast<double>(rv->PDF(d[0])), d[1], 1e-7) << "PDF(" << d[0] << ")";
}

// The CDF is served from a table built at Init: within 1e-9 of the integral
// on the finer panels, whose error against the closed form is the 1e-8 of
// probability the normal basis leaves below its Min. The coarse integral the
// CDF used to be strays by 3.5e-8 at 5 and 7e-8 at 13.7, where its Romberg
// sums agree early, so the bound is 2e-8 (the missing tail and a margin).
// References: scipy.stats.exponnorm(1.0).cdf(x).
TEST_F(ConvolutionFamilyTest, TabulatedCdfHoldsTheClosedFormOnADenseScan) {
  std::unique_ptr<GenericRV> rv = Built("Convolution(Normal(0,1),Exponential(1))");
  auto& sum = dynamic_cast<ConvolutionRV&>(*rv);
  EXPECT_FALSE(sum.CdfTable.Empty());
  const double references[][2] = {{-2, 0.0063050073302800685}, {2, 0.7895204801215068},
                                  {5, 0.9888910686459017},      {13.6768, 0.9999981059629469}};
  for (const auto& r : references) EXPECT_NEAR(rv->CDF(r[0]), r[1], 2e-8) << "CDF(" << r[0] << ")";
  auto phi = [](double z) { return 0.5 * std::erfc(-z / std::numbers::sqrt2); };
  double worst = 0;
  double worstAt = 0;
  for (double x = -4; x <= 20; x += 0.001) {
    double exact = phi(x) - std::exp(0.5 - x) * phi(x - 1);
    double error = std::fabs(rv->CDF(x) - exact);
    worstAt = error > worst ? x : worstAt;
    worst = std::max(worst, error);
  }
  EXPECT_LT(worst, 2e-8) << "at " << worstAt;
}

// Without the clamp of Second's argument into its support the end of the
// overlap reads Exponential.PDF(1e-8 - 5e-18) = 0 and Romberg settles late on
// a wrong value: PDF(0.5) off by 2.3e-5, CDF(3) by 4.6e-5.
TEST_F(ConvolutionFamilyTest, SecondArgumentIsClampedIntoItsSupport) {
  std::unique_ptr<GenericRV> rv = Built("Convolution(Exponential(1),Exponential(2))");
  // Each basis leaves out 1e-8 of probability below its Min: about 2e-8 of the density.
  EXPECT_NEAR(static_cast<double>(rv->PDF(0.5)), 2 * (std::exp(-0.5) - std::exp(-1.0)), 4e-8);
  EXPECT_NEAR(rv->CDF(3), 1 - 2 * std::exp(-3.0) + std::exp(-6.0), 1e-8);
}

TEST_F(ConvolutionFamilyTest, OutsideTheSupportDensityIsZeroAndCdfAtItsEnds) {
  std::unique_ptr<GenericRV> rv = Built("Convolution(Uniform(0,1),Uniform(2,3))");
  EXPECT_EQ(rv->Min, 2);
  EXPECT_EQ(rv->Max, 4);
  for (double x : {-1.0, 1.999, 4.001, 10.0}) EXPECT_EQ(rv->PDF(x), 0) << x;
  EXPECT_EQ(rv->CDF(1.5), 0);
  EXPECT_EQ(rv->CDF(4.5), 1);
  EXPECT_NEAR(rv->CDF(3), 0.5, 1e-12);
}

// Three uniforms: the Irwin-Hall CDF, x^3/6 below 1, 1/2 at 3/2, 1 - (3 - x)^3/6 above 2.
TEST_F(ConvolutionFamilyTest, ChainOfUniformsMatchesIrwinHall) {
  std::unique_ptr<GenericRV> rv = Built("ConvolutionIID(3,Uniform(0,1))");
  EXPECT_NEAR(rv->CDF(0.5), 0.5 * 0.5 * 0.5 / 6, 1e-8);
  EXPECT_NEAR(rv->CDF(1.5), 0.5, 1e-8);
  EXPECT_NEAR(rv->CDF(2.2), 1 - 0.8 * 0.8 * 0.8 / 6, 1e-8);
  EXPECT_NEAR(static_cast<double>(rv->PDF(1.5)), 0.75, 1e-6);  // the peak of the density, 3/4
  EXPECT_DOUBLE_EQ(rv->Mean(), 1.5);
  EXPECT_DOUBLE_EQ(rv->Variance(), 0.25);
}

// A basis with kinks: Romberg across the kinks of the inner triangle stops at
// its tolerance, which leaves the chain within the bounds its docs state,
// 4e-7 (CDF) and 1.5e-5 (density), on a scan of 2999 points over [0, 3]
// against Irwin-Hall's closed forms (3.6e-7 and 1.35e-5 measured).
TEST_F(ConvolutionFamilyTest, ChainOfUniformsStaysWithinItsStatedBoundsOnADenseScan) {
  std::unique_ptr<GenericRV> rv = Built("ConvolutionIID(3,Uniform(0,1))");
  auto cube = [](double y) { return y > 0 ? y * y * y : 0.0; };
  auto square = [](double y) { return y > 0 ? y * y : 0.0; };
  for (int i = 0; i < 2999; ++i) {
    double x = 0.0005 + 0.001 * i;
    double cdf = (cube(x) - 3 * cube(x - 1) + 3 * cube(x - 2)) / 6;
    double pdf = (square(x) - 3 * square(x - 1) + 3 * square(x - 2)) / 2;
    EXPECT_NEAR(rv->CDF(x), cdf, 4e-7) << x;
    EXPECT_NEAR(static_cast<double>(rv->PDF(x)), pdf, 1.5e-5) << x;
  }
}

// The outer level of a chain reads its inner convolution from a table, which
// holds the inner CDF and density to about 1e-9 apart from the bases' own cuts
// at 1e-8: against the closed forms of Uniform + Uniform (the triangle),
// Normal + Normal (variance 2) and Exponential(2) + Normal(0,1) (the
// ex-Gaussian, Phi(y) - e^(2 - 2y) Phi(y - 2)).
// A chain table of a basis whose density the integrals cannot resolve quickly
// would take hours (every Romberg integral at its deepest level): it is
// refused once it has taken its budget of evaluations, while smooth bases and
// a basis with a kink well inside its support build.
TEST_F(ConvolutionFamilyTest, ChainTablesStayWithinTheirBudget) {
  for (const char* spec : {"ConvolutionIID(3,ExpSumT(5,2,3))", "ConvolutionIID(3,Normal(0,1))"}) Built(spec);
  std::unique_ptr<GenericRV> rough;
  std::string errors = CapturedStderr([&] { rough = DistributionFromText("ConvolutionIID(3,Cauchy(0,1))"); });
  ASSERT_NE(rough, nullptr);
  EXPECT_FALSE(rough->Initialized);
  EXPECT_NE(errors.find("cannot be tabulated within 10000000 integrand evaluations"), std::string::npos) << errors;
}

TEST_F(ConvolutionFamilyTest, ChainTableHoldsTheInnerConvolution) {
  auto phi = [](double z) { return 0.5 * std::erfc(-z / std::numbers::sqrt2); };
  auto density = [](double z) { return std::exp(-z * z / 2) / std::sqrt(2 * std::numbers::pi); };
  struct Case {
    const char* spec;
    std::function<double(double)> cdf;
    std::function<double(double)> pdf;
  };
  const Case cases[] = {
      {"ConvolutionIID(3,Uniform(0,1))", [](double y) { return y < 1 ? y * y / 2 : 1 - (2 - y) * (2 - y) / 2; },
       [](double y) { return y < 1 ? y : 2 - y; }},
      {"ConvolutionIID(3,Normal(0,1))", [&](double y) { return phi(y / std::numbers::sqrt2); },
       [&](double y) { return density(y / std::numbers::sqrt2) / std::numbers::sqrt2; }},
      {"Convolution(Exponential(1),Exponential(2),Normal(0,1))",
       [&](double y) { return phi(y) - std::exp(2 - 2 * y) * phi(y - 2); },
       [&](double y) { return 2 * std::exp(2 - 2 * y) * phi(y - 2); }},
  };
  for (const Case& c : cases) {
    std::unique_ptr<GenericRV> built = Built(c.spec);
    auto& outer = dynamic_cast<ConvolutionRV&>(*built);
    ASSERT_FALSE(outer.SecondTable.Empty()) << c.spec;
    GenericRV& inner = *outer.Second;
    double worstCdf = 0;
    double worstPdf = 0;
    for (int k = 0; k <= 997; ++k) {
      double y = inner.Min + (inner.Max - inner.Min) * k / 997.0;
      worstCdf = std::max(worstCdf, std::fabs(outer.SecondTable.CDF(y) - c.cdf(y)));
      worstPdf = std::max(worstPdf, std::fabs(static_cast<double>(outer.SecondTable.PDF(y)) - c.pdf(y)));
    }
    EXPECT_LT(worstCdf, 3e-8) << c.spec;
    EXPECT_LT(worstPdf, 1e-6) << c.spec;
  }
  // A pair of closed-form bases reads them directly.
  std::unique_ptr<GenericRV> pair = Built("Convolution(Normal(0,1),Normal(0,1))");
  EXPECT_TRUE(dynamic_cast<ConvolutionRV&>(*pair).SecondTable.Empty());
}

TEST_F(ConvolutionFamilyTest, RandomIsTheSumOfTheBasesDrawsFirstFirst) {
  std::unique_ptr<GenericRV> rv = Built("Convolution(Normal(0,1),Exponential(2))");
  std::vector<double> draws;
  for (int i = 0; i < 5; ++i) draws.push_back(rv->Random());
  ResetQuorvForTests();
  std::unique_ptr<GenericRV> normal = Built("Normal(0,1)");
  std::unique_ptr<GenericRV> exponential = Built("Exponential(2)");
  for (double d : draws) {
    double first = normal->Random();
    EXPECT_EQ(d, first + exponential->Random());
  }
}

// ---------------------------------------------------------------- discrete bases

// Values 0, 0.1 and 0.2, 0.3: the sums 0 + 0.3 and 0.1 + 0.2 differ by a
// rounding (0.30000000000000004) and are one value. A density summed over the
// first basis's values would look for Second.PDF(0.3 - 0.1) = PDF(0.19999999999999998)
// and find nothing there.
TEST_F(ConvolutionFamilyTest, DiscreteSumsMergeValuesThatDifferByARounding) {
  std::unique_ptr<ConvolutionRV> rv = Convolved(Table({0, 0.1}, {0.4, 0.6}), Table({0.2, 0.3}, {0.25, 0.75}));
  ASSERT_TRUE(rv->Initialized);
  EXPECT_EQ(rv->Continuous, kDiscrete);
  ASSERT_EQ(rv->NValues, 3);
  EXPECT_EQ(rv->IthValue(1), 0.2);
  EXPECT_EQ(rv->IthValue(2), 0.3);
  EXPECT_EQ(rv->IthValue(3), 0.1 + 0.3);
  EXPECT_NEAR(static_cast<double>(rv->PDF(0.2)), 0.4 * 0.25, 1e-15);
  EXPECT_NEAR(static_cast<double>(rv->PDF(0.3)), 0.4 * 0.75 + 0.6 * 0.25, 1e-15);
  EXPECT_NEAR(static_cast<double>(rv->PDF(0.4)), 0.6 * 0.75, 1e-15);
  EXPECT_EQ(rv->PDF(0.25), 0);
  EXPECT_TRUE(rv->LegalValue(0.3));
  EXPECT_FALSE(rv->LegalValue(0.1 + 0.2));
  EXPECT_EQ(rv->NearestLegal(0.25), 0.2);  // ties go to the lower value
  EXPECT_EQ(rv->NearestLegal(0.36), 0.1 + 0.3);
  EXPECT_EQ(rv->Min, 0.2);
  EXPECT_EQ(rv->Max, 0.1 + 0.3);
  EXPECT_NEAR(rv->Mean(), 0.06 + 0.275, 1e-15);
  for (int i = 0; i < 200; ++i) EXPECT_TRUE(rv->LegalValue(rv->Random()));
}

// Two copies of the values 1, 2, 4, 7 with probabilities 0.1 .. 0.4: the table
// CDF and quantile give exactly what the walks over the values give.
TEST_F(ConvolutionFamilyTest, DiscreteTableAnswersAsTheWalksOverTheValues) {
  std::unique_ptr<ConvolutionRV> rv = Convolved(testing::MakeDiscreteTableRV(), testing::MakeDiscreteTableRV());
  ASSERT_TRUE(rv->Initialized);
  EXPECT_EQ(rv->NValues, 9);  // 2, 3, 4, 5, 6, 8 (1 + 7 and 4 + 4), 9, 11, 14
  EXPECT_NEAR(static_cast<double>(rv->PDF(8)), 2 * 0.1 * 0.4 + 0.3 * 0.3, 1e-15);
  for (int k = 0; k <= 1000; ++k) {
    double p = k / 1000.0;
    EXPECT_EQ(rv->InverseCDF(p), rv->GenericRV::InverseCDF(p)) << p;
  }
  for (double x = 0; x <= 16; x += 0.25) EXPECT_EQ(rv->CDF(x), rv->GenericRV::CDF(x)) << x;
}

// scipy: sum over j of binom.pmf(j, 5, 0.3) * poisson.pmf(4 - j, 2), and the
// same with poisson.cdf for the CDF.
TEST_F(ConvolutionFamilyTest, BinomialPlusPoisson) {
  std::unique_ptr<GenericRV> rv = Built("Convolution(Binomial(5,0.3),Poisson(2))");
  EXPECT_EQ(rv->Continuous, kDiscrete);
  EXPECT_NEAR(static_cast<double>(rv->PDF(4)), 0.20335434547372333, 1e-14);
  EXPECT_NEAR(rv->CDF(4), 0.7343549605456751, 1e-14);
  EXPECT_DOUBLE_EQ(rv->Mean(), 3.5);
  std::unique_ptr<GenericRV> constant = Built("ConvolutionIID(3,Constant(2))");
  EXPECT_EQ(constant->NValues, 1);
  EXPECT_EQ(constant->InverseCDF(0.5), 6);
  EXPECT_EQ(constant->Random(), 6);
}

TEST_F(ConvolutionFamilyTest, DiscreteBasesWithoutValuesOrTooManyPairsAreRefused) {
  std::vector<double> values(1001);
  std::vector<double> probabilities(1001, 1.0 / 1001);
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<double>(i);
  auto rv = std::make_unique<ConvolutionRV>();
  rv->AttachBases(Table(values, probabilities), Table(values, probabilities));
  std::string text = CapturedStderr([&] { EXPECT_FALSE(rv->Init()); });
  EXPECT_FALSE(rv->Initialized);
  EXPECT_EQ(Quorv().LastWarning, WarningLevel::kRefusedParameters);
  EXPECT_NE(text.find("Trying to initialize Convolution distrib. with more than 1000000 pairs of values."),
            std::string::npos);
  values.resize(999);
  probabilities.assign(999, 1.0 / 999);
  EXPECT_TRUE(Convolved(Table(values, probabilities), Table(values, probabilities))->Initialized);
}

// A continuous and a discrete basis: Init, Mean and Random work; the density
// and the CDF stop the run with the mixed-convolutions message and exit code
// 1: it computed nothing.
TEST_F(ConvolutionFamilyTest, ContinuousWithDiscreteStopsAtItsDensity) {
  std::unique_ptr<ConvolutionRV> rv = Convolved(Built("Normal(0,1)"), testing::MakeDiscreteTableRV());
  ASSERT_TRUE(rv->Initialized);
  EXPECT_EQ(rv->Continuous, kContinuous);
  EXPECT_DOUBLE_EQ(rv->Mean(), 4.5);
  rv->Random();
  for (auto call : {+[](GenericRV& r) { r.PDF(3); }, +[](GenericRV& r) { r.CDF(3); }}) {
    std::string text;
    EXPECT_EQ(ExitCodeOf([&] { call(*rv); }, &text), kExitNumerical);
    EXPECT_NE(text.find("Quorv cannot yet compute PDFs for mixed convolutions."), std::string::npos);
  }
}


// A basis that refuses its set keeps its parameters, and the sum its own. The
// refusal shows in LastWarning only from the second basis: each basis's set
// starts by clearing it.
TEST_F(ConvolutionFamilyTest, ABasisThatRefusesItsSetLeavesTheSumAsItWas) {
  const testing::ParameterProtocolCase kCases[] = {
      {"Convolution(Normal(0,1),Uniform(0,1))", {0, 1, 1, 0}},
  };
  for (const auto& c : kCases) testing::ExpectParameterProtocol(c);
}

}  // namespace
}  // namespace quorv
