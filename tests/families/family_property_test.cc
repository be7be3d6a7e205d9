// Every family instance in the table passes the same property checks. A family
// joins by adding one row: a label, a factory and its tolerances.
#include <cctype>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "families/continuous/beta_family.h"
#include "families/continuous/exponential_sum_family.h"
#include "families/continuous/gamma_family.h"
#include "families/continuous/location_scale_family.h"
#include "families/continuous/test_statistic_family.h"
#include "families/continuous/triangular_family.h"
#include "families/detection/detection_family.h"
#include "families/discrete/discrete_family.h"
#include "families/derived/convolution_family.h"
#include "families/derived/order_family.h"
#include "framework/exponential_rv.h"
#include "framework/family_registry.h"
#include "framework/normal_rv.h"
#include "framework/uniform_rv.h"
#include "language/builder.h"
#include "support/family_properties.h"
#include "support/library_test.h"
#include "support/parameter_sweep.h"
#include "support/probability_files.h"
#include "support/test_families.h"
#include "support/threaded_evaluation.h"

namespace quorv::testing {
namespace {

constexpr int kSampleSize = 4000;

// The default tolerances suit closed forms checked against a midpoint sum of
// 4000 (density) or 200000 (moments) cells, and the numerical defaults with
// their integration tolerance of 1e-7.
constexpr PropertyTolerances kClosedForm{};
// AS 66 is within 4.2e-12 in probability and the AS 241 inverse exact to
// double precision, so CDF(InverseCDF(p)) is back within 1e-10 (the old
// 26.2.23 inverse needed 2e-4).
constexpr PropertyTolerances kNormal{.inverse = 1e-10, .density = 1e-6, .moments = 1e-5};

// Inverse by bisection stops at 1e-7 of the support's width; width times the
// largest density stays below 20 for these rows, so at most 2e-6 in probability.
constexpr PropertyTolerances kNumericalInverse{.inverse = 2e-6, .density = 1e-6, .moments = 1e-5};
// Shape 0.5: the density is infinite at 0, so the bisection's 1e-7 of the
// width (about 9e-7) is larger than the 0.001 quantile itself and may shift the
// probability by up to F(9e-7), about 1.5e-3; and the support starting at
// the value 1e-8 leaves P(X < 1e-8) = erf(sqrt(2e-8)), about 1.6e-4, below Min.
constexpr PropertyTolerances kSingularAtZero{
    .inverse = 2e-3, .density = 1e-6, .moments = 1e-4, .supportEnds = 2e-4};
// The lognormal quantile goes through the normal one (see kNormal), and the
// cut at the 1 - 1e-8 quantile drops about 1e-5 of the variance.
constexpr PropertyTolerances kLogNormal{.inverse = 1e-10, .density = 1e-6, .moments = 1e-4};
// ExpoNo's CDF goes through AS 66 (see kNormal for its accuracy) and its
// density is the generic forward difference of that CDF.
constexpr PropertyTolerances kExpoNo{.inverse = 2e-6, .density = 1e-5, .moments = 1e-4};
// A sharp spike far from 0: the probability 1e-8 cut off above Max shifts the
// numerical m2 - m1^2 by about 1e-8 * Mean^2, which is 5.5e-4 of a variance of 1.8e-5.
constexpr PropertyTolerances kSharpSpike{.moments = 1e-3};
// The Cauchy variance is infinite: there is no numerical moment to compare
// with, and an infinite tolerance is the one that admits it.
constexpr PropertyTolerances kNoMoments{.moments = std::numeric_limits<double>::infinity()};
// Geary's quantile goes through the normal one (see kNormal). With a sample of
// 1 the approximation leaves Phi(-0.7979 / 0.2123) = 8.6e-5 below Min = 0.
constexpr PropertyTolerances kGeary = kNormal;
constexpr PropertyTolerances kGearyOfOne{.inverse = 1e-10, .density = 1e-6, .moments = 1e-5, .supportEnds = 1e-4};
// AS 190 stops a sum where its terms fall below its cut-offs (3e-5 a node,
// 1e-4 a row); as q grows, terms pass the cut-off and the CDF rises in small
// steps that the numerical density, a difference over 1e-8, misses. The
// density's integral then falls short of the CDF's rise by up to 2e-4 over a
// stretch, and the moments summed from it by about 2e-3 standard deviations.
// The reported moments are the distribution's own (scipy's studentized_range
// agrees to 1e-10), so they differ from those of this density by what its
// error adds: 3.9e-3 of the variance for df 10, r 4.
constexpr PropertyTolerances kStudRng{.inverse = 2e-6, .density = 3e-4, .moments = 5e-3};

// Beta(0.5,0.5) has an infinite density at both ends. The bounds at 1e-8 and
// 1 - 1e-8 leave (2/pi) asin(1e-4), about 6.4e-5, beyond each; the
// bisection's absolute resolution of 1e-7 near the 0.001 quantile (2.5e-6,
// where the density is about 64) moves the probability by up to 6.4e-6; and
// the check's midpoint sum misses about sqrt(2h)/pi, 7e-4, next to the
// singular end at x = 1 (cell h = 5e-6), 2e-3 of the SD.
constexpr PropertyTolerances kBetaSingularAtBothEnds{
    .inverse = 1e-5, .density = 1e-6, .moments = 3e-3, .supportEnds = 1e-4};
// F(5,10) reaches 128: the bisection's 1e-7 of that width is 1.3e-5, up to
// 8e-6 in probability at the density's peak (0.6); and the closed-form
// variance holds the tail beyond Max that the check's sum over [Min, Max]
// leaves out, about 2e-4 of it.
constexpr PropertyTolerances kFWideSupport{.inverse = 1e-5, .density = 1e-6, .moments = 5e-4};
// F(1,12) has an infinite density at 0: the bisection's resolution of 1e-7
// of the width (191) is 1.9e-5, and F(1.9e-5) = 3.4e-3 (scipy f.cdf), so a
// quantile below that point may be off by as much probability; Min at 1e-8
// leaves F(1e-8) = 7.8e-5 below it. The cut at Max drops 2e-4 of the variance.
constexpr PropertyTolerances kFSingularAtZero{
    .inverse = 4e-3, .density = 1e-6, .moments = 5e-4, .supportEnds = 1e-4};

using enum FunctionCode;

// The operations each family computes itself, as its constructor marks them
// (the two integral operations every object has are implied). A family that
// copies the marks of the object it holds has that object's set: ChiSquare
// its RNGamma part, ExGaussRat the ExGaussian's; PGM those of its mixture.
const std::vector<FunctionCode> kUniformNative = {PDF, Random, CDF, InverseCDF, RawMoment, ConditionalRawMoment};
const std::vector<FunctionCode> kTriangularNative = {PDF, Random, CDF, InverseCDF, Mean, Variance, RelSkewness, Kurtosis};
const std::vector<FunctionCode> kTriangularGNative = {PDF, CDF, CenMoment, Mean, Variance};
const std::vector<FunctionCode> kExponentialNative = kTriangularNative;
const std::vector<FunctionCode> kExpSumNative = {PDF, Random, CDF, Mean, Variance};
const std::vector<FunctionCode> kExpSumTNative = {PDF, CDF, Mean, Variance};
const std::vector<FunctionCode> kNormalNative = {PDF, Random, CDF, InverseCDF, Mean, Variance};
const std::vector<FunctionCode> kExGaussianNative = kExpSumNative;
const std::vector<FunctionCode> kGammaNative = {PDF, Random, CDF, RawMoment, ConditionalRawMoment, Mean, Variance};
const std::vector<FunctionCode> kRNGammaNative = kExpSumNative;
const std::vector<FunctionCode> kLogNormalNative = {PDF, Random, CDF, InverseCDF, ConditionalRawMoment, Mean, Variance};
const std::vector<FunctionCode> kBetaNative = {PDF, Random, CDF, Mean, Variance, RelSkewness, Kurtosis};
const std::vector<FunctionCode> kFNative = {PDF, CDF};
const std::vector<FunctionCode> ktNative = {PDF, Random, CDF};
const std::vector<FunctionCode> kWeibullNative = kTriangularNative;
const std::vector<FunctionCode> kExpoNoNative = {PDF, Random, CDF, RawMoment, CenMoment, Variance};
const std::vector<FunctionCode> kSymmetricClosedFormNative = {PDF, CDF, InverseCDF, Mean, Variance, RelSkewness, Kurtosis};
const std::vector<FunctionCode> kExtremeValNative = {PDF, CDF, InverseCDF, Variance, Kurtosis};
const std::vector<FunctionCode> kCosineNative = {PDF, CDF, InverseCDF};
const std::vector<FunctionCode> kLinearTransNative = {PDF, Random, CDF, InverseCDF, RawMoment, CenMoment, Mean, Variance};
const std::vector<FunctionCode> kTransformNative = {PDF, Random, CDF, InverseCDF, RawMoment, CenMoment};
const std::vector<FunctionCode> kTruncatedNative = {PDF, Random, CDF, InverseCDF, RawMoment};
const std::vector<FunctionCode> kMixtureNative = {PDF, Random, CDF, RawMoment};
const std::vector<FunctionCode> kGearyNative = {CDF, InverseCDF};
const std::vector<FunctionCode> kStudRngNative = {CDF, RawMoment, CenMoment};
const std::vector<FunctionCode> krPearsonNative = {PDF, CDF, InverseCDF, RawMoment, CenMoment, Mean, Variance};
const std::vector<FunctionCode> kCdfOnlyNative = {CDF};
const std::vector<FunctionCode> kPdfOnlyNative = {PDF};
const std::vector<FunctionCode> kPoissonNative = {PDF, CDF, RawMoment, Mean, Variance};
const std::vector<FunctionCode> kBinomialNative = {PDF, CDF, RawMoment, CenMoment, Mean, Variance, RelSkewness, Kurtosis};
const std::vector<FunctionCode> kTableNative = {PDF, CDF};
const std::vector<FunctionCode> kYNdPrimeNative = {PDF, CDF, RawMoment, Mean, Variance};
const std::vector<FunctionCode> kConvolutionNative = {PDF, Random, CDF, Mean, Variance};
// Over discrete bases the convolution's values are a table it can invert.
const std::vector<FunctionCode> kDiscreteConvolutionNative = {PDF, Random, CDF, InverseCDF, Mean, Variance};
const std::vector<FunctionCode> kOrderNative = {Random, CDF};
const std::vector<FunctionCode> kOrdExpNative = {Random, CDF, Mean, Variance};
const std::vector<FunctionCode> kOrdBinaryNative = {CDF};

// The objects whose parameters cannot be refused, and why.
constexpr const char* kNoParameters = "no parameters, and its list operations do nothing";
constexpr const char* kNoExchange = "its parameters do not travel through a parameter list";
constexpr const char* kTestDouble = "a test object without a parameter exchange";
constexpr const char* kBasisWithoutExchange = "a basis (Poisson) exchanges no parameters, so the set warns";
// The SetParameters of PGM, APrimeSym and YNdPrimeSym leave LastWarning as
// it was before the set.
constexpr bool kKeepsLastWarning = false;

/// A factory for a composite family, built from its specification text.
FamilyFactory FromText(const char* spec) {
  return [spec] { return DistributionFromText(spec); };
}

/// A composite over a basis read from a probability file: the '@' of
/// `pattern` becomes family(file), the file holding `content`.
FamilyFactory FromTextWithFile(std::string pattern, std::string family, std::string content) {
  return [=] {
    ScratchFile file(content);
    std::string spec = pattern;
    spec.replace(spec.find('@'), 1, family + "(" + file.Name() + ")");
    return DistributionFromText(spec);
  };
}

// The derived families inherit their basis's accuracy: kNormal over a normal
// basis, kNumericalInverse over one whose inverse bisects.
//
// The mixture's inverse bisects over the union of the supports, 27 wide: 1e-7
// of that times the largest density 0.31 is 8e-7 in probability.
constexpr PropertyTolerances kMixtureInverse{.inverse = 2e-6, .density = 1e-6, .moments = 1e-5};
// Truncation divides the basis's probabilities by the mass kept: the normal
// quantile's 1e-10 (kNormal) over the 0.68 of [-1, 1].
constexpr PropertyTolerances kTruncatedNormal{.inverse = 2e-10, .density = 1e-6, .moments = 1e-5};
// The density jumps at 1 and 2; the check's midpoint sum over [0.6, 2.4] in
// cells of 4.5e-4 misses up to half a cell at height 0.5 at each jump.
constexpr PropertyTolerances kDensityWithJumps{.inverse = 2e-6, .density = 3e-4, .moments = 1e-5};

// Convolutions and order statistics of continuous bases: their CDFs are
// integrals or sums good to about 1e-7, and the inverse bisects to 1e-7 of a
// support of up to 30 at densities up to 0.5.
constexpr PropertyTolerances kDerivedNumerical{.inverse = 2e-6, .density = 2e-6, .moments = 1e-5};

/// The convolution of two copies of the discrete test table (values 1, 2, 4, 7).
std::unique_ptr<GenericRV> MakeDiscreteConvolution() {
  auto rv = std::make_unique<ConvolutionRV>();
  rv->AttachBases(MakeDiscreteTableRV(), MakeDiscreteTableRV());
  rv->Init();
  return rv;
}

/// The middle of three draws from the discrete test table.
std::unique_ptr<GenericRV> MakeDiscreteOrderIID() {
  auto rv = std::make_unique<OrderIIDRV>();
  rv->AttachBasis(MakeDiscreteTableRV());
  rv->Init(2, 3);
  return rv;
}

// The normal approximation of a Binomial spreads each count over a unit
// interval, which adds 1/12 to the variance (Sheppard): 1/300 of NPQ = 25.
constexpr PropertyTolerances kBinomialNormalApprox{.moments = 4e-3};
// The Poisson approximation has variance NP where the Binomial has NPQ:
// Q = 0.999 apart.
constexpr PropertyTolerances kBinomialPoissonApprox{.moments = 2e-3};

// A histogram table of d' stands its bins' mass at their midpoints, while Mean
// and Variance come from the exact values; the midpoints' mean is off by a
// fraction of a bin (1.1e-3 wide here), 1.4e-4 of the SD.
constexpr PropertyTolerances kDetectionHistogram{.moments = 5e-4};

// PGM's raw moments are Romberg integrals of its CDF's complement from 0 to
// the 1 - 1e-8 quantile: its mean is within 1.5e-6 of scipy's for one grain
// (see its unit test), and the variance, a difference of two such moments,
// within about 3e-5 of the summed one.
constexpr PropertyTolerances kPGMMoments{.inverse = 2e-6, .density = 2e-6, .moments = 1e-4};

/// A factory for the object a probability file of `family` builds.
FamilyFactory FromFile(std::string family, std::string content) {
  return [=] { return FromProbabilityFile(family, content); };
}

std::vector<FamilyCase> AllFamilies() {
  return {
      {"Uniform(0,1)", Family<UniformRV>(0.0, 1.0), kClosedForm, kUniformNative, RefuseAt(1, -5)},
      {"Uniform(-1.5,2)", Family<UniformRV>(-1.5, 2.0), kClosedForm, kUniformNative, RefuseAt(1, -5)},
      {"Triangular(0,2)", Family<TriangularRV>(0.0, 2.0), kClosedForm, kTriangularNative, RefuseAt(1, -5)},
      {"Triangular(-1.5,2)", Family<TriangularRV>(-1.5, 2.0), kClosedForm, kTriangularNative, RefuseAt(1, -5)},
      {"TriangularG(0,0.3,1)", Family<TriangularGRV>(0.0, 0.3, 1.0), kNumericalInverse,
       kTriangularGNative, RefuseAt(1, -5)},
      {"TriangularG(0,0,1)", Family<TriangularGRV>(0.0, 0.0, 1.0), kNumericalInverse,
       kTriangularGNative, RefuseAt(2, -5)},
      {"Exponential(1)", Family<ExponentialRV>(1.0), kClosedForm, kExponentialNative, RefuseAt(0, -1)},
      {"Exponential(2.5)", Family<ExponentialRV>(2.5), kClosedForm, kExponentialNative, RefuseAt(0, 0)},
      {"ExpSum(1,2)", Family<ExpSumRV>(1.0, 2.0), kNumericalInverse, kExpSumNative, RefuseAt(0, -1)},
      {"ExpSum(0.5,0.5)", Family<ExpSumRV>(0.5, 0.5), kNumericalInverse, kExpSumNative, RefuseAt(1, 0)},
      {"ExpSumT(1,2,0.5)", Family<ExpSumTRV>(1.0, 2.0, 0.5), kNumericalInverse, kExpSumTNative, RefuseAt(2, -1)},
      {"ExpSumT(2,1,3)", Family<ExpSumTRV>(2.0, 1.0, 3.0), kNumericalInverse, kExpSumTNative, RefuseAt(0, -1)},
      {"Normal(0,1)", Family<NormalRV>(0.0, 1.0), kNormal, kNormalNative, RefuseAt(1, -1)},
      {"Normal(100,15)", Family<NormalRV>(100.0, 15.0), kNormal, kNormalNative, RefuseAt(1, 0)},
      {"ExGaussian(0,1,1)", Family<ExGaussianRV>(0.0, 1.0, 1.0), kNumericalInverse, kExGaussianNative, RefuseAt(1, -1)},
      {"ExGaussian(0,1,10)", Family<ExGaussianRV>(0.0, 1.0, 10.0), kNumericalInverse,
       kExGaussianNative, RefuseAt(2, 0)},
      {"ExGaussian(1,0,2)", Family<ExGaussianRV>(1.0, 0.0, 2.0), kNumericalInverse, kExGaussianNative, RefuseAt(2, -1)},
      {"ExGaussRat(0,1,0.5)", Family<ExGaussRatRV>(0.0, 1.0, 0.5), kNumericalInverse,
       kExGaussianNative, RefuseAt(1, 0)},
      {"ExGaussRat(3,2,0)", Family<ExGaussRatRV>(3.0, 2.0, 0.0), kNumericalInverse, kExGaussianNative, RefuseAt(2, -1)},
      {"Gamma(2,1)", Family<GammaRV>(int16_t{2}, 1.0), kNumericalInverse, kGammaNative, RefuseAt(1, -1)},
      {"RNGamma(2.5,1)", Family<RNGammaRV>(2.5, 1.0), kNumericalInverse, kRNGammaNative, RefuseAt(0, -1)},
      {"RNGamma(0.5,2)", Family<RNGammaRV>(0.5, 2.0), kSingularAtZero, kRNGammaNative, RefuseAt(1, 0)},
      {"ChiSquare(4)", Family<ChiSquareRV>(int16_t{4}), kNumericalInverse, kRNGammaNative, RefuseAt(0, 40000)},
      {"LogNormal(0,0.5)", Family<LogNormalRV>(0.0, 0.5), kLogNormal, kLogNormalNative, RefuseAt(1, -1)},
      {"Beta(1,1)", Family<BetaRV>(1.0, 1.0), kNumericalInverse, kBetaNative, RefuseAt(0, -1)},
      {"Beta(2,3)", Family<BetaRV>(2.0, 3.0), kNumericalInverse, kBetaNative, RefuseAt(1, 0)},
      {"Beta(0.5,0.5)", Family<BetaRV>(0.5, 0.5), kBetaSingularAtBothEnds, kBetaNative, RefuseAt(0, 2e6)},
      {"F(5,10)", Family<FRV>(5.0, 10.0), kFWideSupport, kFNative, RefuseAt(1, 0)},
      {"F(1,12)", Family<FRV>(1.0, 12.0), kFSingularAtZero, kFNative, RefuseAt(0, -3)},
      {"F(30,40)", Family<FRV>(30.0, 40.0), kNumericalInverse, kFNative, RefuseAt(1, 3e6)},
      {"t(10)", Family<tRV>(int16_t{10}), kNumericalInverse, ktNative, RefuseAt(0, 0)},
      {"t(30)", Family<tRV>(int16_t{30}), kNumericalInverse, ktNative, RefuseAt(0, 40000)},
      {"Weibull(2,1.5,-1)", Family<WeibullRV>(2.0, 1.5, -1.0), kClosedForm, kWeibullNative, RefuseAt(0, -1)},
      {"Weibull(1,0.8,0)", Family<WeibullRV>(1.0, 0.8, 0.0), kClosedForm, kWeibullNative, RefuseAt(1, 0)},
      {"Weibull(1,300,0)", Family<WeibullRV>(1.0, 300.0, 0.0), kSharpSpike, kWeibullNative, RefuseAt(1, -2)},
      {"ExpoNo(0.5,0.8)", Family<ExpoNoRV>(0.5, 0.8), kExpoNo, kExpoNoNative, RefuseAt(1, -1)},
      {"Laplace(1,2)", Family<LaplaceRV>(1.0, 2.0), kClosedForm, kSymmetricClosedFormNative, RefuseAt(1, -1)},
      {"Logistic(0,-1)", Family<LogisticRV>(0.0, -1.0), kClosedForm, kSymmetricClosedFormNative, RefuseAt(1, 0)},
      {"Cauchy(5,2)", Family<CauchyRV>(5.0, 2.0), kNoMoments, kSymmetricClosedFormNative, RefuseAt(1, -1)},
      {"Rayleigh(2)", Family<RayleighRV>(2.0), kClosedForm, kSymmetricClosedFormNative, RefuseAt(0, -1)},
      {"ExtremeVal(1,2)", Family<ExtremeValRV>(1.0, 2.0), kClosedForm, kExtremeValNative, RefuseAt(1, 0)},
      {"Cosine", Family<CosineRV>(), kNumericalInverse, kCosineNative, NoExchange(kNoParameters)},
      {"LinearTrans(Normal(0,1),2,3)", FromText("LinearTrans(Normal(0,1),2,3)"), kNormal,
       kLinearTransNative, RefuseAt(2, 0, WarningLevel::kUndefinedOperation)},
      {"LinearTrans(Gamma(2,1),-1.5,4)", FromText("LinearTrans(Gamma(2,1),-1.5,4)"), kNumericalInverse,
       kLinearTransNative, RefuseAt(2, 0, WarningLevel::kUndefinedOperation)},
      {"InverseTrans(Uniform(1,3))", FromText("InverseTrans(Uniform(1,3))"), kClosedForm,
       kTransformNative, {.index = 1, .value = -5}},
      {"InverseTrans(LinearTrans(Gamma(4,1),1,0.5))", FromText("InverseTrans(LinearTrans(Gamma(4,1),1,0.5))"),
       kNumericalInverse, kTransformNative, {.index = 1, .value = -1}},
      {"ExpTrans(Normal(0,0.5))", FromText("ExpTrans(Normal(0,0.5))"), kLogNormal,
       kTransformNative, {.index = 1, .value = -1}},
      {"ExpTrans(Uniform(0,1))", FromText("ExpTrans(Uniform(0,1))"), kClosedForm,
       kTransformNative, {.index = 1, .value = -5}},
      {"LnTrans(Gamma(4,1))", FromText("LnTrans(Gamma(4,1))"), kNumericalInverse,
       kTransformNative, {.index = 1, .value = -1}},
      {"PowerTrans(Uniform(0,1),2)", FromText("PowerTrans(Uniform(0,1),2)"), kClosedForm,
       kTransformNative, RefuseAt(2, 0, WarningLevel::kUndefinedOperation)},
      {"PowerTrans(Gamma(2,1),0.5)", FromText("PowerTrans(Gamma(2,1),0.5)"), kNumericalInverse,
       kTransformNative, RefuseAt(2, 0, WarningLevel::kUndefinedOperation)},
      {"Truncated(Normal(0,1),-1,1)", FromText("Truncated(Normal(0,1),-1,1)"), kTruncatedNormal,
       kTruncatedNative, RefuseAt(3, -5)},
      {"Truncated(Exponential(1),1,3)", FromText("Truncated(Exponential(1),1,3)"), kClosedForm,
       kTruncatedNative, RefuseAt(2, 0)},
      {"Truncated(Gamma(2,1),1,3)", FromText("Truncated(Gamma(2,1),1,3)"), kNumericalInverse,
       kTruncatedNative, RefuseAt(3, 0)},
      {"TruncatedP(Beta(2,3),0.1,0.95)", FromText("TruncatedP(Beta(2,3),0.1,0.95)"), kNumericalInverse,
       kTruncatedNative, RefuseAt(3, -5)},
      {"Mixture(0.3,Normal(0,1),0.7,Gamma(2,1))", FromText("Mixture(0.3,Normal(0,1),0.7,Gamma(2,1))"), kMixtureInverse,
       kMixtureNative, {.index = 0, .value = 1.5}},
      {"Mixture(0.5,Uniform(0,1),0.5,Uniform(2,3))", FromText("Mixture(0.5,Uniform(0,1),0.5,Uniform(2,3))"),
       kDensityWithJumps, kMixtureNative, {.index = 0, .value = 1.5}},
      {"Truncated(Mixture(0.5,Normal(0,1),0.5,Normal(3,1)),-1,4)",
       FromText("Truncated(Mixture(0.5,Normal(0,1),0.5,Normal(3,1)),-1,4)"), kMixtureInverse,
       kTruncatedNative, RefuseAt(6, -5)},
      {"LinearTrans(ExpTrans(Uniform(0,1)),2,1)", FromText("LinearTrans(ExpTrans(Uniform(0,1)),2,1)"), kClosedForm,
       kLinearTransNative, RefuseAt(2, 0, WarningLevel::kUndefinedOperation)},
      // Over discrete bases.
      {"LinearTrans(Binomial(10,0.3),-2,1)", FromText("LinearTrans(Binomial(10,0.3),-2,1)"), kClosedForm,
       kLinearTransNative, RefuseAt(2, 0, WarningLevel::kUndefinedOperation)},
      {"LinearTrans(Poisson(4.5),0.1,0.5)", FromText("LinearTrans(Poisson(4.5),0.1,0.5)"), kClosedForm,
       kLinearTransNative, RefuseAt(0, 0, WarningLevel::kUndefinedOperation)},
      {"InverseTrans(LinearTrans(Poisson(4.5),1,1))", FromText("InverseTrans(LinearTrans(Poisson(4.5),1,1))"),
       kClosedForm, kTransformNative, RefuseAt(0, 0, WarningLevel::kUndefinedOperation)},
      {"ExpTrans(Binomial(10,0.3))", FromText("ExpTrans(Binomial(10,0.3))"), kClosedForm,
       kTransformNative, {.index = 1, .value = 2}},
      {"LnTrans(LinearTrans(Poisson(4.5),1,1))", FromText("LnTrans(LinearTrans(Poisson(4.5),1,1))"), kClosedForm,
       kTransformNative, RefuseAt(0, 0, WarningLevel::kUndefinedOperation)},
      {"PowerTrans(Poisson(4.5),2)", FromText("PowerTrans(Poisson(4.5),2)"), kClosedForm,
       kTransformNative, RefuseAt(0, 0, WarningLevel::kUndefinedOperation)},
      {"PowerTrans(Constant(2),3)", FromText("PowerTrans(Constant(2),3)"), kClosedForm,
       kTransformNative, RefuseAt(1, 0, WarningLevel::kUndefinedOperation)},
      {"Truncated(Poisson(4.5),2,8)", FromText("Truncated(Poisson(4.5),2,8)"), kClosedForm,
       kTruncatedNative, RefuseAt(1, -5)},
      {"TruncatedP(Binomial(10,0.3),0.1,0.9)", FromText("TruncatedP(Binomial(10,0.3),0.1,0.9)"), kClosedForm,
       kTruncatedNative, RefuseAt(3, -5)},
      {"Mixture(0.4,Poisson(2),0.6,Binomial(10,0.5))", FromText("Mixture(0.4,Poisson(2),0.6,Binomial(10,0.5))"),
       kClosedForm, kMixtureNative, RefuseAt(2, 2)},
      {"Mixture(0.5,Constant(2.5),0.5,Poisson(1))", FromText("Mixture(0.5,Constant(2.5),0.5,Poisson(1))"), kClosedForm,
       kMixtureNative, NoExchange(kBasisWithoutExchange)},
      {"Truncated(Mixture(0.5,Poisson(2),0.5,Constant(2.5)),1,3)",
       FromText("Truncated(Mixture(0.5,Poisson(2),0.5,Constant(2.5)),1,3)"), kClosedForm,
       kTruncatedNative, RefuseAt(3, -5)},
      {"LinearTrans(Bins(0,10,5),-1,10)",
       FromTextWithFile("LinearTrans(@,-1,10)", "Bins", BinsFileText(0, 10, {0.1, 0.2, 0.4, 0.2, 0.1})), kClosedForm,
       kLinearTransNative, RefuseAt(0, 0, WarningLevel::kUndefinedOperation)},
      {"Truncated(Vals(1,3,8.5),2,9)",
       FromTextWithFile("Truncated(@,2,9)", "Vals", ValsFileText({{3, 0.5}, {8.5, 0.2}, {1, 0.3}})), kClosedForm,
       kTruncatedNative, RefuseAt(1, -5)},
      {"Geary(25)", Family<GearyRV>(int16_t{25}), kGeary, kGearyNative, RefuseAt(0, 40000)},
      {"Geary(1)", Family<GearyRV>(int16_t{1}), kGearyOfOne, kGearyNative, RefuseAt(0, 0)},
      // Lilliefors has no row (see kRowExemptions).
      {"StudRng(10,4)", Family<StudRngRV>(int16_t{10}, int16_t{4}), kStudRng, kStudRngNative, RefuseAt(1, 1)},
      {"rPearson(10)", Family<rPearsonRV>(int16_t{10}), kNumericalInverse, krPearsonNative, RefuseAt(0, 2)},
      {"rPearson(100)", Family<rPearsonRV>(int16_t{100}), kNumericalInverse, krPearsonNative, RefuseAt(0, 40000)},
      {"CdfOnly(0,1)", MakeCdfOnlyRV, kClosedForm, kCdfOnlyNative, NoExchange(kTestDouble)},
      {"PdfOnly(0,1)", MakePdfOnlyRV, kNumericalInverse, kPdfOnlyNative, NoExchange(kTestDouble)},
      {"DiscreteTable(1,2,4,7)", MakeDiscreteTableRV, kClosedForm, kPdfOnlyNative, NoExchange(kTestDouble)},
      {"Constant(2)", Family<ConstantRV>(2.0), kClosedForm, kUniformNative, RefuseAt(0, 1e39)},
      {"Constant(-0.1)", Family<ConstantRV>(-0.1), kClosedForm, kUniformNative, RefuseAt(0, -1e39)},
      {"Poisson(1)", Family<PoissonRV>(1.0), kClosedForm, kPoissonNative, NoExchange(kNoExchange)},
      {"Poisson(4.5)", Family<PoissonRV>(4.5), kClosedForm, kPoissonNative, NoExchange(kNoExchange)},
      {"Poisson(100)", Family<PoissonRV>(100.0), kClosedForm, kPoissonNative, NoExchange(kNoExchange)},
      {"Binomial(10,0.3)", Family<BinomialRV>(10, 0.3), kClosedForm, kBinomialNative, RefuseAt(1, 2)},
      {"Binomial(100,0.5)", Family<BinomialRV>(100, 0.5), kBinomialNormalApprox, kBinomialNative, RefuseAt(1, -1)},
      {"Binomial(1000,0.001)", Family<BinomialRV>(1000, 0.001), kBinomialPoissonApprox,
       kBinomialNative, RefuseAt(0, 0)},
      {"Binomial(1000,0.999)", Family<BinomialRV>(1000, 0.999), kBinomialPoissonApprox,
       kBinomialNative, RefuseAt(1, -1)},
      {"Bins(0,10,5)", FromFile("Bins", BinsFileText(0, 10, {0.1, 0.2, 0.4, 0.2, 0.1})), kClosedForm,
       kTableNative, NoExchange(kNoExchange)},
      {"Bins(-1,2,30)", FromFile("Bins", BinsFileText(-1, 2, std::vector<double>(30, 1.0 / 30))), kClosedForm,
       kTableNative, NoExchange(kNoExchange)},
      {"Vals(1,3,8.5)", FromFile("Vals", ValsFileText({{3, 0.5}, {8.5, 0.2}, {1, 0.25}, {3.0000000001, 0.05}})),
       kClosedForm, kTableNative, NoExchange(kNoExchange)},
      {"ZfromP(10,0.5,0.5)", Family<ZfromPRV>(int16_t{10}, 0.5, 0.5), kClosedForm, kTableNative, RefuseAt(1, 2)},
      {"ZfromP(25,0.3,0)", Family<ZfromPRV>(int16_t{25}, 0.3, 0.0), kClosedForm, kTableNative, RefuseAt(0, 0)},
      {"ZfromP(2000,0.4,0.5)", Family<ZfromPRV>(int16_t{2000}, 0.4, 0.5), kClosedForm, kTableNative, RefuseAt(2, -1)},
      {"YNdPrime(5,0.8,5,0.2,0.5)", Family<YNdPrimeRV>(int16_t{5}, 0.8, int16_t{5}, 0.2, 0.5), kClosedForm,
       kYNdPrimeNative, RefuseAt(1, 2)},
      {"YNdPrime(50,0.8,40,0.3,0.5)", Family<YNdPrimeRV>(int16_t{50}, 0.8, int16_t{40}, 0.3, 0.5), kClosedForm,
       kYNdPrimeNative, RefuseAt(2, 0)},
      {"YNdPrime(1000,0.5,1000,0.5,0.5)", Family<YNdPrimeRV>(int16_t{1000}, 0.5, int16_t{1000}, 0.5, 0.5),
       kDetectionHistogram, kYNdPrimeNative, RefuseAt(3, -1)},
      {"YNdPrimeSym(20,1,0.5)", Family<YNdPrimeSymRV>(int16_t{20}, 1.0, 0.5), kClosedForm,
       kYNdPrimeNative, {.index = 0, .value = 0, .resetsLastWarning = kKeepsLastWarning}},
      {"YNdPrimeSym(30,-0.5,0)", Family<YNdPrimeSymRV>(int16_t{30}, -0.5, 0.0), kClosedForm,
       kYNdPrimeNative, {.index = 2, .value = 2, .resetsLastWarning = kKeepsLastWarning}},
      {"APrime(20,0.8,20,0.2)", Family<APrimeRV>(int16_t{20}, 0.8, int16_t{20}, 0.2), kClosedForm,
       kTableNative, RefuseAt(1, 2)},
      {"APrime(150,0.8,150,0.2)", Family<APrimeRV>(int16_t{150}, 0.8, int16_t{150}, 0.2), kClosedForm,
       kTableNative, RefuseAt(2, 0)},
      {"APrime(1000,0.8,1000,0.2)", Family<APrimeRV>(int16_t{1000}, 0.8, int16_t{1000}, 0.2), kClosedForm,
       kTableNative, RefuseAt(3, -1)},
      {"APrimeSym(14,0.8)", Family<APrimeSymRV>(int16_t{14}, 0.8), kClosedForm,
       kTableNative, {.index = 1, .value = 2, .resetsLastWarning = kKeepsLastWarning}},
      {"APrimeSym(27,0.5)", Family<APrimeSymRV>(int16_t{27}, 0.5), kClosedForm,
       kTableNative, {.index = 0, .value = 0, .resetsLastWarning = kKeepsLastWarning}},
      {"PGM(1,1,1,2,1.5)", FromText("PGM(1,1,1,2,1.5)"), kPGMMoments,
       kMixtureNative, {.index = 2, .value = -1, .resetsLastWarning = kKeepsLastWarning}},
      {"PGM(2,10,1,1,2)", FromText("PGM(2,10,1,1,2)"), kPGMMoments,
       kMixtureNative, {.index = 0, .value = 0, .resetsLastWarning = kKeepsLastWarning}},
      {"Convolution(Normal(0,1),Normal(0,1))", FromText("Convolution(Normal(0,1),Normal(0,1))"), kDerivedNumerical,
       kConvolutionNative, {.index = 1, .value = -1}},
      {"Convolution(Exponential(1),Exponential(2))", FromText("Convolution(Exponential(1),Exponential(2))"),
       kDerivedNumerical, kConvolutionNative, {.index = 0, .value = -1}},
      {"Convolution(Normal(0,1),Exponential(1))", FromText("Convolution(Normal(0,1),Exponential(1))"),
       kDerivedNumerical, kConvolutionNative, RefuseAt(2, 0)},
      {"ConvolutionIID(3,Uniform(0,1))", FromText("ConvolutionIID(3,Uniform(0,1))"), kDerivedNumerical,
       kConvolutionNative, {.index = 1, .value = -5}},
      {"Convolution(DiscreteTable,DiscreteTable)", MakeDiscreteConvolution, kClosedForm,
       kDiscreteConvolutionNative, NoExchange(kTestDouble)},
      {"Order(2,Exponential(1),Exponential(2),Exponential(3))",
       FromText("Order(2,Exponential(1),Exponential(2),Exponential(3))"), kDerivedNumerical,
       kOrderNative, {.index = 1, .value = -1}},
      {"OrderIID(5,9,Gamma(2,1))", FromText("OrderIID(5,9,Gamma(2,1))"), kDerivedNumerical,
       kOrderNative, RefuseAt(3, -1)},
      {"OrderIID(2,3,DiscreteTable)", MakeDiscreteOrderIID, kClosedForm, kOrderNative, NoExchange(kTestDouble)},
      {"OrdExp(2,5,1)", FromText("OrdExp(2,5,1)"), kDerivedNumerical, kOrdExpNative, RefuseAt(2, -1)},
      {"OrdBinary(3,4,Normal(0,1),3,Normal(1,2))", FromText("OrdBinary(3,4,Normal(0,1),3,Normal(1,2))"),
       kDerivedNumerical, kOrdBinaryNative, RefuseAt(0, 9)},
      {"Convolution(Binomial(5,0.3),Poisson(2))", FromText("Convolution(Binomial(5,0.3),Poisson(2))"),
       kClosedForm, kDiscreteConvolutionNative, NoExchange(kBasisWithoutExchange)},
      {"OrderIID(1,5,Binomial(50,0.8))", FromText("OrderIID(1,5,Binomial(50,0.8))"), kClosedForm,
       kOrderNative, RefuseAt(3, 2)},
      {"Order(2,Poisson(3),Binomial(10,0.5),Constant(4))",
       FromText("Order(2,Poisson(3),Binomial(10,0.5),Constant(4))"), kClosedForm,
       kOrderNative, {.index = 2, .value = 2}},
      {"OrdBinary(2,3,Binomial(10,0.5),2,Poisson(3))", FromText("OrdBinary(2,3,Binomial(10,0.5),2,Poisson(3))"),
       kClosedForm, kOrdBinaryNative, NoExchange(kBasisWithoutExchange)},
  };
}

/// A family of the registry without a row in one of the two tables, and why.
struct RowExemption {
  FamilyIndex family;
  bool noPropertyRow;
  bool noSweepRow;
  const char* reason;
};

const RowExemption kRowExemptions[] = {
    {kLillieforsFamily, true, false, "its CDF operation is a p-value, which falls as x grows"},
};

/// The family a row's label names: the longest family name that begins it
/// and is followed by the end, "(" or a capitalised qualifier; none for the
/// test objects.
FamilyIndex FamilyOfLabel(const std::string& label) {
  FamilyIndex best = kUnspecifiedFamily;
  size_t bestLength = 0;
  for (const auto& row : FamilyTable) {
    const std::string_view name = row.Name;
    if (row.Code == kUnspecifiedFamily || row.Code == kLastFamily || name.size() <= bestLength) continue;
    if (label.compare(0, name.size(), name) != 0) continue;
    const char next = label.size() > name.size() ? label[name.size()] : '(';
    if (next == '(' || std::isupper(static_cast<unsigned char>(next))) {
      best = row.Code;
      bestLength = name.size();
    }
  }
  return best;
}

TEST(FamilyRegistryTest, EveryFamilyHasAPropertyRowAndASweepRowOrAReason) {
  std::set<FamilyIndex> withPropertyRow;
  for (const FamilyCase& row : AllFamilies()) withPropertyRow.insert(FamilyOfLabel(row.label));
  std::set<FamilyIndex> withSweepRow;
  for (const SweepCase& row : AllSweeps()) withSweepRow.insert(FamilyOfLabel(row.label));
  for (const auto& row : FamilyTable) {
    if (row.Code == kUnspecifiedFamily || row.Code == kLastFamily) continue;
    const RowExemption* exemption = nullptr;
    for (const RowExemption& e : kRowExemptions) {
      if (e.family == row.Code) exemption = &e;
    }
    const bool propertyExempt = exemption != nullptr && exemption->noPropertyRow;
    const bool sweepExempt = exemption != nullptr && exemption->noSweepRow;
    EXPECT_NE(withPropertyRow.count(row.Code) > 0, propertyExempt)
        << row.Name << (propertyExempt ? ": an exemption from the property table, but a row too"
                                       : ": no property row and no exemption");
    EXPECT_NE(withSweepRow.count(row.Code) > 0, sweepExempt)
        << row.Name << (sweepExempt ? ": an exemption from the sweep, but a row too" : ": no sweep row and no exemption");
  }
}

class FamilyPropertyTest : public LibraryTest, public ::testing::WithParamInterface<FamilyCase> {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    rv_ = GetParam().make();
    ASSERT_TRUE(rv_ && rv_->Initialized) << GetParam().label << " refused its parameters";
  }

