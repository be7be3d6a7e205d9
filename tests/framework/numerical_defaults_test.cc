// The numerical defaults through each route: a family with only a CDF, only
// a density, only an inverse, or only a table of values.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "framework/generic_rv.h"
#include "framework/quorv_state.h"
#include "framework/uniform_rv.h"
#include "support/library_test.h"
#include "support/test_families.h"
#include "platform/exit_codes.h"

namespace quorv {
namespace {

using testing::CapturedStderr;
using testing::CdfOnlyRV;
using testing::DiscreteTableRV;
using testing::ExitCodeOf;
using testing::PdfOnlyRV;

std::string WarningText(const std::string& message) {
  return "   Warning from UQuorv1:\n     " + message + "\n";
}

/// The density-only family on [0, 1], counting its evaluations.
class CountingPdfRV : public PdfOnlyRV {
 public:
  CountingPdfRV() { Init(0, 1); }
  long double PDF(double x) override {
    ++calls;
    return PdfOnlyRV::PDF(x);
  }
  int calls = 0;
};

/// The closed-form CDF of PdfOnlyRV on [0, 1].
double PdfOnlyCdf(double u) { return u * u * (6 - 8 * u + 3 * u * u); }

/// Native PDF only, symmetric about 0: 3(1 - x²)/4 on [-1, 1].
class ParabolicRV : public GenericRV {
 public:
  ParabolicRV() {
    SetNative(FunctionCode::PDF);
    Min = -1;
    Max = 1;
  }
  long double PDF(double x) override {
    return std::fabs(x) > 1 ? 0 : 0.75L * (1 - static_cast<long double>(x) * x);
  }
};

/// Native inverse only: Q(p) = p² on [0, 1], so F(x) = √x.
class InverseOnlyRV : public GenericRV {
 public:
  InverseOnlyRV() {
    SetNative(FunctionCode::InverseCDF);
    Min = 0;
    Max = 1;
  }
  double InverseCDF(double p) override { return p * p; }
};

/// A bare object of a chosen kind: no native operation at all.
class BareRV : public GenericRV {
 public:
  explicit BareRV(uint8_t kind) {
    Continuous = kind;
    Max = 1;
  }
};

/// Discrete without a native PDF: its values are 0 and 1 with a native CDF.
class DiscreteCdfRV : public GenericRV {
 public:
  DiscreteCdfRV() {
    Continuous = kDiscrete;
    SetNative(FunctionCode::CDF);
    NValues = 2;
    Max = 1;
  }
  bool LegalValue(double x) override { return x == 0 || x == 1; }
  double IthValue(int32_t i) override { return i <= 1 ? 0 : 1; }
  double CDF(double x) override { return x < 0 ? 0 : (x < 1 ? 0.3 : 1); }
};

/// A uniform draw taken from the start-up seeds, which every default's draw repeats.
double FirstUniformDraw() {
  ResetQuorvForTests();
  double u = StdUniform().Random();
  ResetQuorvForTests();
  return u;
}

using NumericalDefaultsTest = testing::LibraryTest;

TEST_F(NumericalDefaultsTest, CdfOnlyFamilyGetsDensityByForwardDifference) {
  auto rv = testing::MakeCdfOnlyRV();
  // ((x + h)² - x²)/h = 2x + h exactly; the CDF's rounding adds about 1e-16/h.
  for (double x : {0.0, 0.1, 0.5, 0.9}) EXPECT_NEAR(static_cast<double>(rv->PDF(x)), 2 * x + 1e-8, 1e-7) << x;
  // At Max a forward step would leave the support; the backward one gives 2 - h.
  EXPECT_NEAR(static_cast<double>(rv->PDF(1)), 2 - 1e-8, 1e-7);
  EXPECT_EQ(rv->PDF(-0.1), 0);
  EXPECT_EQ(rv->PDF(1.1), 0);
}

TEST_F(NumericalDefaultsTest, InverseByBisectionLandsWithinItsToleranceOfTheRoot) {
  CdfOnlyRV cdfOnly;
  ASSERT_TRUE(cdfOnly.Init(2, 5));
  // Root of ((x - 2)/3)² = p; the bracket stops below (5 - 2)·1e-7.
  for (double p : {0.0, 1e-9, 0.01, 0.25, 0.5, 0.999, 1.0}) {
    EXPECT_NEAR(cdfOnly.InverseCDF(p), 2 + 3 * std::sqrt(p), 3e-7) << p;
  }
  // Through the density: each probe of the CDF is itself an integral, so the
  // probability at the point found is off by the bracket (1e-7 times a density
  // below 1.8) plus the integral's 1e-7.
  auto pdfOnly = testing::MakePdfOnlyRV();
  for (double p : {0.02, 0.3, 0.5, 0.875}) EXPECT_NEAR(PdfOnlyCdf(pdfOnly->InverseCDF(p)), p, 5e-7) << p;
}

TEST_F(NumericalDefaultsTest, BisectionEndsWhenTheBracketReachesTheSpacingOfDoubles) {
  // 1e-7 of a 1e-3 wide bracket at 1e10 is finer than the doubles there.
  CdfOnlyRV rv;
  ASSERT_TRUE(rv.Init(1e10, 1e10 + 1e-3));
  EXPECT_NEAR(rv.InverseCDF(0.25), 1e10 + 0.5e-3, 4e-6);
}

TEST_F(NumericalDefaultsTest, RandomInvertsOneUniformDraw) {
  double u = FirstUniformDraw();
  EXPECT_NEAR(testing::MakeCdfOnlyRV()->Random(), std::sqrt(u), 1e-7);
  ResetQuorvForTests();
  EXPECT_NEAR(PdfOnlyCdf(testing::MakePdfOnlyRV()->Random()), u, 5e-7);
  ResetQuorvForTests();
  // The table's cumulative probabilities are 0.1, 0.3, 0.6, 1.
  double expected = u <= 0.1 ? 1 : (u <= 0.3 ? 2 : (u <= 0.6 ? 4 : 7));
  EXPECT_EQ(testing::MakeDiscreteTableRV()->Random(), expected);
}

TEST_F(NumericalDefaultsTest, PdfOnlyFamilyGetsCdfByIntegration) {
  auto rv = testing::MakePdfOnlyRV();
  // Romberg to 1e-7 absolute and relative.
  for (double x : {0.01, 0.25, 0.4, 0.75, 0.99}) EXPECT_NEAR(rv->CDF(x), PdfOnlyCdf(x), 1e-7) << x;
}

// A density whose integral overshoots 1 by 1e-6 (as Romberg's error may near
// the top of a support): its CDF is still a probability.
TEST_F(NumericalDefaultsTest, IntegratedCdfStaysWithinTheUnitInterval) {
  class OvershootingPdfRV : public PdfOnlyRV {
   public:
    OvershootingPdfRV() { Init(0, 1); }
    long double PDF(double x) override { return PdfOnlyRV::PDF(x) * (1 + 1e-6L); }
  };
  OvershootingPdfRV rv;
  EXPECT_EQ(rv.CDF(1 - 1e-9), 1);
  EXPECT_LE(rv.CDF(0.9999), 1);
  EXPECT_GT(rv.CDF(0.5), 0);
}

TEST_F(NumericalDefaultsTest, CdfAtTheEndsOfTheSupportEvaluatesNothing) {
  CountingPdfRV rv;
  EXPECT_EQ(rv.CDF(1), 1);
  EXPECT_EQ(rv.CDF(7), 1);
  EXPECT_EQ(rv.CDF(0), 0);
  EXPECT_EQ(rv.CDF(-7), 0);
  EXPECT_EQ(rv.calls, 0);
}

TEST_F(NumericalDefaultsTest, InverseOnlyFamilyGetsCdfByBisectionOfItsInverse) {
  InverseOnlyRV rv;
  // The probability bracket [1e-8, 1 - 1e-8] stops below 1e-7 wide.
  for (double x : {0.01, 0.25, 0.64}) EXPECT_NEAR(rv.CDF(x), std::sqrt(x), 1e-7) << x;
}

TEST_F(NumericalDefaultsTest, DiscreteTableWalksItsValues) {
  auto rv = testing::MakeDiscreteTableRV();
  struct CdfCase {
    double x, cdf;
  };
  const CdfCase cdfs[] = {{0, 0},   {1, 0.1},    {1.5, 0.1}, {2, 0.3}, {3.9, 0.3},
                          {4, 0.6}, {6.99, 0.6}, {7, 1},     {50, 1}};
  for (const CdfCase& c : cdfs) EXPECT_NEAR(rv->CDF(c.x), c.cdf, 1e-15) << c.x;

  struct InverseCase {
    double p, x;
  };
  // The first value whose cumulative probability reaches p; beyond the total, the last value.
  const InverseCase inverses[] = {{0, 1}, {0.1, 1}, {0.1000001, 2}, {0.45, 4}, {0.61, 7}, {1, 7}, {1.5, 7}};
  for (const InverseCase& c : inverses) EXPECT_EQ(rv->InverseCDF(c.p), c.x) << c.p;

  // Σ e^(θx) p over the table.
  double theta = 0.3;
  double mgf = 0.1 * std::exp(theta) + 0.2 * std::exp(2 * theta) + 0.3 * std::exp(4 * theta) +
               0.4 * std::exp(7 * theta);
  EXPECT_NEAR(rv->MGF(theta), mgf, 1e-12);
  EXPECT_NEAR(static_cast<double>(rv->IntegralXToNxPDF(1, 7, 1)), 4.5, 1e-12);
  EXPECT_NEAR(static_cast<double>(rv->IntegralX_muToNxPDF(0, 10, 4.5, 2)), 5.05, 1e-12);
}

TEST_F(NumericalDefaultsTest, DiscreteIntegralThatMissesProbabilityEndsTheRun) {
  auto rv = testing::MakeDiscreteTableRV();
  std::string text;
  EXPECT_EQ(ExitCodeOf([&] { rv->IntegralXToNxPDF(1.5, 7, 1); }, &text), kExitNumerical);
  EXPECT_EQ(
      text,
      "FromI, ToI, IthValue(FromI), IthValue(ToI) = 2 4  2.00000000000000E+0000  7.00000000000000E+0000\n"
      "Missed some probability in DIntegralXToNxPDF\n");

  // A table whose probabilities add up to less than 1 misses it over the whole support too.
  DiscreteTableRV shortTable;
  ASSERT_TRUE(shortTable.Init({-3, 0.5}, {0.5, 0.25}));
  EXPECT_EQ(ExitCodeOf([&] { shortTable.IntegralXToNxPDF(-3, 0.5, 0); }, &text), kExitNumerical);
  EXPECT_EQ(
      text,
      "FromI, ToI, IthValue(FromI), IthValue(ToI) = 1 2 -3.00000000000000E+0000  5.00000000000000E-0001\n"
      "Missed some probability in DIntegralXToNxPDF\n");

  // The centred form has no such check.
  EXPECT_NEAR(static_cast<double>(rv->IntegralX_muToNxPDF(1.5, 7, 0, 0)), 0.9, 1e-12);
}

TEST_F(NumericalDefaultsTest, DiscreteDefaultsNameWhatTheyLack) {
  DiscreteCdfRV withCdf;
  // The probability of a value is the CDF step just below it.
  EXPECT_NEAR(static_cast<double>(withCdf.PDF(1)), 0.7, 1e-15);
  EXPECT_NEAR(static_cast<double>(withCdf.PDF(0)), 0.3, 1e-15);
  EXPECT_EQ(withCdf.PDF(0.5), 0);

  double cdf = -1;
  EXPECT_EQ(CapturedStderr([&] { cdf = BareRV(kDiscrete).CDF(0.5); }), WarningText("DCDF needs PDF."));
  EXPECT_EQ(cdf, 0);
  EXPECT_EQ(Quorv().LastWarning, WarningLevel::kUndefinedOperation);

  std::string text;
  EXPECT_EQ(
      ExitCodeOf([&] { testing::MakeDiscreteTableRV()->AnyInverse(FunctionCode::CDF, 0.5, 1, 7); }, &text),
      kExitNumerical);
  EXPECT_EQ(text, WarningText("DAnyInverse not defined."));
}

TEST_F(NumericalDefaultsTest, ContinuousDefaultsWithoutTheirNeedsWarnAndGiveZero) {
  BareRV rv(kContinuous);
  struct Case {
    const char* message;
    std::function<double()> call;
  };
  const Case cases[] = {
      {"CRandom needs InverseCDF, CDF, or PDF.", [&] { return rv.Random(); }},
      {"CPDF needs CDF or InverseCDF.", [&] { return static_cast<double>(rv.PDF(0.5)); }},
      {"CCDF needs PDF or InverseCDF.", [&] { return rv.CDF(0.5); }},
      {"CInverseCDF needs PDF or CDF.", [&] { return rv.InverseCDF(0.5); }},
  };
  for (const Case& c : cases) {
    Quorv().LastWarning = 0;
    double result = -1;
    EXPECT_EQ(CapturedStderr([&] { result = c.call(); }), WarningText(c.message));
    EXPECT_EQ(result, 0) << c.message;
    EXPECT_EQ(Quorv().LastWarning, WarningLevel::kMissingCapability) << c.message;
  }
}

TEST_F(NumericalDefaultsTest, MixedObjectsInvertTheirOwnCdfAndComputeNothingElse) {
  // A mixed object with a native CDF: F(x) = x² on [0, 1], kind mixed.
  CdfOnlyRV rv;
  ASSERT_TRUE(rv.Init(0, 1));
  rv.Continuous = kMixed;
  EXPECT_NEAR(rv.InverseCDF(0.25), 0.5, 1e-7);
  EXPECT_NEAR(rv.Random(), std::sqrt(FirstUniformDraw()), 1e-7);

  BareRV bare(kMixed);
  double cdf = -1;
  EXPECT_EQ(CapturedStderr([&] { cdf = bare.CDF(0.5); }),
            WarningText("CDF not defined for a mixed distribution."));
  EXPECT_EQ(cdf, 0);
  EXPECT_EQ(Quorv().LastWarning, WarningLevel::kMissingCapability);
}

TEST_F(NumericalDefaultsTest, EmptyOrReversedRangesGiveZeroAndAreNotCached) {
  CountingPdfRV rv;
  for (double a : {-1.0, 0.0, 0.5}) {
    for (int k : {0, 1, 3}) {
      EXPECT_EQ(rv.IntegralXToNxPDF(a, a, k), 0);
      EXPECT_EQ(rv.IntegralX_muToNxPDF(a, a, 0.2, k), 0);
      EXPECT_EQ(rv.CDFIntegral(a, a, k), 0);
    }
  }
  EXPECT_EQ(rv.IntegralXToNxPDF(1, -1, 1), 0);
  EXPECT_EQ(rv.IntegralX_muToNxPDF(1, -1, 0, 1), 0);
  EXPECT_EQ(rv.CDFIntegral(1, -1, 1), 0);
  EXPECT_EQ(rv.calls, 0);
  EXPECT_EQ(rv.IntegralCache.Count, 0);
  EXPECT_EQ(rv.MuIntegralCache.Count, 0);
  EXPECT_EQ(rv.CDFIntegralCache.Count, 0);
}

TEST_F(NumericalDefaultsTest, CacheHoldsOneHundredResultsAndRecomputesTheRest) {
  CountingPdfRV rv;
  auto upper = [](int i) { return 0.0099 * (i + 1); };
  long double first = rv.IntegralXToNxPDF(0, upper(0), 1);
  for (int i = 1; i < 101; ++i) rv.IntegralXToNxPDF(0, upper(i), 1);
  EXPECT_EQ(rv.IntegralCache.Count, 100);

  // A stored result comes back without touching the density.
  rv.calls = 0;
  EXPECT_EQ(rv.IntegralXToNxPDF(0, upper(0), 1), first);
  EXPECT_EQ(rv.IntegralXToNxPDF(0, upper(99), 1), rv.IntegralCache.Entries[99].Result);
  EXPECT_EQ(rv.calls, 0);
  // The 101st was not stored: asking again integrates again.
  rv.IntegralXToNxPDF(0, upper(100), 1);
  EXPECT_GT(rv.calls, 0);
  EXPECT_EQ(rv.IntegralCache.Count, 100);
}

TEST_F(NumericalDefaultsTest, CentredIntegralKeysOnMu) {
  auto rv = testing::MakePdfOnlyRV();
  // ∫ (x - Mu) f(x) dx over the whole support is 0.4 - Mu.
  EXPECT_NEAR(static_cast<double>(rv->IntegralX_muToNxPDF(0, 1, 0, 1)), 0.4, 1e-7);
  EXPECT_NEAR(static_cast<double>(rv->IntegralX_muToNxPDF(0, 1, 0.5, 1)), -0.1, 1e-7);
  EXPECT_EQ(rv->MuIntegralCache.Count, 2);
}

TEST_F(NumericalDefaultsTest, CdfIntegralOfASymmetricDistributionIsItsMean) {
  ParabolicRV rv;
  // Two Romberg integrals of CDF values that carry their own 1e-7 error.
  EXPECT_NEAR(rv.CDFIntegral(-1, 1, 1), 0, 1e-6);
  // From 0 up: ∫ 2x(1 - F(x)) dx = E[X²; X > 0] = 3/4·(1/3 - 1/5) = 1/10.
  EXPECT_NEAR(rv.CDFIntegral(0, 1, 2), 0.1, 1e-6);
  // Below 0 alone: -∫ F(x) dx over [-1, 0] = E[X; X <= 0] + 0·F(0) = -3/16.
  EXPECT_NEAR(rv.CDFIntegral(-1, 0, 1), -3.0 / 16, 1e-6);
}

/// Tolerances below 0 can never be met: every Romberg call runs all 20
/// levels, returns false and leaves its level-20 extrapolation.
void MakeEveryIntegralFail() {
  Quorv().Constants.IntegrationAbsTolerance = -1;
  Quorv().Constants.IntegrationRelTolerance = -1;
}

TEST_F(NumericalDefaultsTest, IntegralsThatDoNotConvergeWarnAndUseTheirEstimate) {
  MakeEveryIntegralFail();
  auto rv = testing::MakePdfOnlyRV();
  struct Case {
    const char* message;
    std::function<double()> call;
    double exact;
  };
  // The level-20 extrapolation of these smooth integrands is exact to rounding.
  const Case cases[] = {
      {"CIntegralXToNxPDF did not converge.", [&] { return static_cast<double>(rv->IntegralXToNxPDF(0, 1, 1)); },
       0.4},
      {"CIntegralX_muToNxPDF did not converge.",
       [&] { return static_cast<double>(rv->IntegralX_muToNxPDF(0, 1, 0.4, 2)); }, 0.04},
      // E[e^X] = 12∫(x - 2x² + x³)e^x dx = 12(1 - 2(e - 2) + (6 - 2e)) = 132 - 48e.
      {"CMGF did not converge.", [&] { return rv->MGF(1); }, 132 - 48 * std::numbers::e},
  };
  for (const Case& c : cases) {
    Quorv().LastWarning = 0;
    double result = -1;
    EXPECT_EQ(CapturedStderr([&] { result = c.call(); }), WarningText(c.message));
    EXPECT_EQ(Quorv().LastWarning, WarningLevel::kNotConverged) << c.message;
    EXPECT_NEAR(result, c.exact, 1e-9) << c.message;
  }
  // The integrals keep that estimate in their cache, so asking again is
  // silent; the MGF has no cache and warns again.
  EXPECT_EQ(CapturedStderr([&] { EXPECT_NEAR(static_cast<double>(rv->IntegralXToNxPDF(0, 1, 1)), 0.4, 1e-9); }),
            "");
  EXPECT_EQ(CapturedStderr([&] { rv->MGF(1); }), WarningText("CMGF did not converge."));

  // Across 0 the CDF integral is two Romberg calls, and each one warns.
  CdfOnlyRV cdfOnly;
  ASSERT_TRUE(cdfOnly.Init(-1, 2));
  double mean = -1;
  EXPECT_EQ(CapturedStderr([&] { mean = cdfOnly.CDFIntegral(-1, 2, 1); }),
            WarningText("CDFIntegral did not converge.") + WarningText("CDFIntegral did not converge."));
  // The mean -1 + 2·3/3: F is smooth on each side of 0.
  EXPECT_NEAR(mean, 1, 1e-9);
}

TEST_F(NumericalDefaultsTest, ContinuousMgfIntegratesOverTheSupport) {
  UniformRV u;
  ASSERT_TRUE(u.Init(0, 1));
  // (e^θ - 1)/θ, Romberg to 1e-7.
  EXPECT_NEAR(u.MGF(1), std::exp(1.0) - 1, 1e-7);
  EXPECT_NEAR(u.MGF(-2), (1 - std::exp(-2.0)) / 2, 1e-7);
}

}  // namespace
}  // namespace quorv