  const PropertyTolerances& Tolerances() const { return GetParam().tolerances; }

  std::unique_ptr<GenericRV> rv_;
};

TEST_P(FamilyPropertyTest, CdfNonDecreasingWithinUnitInterval) { EXPECT_TRUE(CdfIsMonotone(*rv_, Tolerances().supportEnds)); }

TEST_P(FamilyPropertyTest, InverseCdfInvertsCdf) {
  EXPECT_TRUE(InverseCdfInvertsCdf(*rv_, Tolerances().inverse));
}

TEST_P(FamilyPropertyTest, PdfMatchesCdfDifferences) {
  EXPECT_TRUE(PdfMatchesCdfDifferences(*rv_, Tolerances().density));
}

TEST_P(FamilyPropertyTest, MeanAndVarianceMatchNumericalMoments) {
  EXPECT_TRUE(MomentsMatchNumerical(*rv_, Tolerances().moments));
}

// Fixed default seeds make the draw, and so the verdict, the same on every run.
TEST_P(FamilyPropertyTest, SampleFitsCdf) { EXPECT_TRUE(SampleFitsCdf(*rv_, kSampleSize)); }

TEST_P(FamilyPropertyTest, InverseCdfIsTheBisectionsDouble) { EXPECT_TRUE(InverseCdfIsTheBisectionsDouble(*rv_)); }

TEST_P(FamilyPropertyTest, NativeMarksTheOperationsTheFamilyComputes) {
  EXPECT_TRUE(NativeSetIs(*rv_, GetParam().native));
}

TEST_P(FamilyPropertyTest, RefusedSetParametersKeepsTheObject) {
  EXPECT_TRUE(RefusedSetKeepsState(*rv_, GetParam().refusal));
}

TEST_P(FamilyPropertyTest, SetParametersClearsLastWarningFirst) {
  EXPECT_TRUE(AcceptedSetClearsLastWarning(*rv_, GetParam().refusal));
}

// A second object of the row, evaluated by eight threads at once from its
// first call, answers with the doubles this one gives on its own.
TEST_P(FamilyPropertyTest, EightThreadsGetTheSingleThreadedDoubles) {
  std::unique_ptr<GenericRV> shared = GetParam().make();
  ASSERT_TRUE(shared && shared->Initialized);
  EXPECT_TRUE(ThreadsMatchSingleThreaded(*rv_, *shared, 8));
}

INSTANTIATE_TEST_SUITE_P(Families, FamilyPropertyTest, ::testing::ValuesIn(AllFamilies()),
                         [](const auto& info) { return CaseName(info.param.label); });

}  // namespace
}  // namespace quorv::testing
