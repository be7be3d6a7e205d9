/*
 * Turns a specification text into a random-variable object. Build parses the text, looks up the
 * family and hands the command to DistributionFromParsedCommand, which takes the family's rule
 * from a table, runs its checks and then calls its build function. Composite families send their
 * nested texts back through BasisFromText, so one specification is built by recursion from the
 * inside out. An object that could not be made is a null pointer, while one whose Init refused its
 * values still exists with Initialized false. Messages and LastWarning are shared state, so the
 * order of checks, builds and warnings decides what a caller finds there afterwards.
 */
#include "language/builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "families/continuous/beta_family.h"
#include "families/continuous/exponential_sum_family.h"
#include "families/continuous/gamma_family.h"
#include "families/continuous/location_scale_family.h"
#include "families/continuous/test_statistic_family.h"
#include "families/continuous/triangular_family.h"
#include "families/derived/mixture_rv.h"
#include "families/derived/transformed_family.h"
#include "families/derived/truncated_rv.h"
#include "families/detection/detection_family.h"
#include "families/detection/pgm_rv.h"
#include "families/discrete/discrete_family.h"
#include "families/derived/convolution_family.h"
#include "families/derived/order_family.h"
#include "framework/exponential_rv.h"
#include "framework/messages.h"
#include "framework/normal_rv.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "framework/uniform_rv.h"
#include "language/family_table.h"
#include "language/probability_file.h"

namespace quorv {
namespace {

/// A family's own check before construction: empty when the command passes,
/// else the message to report.
using CheckFn = std::string (*)(const ParsedCommand&);
/// Builds the object from checked arguments; none after its own messages.
using BuildFn = std::unique_ptr<GenericRV> (*)(const ParsedCommand&);

/// How one family's command is checked and turned into an object.
struct ConstructionRule {
  CheckFn Check = nullptr;  // nullptr: no check of its own
  BuildFn Build = nullptr;  // nullptr: the family is not available in this version
  int16_t MinArgs = 0;      // composite families: how many arguments the rule reads by position
  // Entry i - 1 belongs to argument i, and 0 leaves that argument real. SimpleArgumentsPass
  // indexes this array by the argument count, so a simple family with more than five parameters
  // needs a longer array. The widths must match the types its Build function passes to Rounded.
  std::array<uint8_t, 5> IntegerBits{};  // simple families: 16 or 32 where an argument is rounded
};

// Arguments are numbered from 1, as in the family table's parameter lists.
const ParsedArgument& Argument(const ParsedCommand& c, int i) { return c.Args[static_cast<size_t>(i - 1)]; }
double Value(const ParsedCommand& c, int i) { return Argument(c, i).Value; }
// A whole number beyond the specification's limit has the kind LongArg, so it does not count as an
// integer here. UnlessInteger explains that case to the user.
bool IsInteger(const ParsedCommand& c, int i) { return Argument(c, i).Kind == ArgKind::IntegerArg; }
bool IsText(const ParsedCommand& c, int i) { return Argument(c, i).Kind == ArgKind::TextArg; }
bool Between(double x, double lo, double hi) { return x >= lo && x <= hi; }
// Both ends are inclusive, and they are the library's tail probabilities rather than 0 and 1.
// Checks that mean the full closed interval call Between with 0 and 1 instead.
bool IsProbability(double x) { return Between(x, LowerTailProb(), UpperTailProb()); }
// An empty string means the check passed, so every message given here must be non-empty or a
// failure would go unnoticed.
std::string Unless(bool passes, const char* message) { return passes ? std::string() : message; }

/// The family's integer check, and what was wrong with argument i: a whole
/// number beyond the integers of a specification, or a real, for which
/// `realFamily` (when given) is the family to use.
std::string UnlessInteger(const ParsedCommand& c, int i, const char* message, const char* realFamily = nullptr) {
  if (IsInteger(c, i)) return "";
  std::string text = message;
  // The message is extended according to the kind of the argument. A text argument gets no
  // extension, and for simple families it has been turned away before the check runs.
  if (Argument(c, i).Kind == ArgKind::LongArg) {
    text += " " + Argument(c, i).Text + " is a whole number, but beyond the range -" +
            std::to_string(kSpecificationIntegerLimit) + ".." + std::to_string(kSpecificationIntegerLimit) +
            " of the integers a specification takes.";
  } else if (realFamily && Argument(c, i).Kind == ArgKind::RealArg) {
    // For Gamma(2.5,1) the result is "First parameter of Gamma must be an integer. For a real
    // value such as 2.5 use RNGamma(RealNExponentials,Rate)."
    text += std::string(" For a real value such as ") + Argument(c, i).Text + " use " + realFamily + ".";
  }
  return text;
}

/// Whether argument i, rounded to the nearest integer (ties to even), fits
/// in a signed integer of `bits` bits; 0 bits means the argument stays real.
bool FitsRounded(const ParsedCommand& c, int i, uint8_t bits) {
  // The range is tested after rounding, because the rounded value is what gets converted. With 16
  // bits, 32767.4 becomes 32767 and fits, while 32767.5 is a tie that goes to the even 32768 and
  // does not. A NaN fails both comparisons and is refused.
  double r = std::nearbyint(Value(c, i));
  if (bits == 16) return r >= std::numeric_limits<int16_t>::min() && r <= std::numeric_limits<int16_t>::max();
  if (bits == 32) return r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max();
  return true;
}

std::string OutOfRangeMessage(uint8_t bits) {
  // The width is a uint8_t, which to_string takes as an int, so it prints as a number and not as a
  // character.
  return "Parameter value out of range for a " + std::to_string(bits) + "-bit integer.";
}

/// Argument i rounded to Int; only after FitsRounded has passed for it.
template <class Int>
Int Rounded(const ParsedCommand& c, int i) {
  // Converting a double outside the range of Int is undefined behaviour in C++, which is why the
  // range test has to come first and with the same width.
  return static_cast<Int>(std::nearbyint(Value(c, i)));
}

/// A new object of the family's type, initialised with `parameters`; returned
/// even when its Init refuses them.
template <class RV, class... Params>
std::unique_ptr<GenericRV> Made(Params... parameters) {
  auto rv = std::make_unique<RV>();
  // Init's outcome is not tested here. A refusal shows in the object's Initialized flag, which
  // Build reads at the end. The parameters arrive with the exact types the caller passed, so an
  // int16_t stays an int16_t.
  rv->Init(parameters...);
  return rv;
}

// The families' own checks.
std::string CheckGamma(const ParsedCommand& c) {
  return UnlessInteger(c, 1, "First parameter of Gamma must be an integer.", "RNGamma(RealNExponentials,Rate)");
}
std::string CheckF(const ParsedCommand& c) {
  // One message serves both parameters, so it does not say which was wrong, and a whole number
  // that is too large gets no range hint.
  return Unless(IsInteger(c, 1) && IsInteger(c, 2), "Parameters of F distribution must be integers.");
}
std::string Checkt(const ParsedCommand& c) {
  return UnlessInteger(c, 1, "Parameter of t distribution must be an integer.");
}
std::string CheckGeary(const ParsedCommand& c) {
  return UnlessInteger(c, 1, "SampleSize parameter of Geary distribution must be an integer.");
}
std::string CheckLilliefors(const ParsedCommand& c) {
  return UnlessInteger(c, 1, "SampleSize parameter of Lilliefors distribution must be an integer.");
}
std::string CheckChiSquare(const ParsedCommand& c) {
  return UnlessInteger(c, 1, "df parameter of ChiSquare distribution must be an integer.");
}
std::string CheckrPearson(const ParsedCommand& c) {
  // The kind is tested as well as the value, so 5.5 is refused and not rounded. The smallest
  // sample size accepted is 3.
  return Unless(IsInteger(c, 1) && Value(c, 1) >= 3, "SampleSize parameter of rPearson distribution must be an integer > 2.");
}
std::string CheckWeibull(const ParsedCommand& c) {
  // Only the first two parameters are limited here; the third goes to Init as given.
  return Unless(Value(c, 1) > 0 && Value(c, 2) > 0, "Scale & Power parameters of Weibull distribution must be > 0.");
}
std::string CheckZfromP(const ParsedCommand& c) {
  // Argument 2 must lie within both tail limits, while argument 3 may go down to exactly 0.
  // Argument 1 is limited only by the 16-bit range set in MakeRules.
  return Unless(IsProbability(Value(c, 2)) && Between(Value(c, 3), 0, UpperTailProb()),
                "Illegal parameters of ZfromP distribution.");
}
std::string CheckYNdPrime(const ParsedCommand& c) {
  // Arguments 1 and 3 are compared before rounding, so 0.9 is refused although it would round to
  // 1.
  bool legal = Value(c, 1) >= 1 && IsProbability(Value(c, 2)) && Value(c, 3) >= 1 && IsProbability(Value(c, 4)) &&
               Between(Value(c, 5), 0, UpperTailProb());
  return Unless(legal, "Illegal parameters of YNdPrime distribution.");
}
std::string CheckYNdPrimeSym(const ParsedCommand& c) {
  return Unless(Value(c, 1) >= 1 && Value(c, 3) <= 1, "Illegal parameters of YNdPrimeSym distribution.");
}
std::string CheckAPrime(const ParsedCommand& c) {
  // Here the probabilities may be exactly 0 or 1, unlike those of YNdPrime, which must stay within
  // the tail limits.
  bool legal = Value(c, 1) >= 1 && Between(Value(c, 2), 0, 1) && Value(c, 3) >= 1 && Between(Value(c, 4), 0, 1);
  return Unless(legal, "Illegal parameters of APrime distribution.");
}
std::string CheckAPrimeSym(const ParsedCommand& c) {
  return Unless(Value(c, 1) >= 1 && Between(Value(c, 2), 0, 1), "Illegal parameters of APrimeSym distribution.");
}
std::string CheckPoisson(const ParsedCommand& c) {
  return Unless(Value(c, 1) > 0, "Illegal parameters of Poisson distribution.");
}
std::string CheckBinomial(const ParsedCommand& c) {
  // The first parameter need not be written as an integer. It is compared with 1 as given and
  // rounded later, so 2.5 passes and becomes 2, while 0.8 is refused.
  return Unless(Value(c, 1) >= 1 && Between(Value(c, 2), 0, 1), "Illegal parameters of Binomial distribution.");
}
// The record holds at most 20 copies of the basis.
std::string CheckConvolutionIID(const ParsedCommand& c) {
  // The count is tested first, so that the && chain stops before it looks at arguments the command
  // does not have.
  bool legal = c.NArgs == 2 && IsInteger(c, 1) && IsText(c, 2) && Value(c, 1) <= kMaxArgs;
  return Unless(legal, "Illegal argument list for ConvolutionIID");
}
std::string CheckPGM(const ParsedCommand& c) {
  // Arguments 1 and 2 must be integers, and the other three may be of any kind but text. Whether
  // the first two fit in 16 bits is left to BuildPGM.
  bool legal = c.NArgs == 5 && IsInteger(c, 1) && IsInteger(c, 2) && !IsText(c, 3) && !IsText(c, 4) && !IsText(c, 5);
  return Unless(legal, "Illegal argument list for PGMDurEff.");
}
std::string CheckBins(const ParsedCommand& c) { return Unless(c.NArgs == 1, "Illegal argument list for Bins"); }
std::string CheckVals(const ParsedCommand& c) { return Unless(c.NArgs == 1, "Illegal argument list for List"); }

// The construction of the families available now.
std::unique_ptr<GenericRV> BuildUniform(const ParsedCommand& c) { return Made<UniformRV>(Value(c, 1), Value(c, 2)); }
std::unique_ptr<GenericRV> BuildTriangular(const ParsedCommand& c) {
  return Made<TriangularRV>(Value(c, 1), Value(c, 2));
}
std::unique_ptr<GenericRV> BuildTriangularG(const ParsedCommand& c) {
  return Made<TriangularGRV>(Value(c, 1), Value(c, 2), Value(c, 3));
}
std::unique_ptr<GenericRV> BuildExponential(const ParsedCommand& c) { return Made<ExponentialRV>(Value(c, 1)); }
std::unique_ptr<GenericRV> BuildExpSum(const ParsedCommand& c) { return Made<ExpSumRV>(Value(c, 1), Value(c, 2)); }
std::unique_ptr<GenericRV> BuildExpSumT(const ParsedCommand& c) {
  return Made<ExpSumTRV>(Value(c, 1), Value(c, 2), Value(c, 3));
}
std::unique_ptr<GenericRV> BuildNormal(const ParsedCommand& c) { return Made<NormalRV>(Value(c, 1), Value(c, 2)); }
std::unique_ptr<GenericRV> BuildExGaussian(const ParsedCommand& c) {
  return Made<ExGaussianRV>(Value(c, 1), Value(c, 2), Value(c, 3));
}
std::unique_ptr<GenericRV> BuildExGaussRat(const ParsedCommand& c) {
  return Made<ExGaussRatRV>(Value(c, 1), Value(c, 2), Value(c, 3));
}
// Rounded is allowed here because MakeRules lists 16 bits for argument 1 and SimpleArgumentsPass
// has tested it. Changing the type in one place without the other would break that guarantee. The
// same pairing holds for the other simple families that round.
std::unique_ptr<GenericRV> BuildGamma(const ParsedCommand& c) { return Made<GammaRV>(Rounded<int16_t>(c, 1), Value(c, 2)); }
std::unique_ptr<GenericRV> BuildRNGamma(const ParsedCommand& c) { return Made<RNGammaRV>(Value(c, 1), Value(c, 2)); }
std::unique_ptr<GenericRV> BuildLogNormal(const ParsedCommand& c) {
  return Made<LogNormalRV>(Value(c, 1), Value(c, 2));
}
std::unique_ptr<GenericRV> BuildChiSquare(const ParsedCommand& c) { return Made<ChiSquareRV>(Rounded<int16_t>(c, 1)); }
std::unique_ptr<GenericRV> BuildConstant(const ParsedCommand& c) { return Made<ConstantRV>(Value(c, 1)); }
std::unique_ptr<GenericRV> BuildPoisson(const ParsedCommand& c) { return Made<PoissonRV>(Value(c, 1)); }
std::unique_ptr<GenericRV> BuildBinomial(const ParsedCommand& c) {
  // The first parameter is 32 bits wide, not 16, so counts above 32767 are accepted; its rule in
  // MakeRules says 32 to match.
  return Made<BinomialRV>(Rounded<int32_t>(c, 1), Value(c, 2));
}
// The argument's text is the file's name. Only the number of arguments has been checked at this
// point, not whether the file can be read.
std::unique_ptr<GenericRV> BuildBins(const ParsedCommand& c) { return BinsFromFile(Argument(c, 1).Text); }
std::unique_ptr<GenericRV> BuildVals(const ParsedCommand& c) { return ValsFromFile(Argument(c, 1).Text); }
std::unique_ptr<GenericRV> BuildBeta(const ParsedCommand& c) { return Made<BetaRV>(Value(c, 1), Value(c, 2)); }
std::unique_ptr<GenericRV> BuildF(const ParsedCommand& c) {
  // The values are made whole through int32_t first and then widened again, because FRV is
  // initialised with doubles.
  return Made<FRV>(static_cast<double>(Rounded<int32_t>(c, 1)), static_cast<double>(Rounded<int32_t>(c, 2)));
}
std::unique_ptr<GenericRV> Buildt(const ParsedCommand& c) { return Made<tRV>(Rounded<int16_t>(c, 1)); }
std::unique_ptr<GenericRV> BuildWeibull(const ParsedCommand& c) {
  return Made<WeibullRV>(Value(c, 1), Value(c, 2), Value(c, 3));
}
std::unique_ptr<GenericRV> BuildExpoNo(const ParsedCommand& c) { return Made<ExpoNoRV>(Value(c, 1), Value(c, 2)); }
std::unique_ptr<GenericRV> BuildLaplace(const ParsedCommand& c) { return Made<LaplaceRV>(Value(c, 1), Value(c, 2)); }
std::unique_ptr<GenericRV> BuildLogistic(const ParsedCommand& c) { return Made<LogisticRV>(Value(c, 1), Value(c, 2)); }
std::unique_ptr<GenericRV> BuildCauchy(const ParsedCommand& c) { return Made<CauchyRV>(Value(c, 1), Value(c, 2)); }
std::unique_ptr<GenericRV> BuildRayleigh(const ParsedCommand& c) { return Made<RayleighRV>(Value(c, 1)); }
std::unique_ptr<GenericRV> BuildExtremeVal(const ParsedCommand& c) {
  return Made<ExtremeValRV>(Value(c, 1), Value(c, 2));
}
std::unique_ptr<GenericRV> BuildCosine(const ParsedCommand&) { return Made<CosineRV>(); }
std::unique_ptr<GenericRV> BuildGeary(const ParsedCommand& c) { return Made<GearyRV>(Rounded<int16_t>(c, 1)); }
std::unique_ptr<GenericRV> BuildLilliefors(const ParsedCommand& c) { return Made<LillieforsRV>(Rounded<int16_t>(c, 1)); }
std::unique_ptr<GenericRV> BuildStudRng(const ParsedCommand& c) {
  // This family has no check of its own, so a real argument is rounded without a message: 3.6
  // becomes 4, where Gamma would refuse it.
  return Made<StudRngRV>(Rounded<int16_t>(c, 1), Rounded<int16_t>(c, 2));
}
std::unique_ptr<GenericRV> BuildrPearson(const ParsedCommand& c) { return Made<rPearsonRV>(Rounded<int16_t>(c, 1)); }
std::unique_ptr<GenericRV> BuildZfromP(const ParsedCommand& c) {
  return Made<ZfromPRV>(Rounded<int16_t>(c, 1), Value(c, 2), Value(c, 3));
}
std::unique_ptr<GenericRV> BuildYNdPrime(const ParsedCommand& c) {
  // Arguments 1 and 3 are rounded and the others stay real, which is the pattern {16, 0, 16} of
  // its rule.
  return Made<YNdPrimeRV>(Rounded<int16_t>(c, 1), Value(c, 2), Rounded<int16_t>(c, 3), Value(c, 4), Value(c, 5));
}
std::unique_ptr<GenericRV> BuildYNdPrimeSym(const ParsedCommand& c) {
  return Made<YNdPrimeSymRV>(Rounded<int16_t>(c, 1), Value(c, 2), Value(c, 3));
}
std::unique_ptr<GenericRV> BuildAPrime(const ParsedCommand& c) {
  return Made<APrimeRV>(Rounded<int16_t>(c, 1), Value(c, 2), Rounded<int16_t>(c, 3), Value(c, 4));
}
std::unique_ptr<GenericRV> BuildAPrimeSym(const ParsedCommand& c) {
  return Made<APrimeSymRV>(Rounded<int16_t>(c, 1), Value(c, 2));
}

// The derived families: each builds its bases from nested specifications.

/// The numbers at the given argument positions of a composite family: text
/// there would otherwise stand for 0 unnoticed.
bool NumericAt(int familyIndex, const ParsedCommand& c, std::initializer_list<int> positions) {
  // The positions are read without a look at NArgs, so the family's MinArgs must cover the highest
  // one listed. The first text argument found ends the test, so there is one report at most.
  for (int i : positions) {
    if (IsText(c, i)) {
      ReportSyntaxError(familyIndex, "Nonnumeric parameters are not allowed!");
      return false;
    }
  }
  return true;
}

/// The basis of a transformed or truncated family, from argument 1; none
/// after `failure` when it cannot be built.
std::unique_ptr<GenericRV> BasisOf(const ParsedCommand& c, const char* failure) {
  // Only a missing basis counts as a failure here. A basis that exists but whose Init refused its
  // values is passed on, and the object built over it has to deal with that.
  std::unique_ptr<GenericRV> basis = BasisFromText(Argument(c, 1).Text);
  if (!basis) WriteMessageLine(failure);
  return basis;
}

constexpr const char* kPretransformedFailure = "Error initializing pretransformed distribution.";
constexpr const char* kUntruncatedFailure = "Error initializing untruncated distribution.";

/// A transformed family's object over the basis of argument 1, initialised
/// with `parameters`.
template <class RV, class... Params>
std::unique_ptr<GenericRV> Transformed(const ParsedCommand& c, Params... parameters) {
  auto rv = std::make_unique<RV>();
  // The basis has to be in place before Init runs, since the transformed object is defined over
  // it. The object owns its basis, and the early return below releases both.
  rv->PreTransRV = BasisOf(c, kPretransformedFailure);
  if (!rv->PreTransRV) return nullptr;
  rv->Init(parameters...);
  return rv;
}

std::unique_ptr<GenericRV> BuildLinearTrans(const ParsedCommand& c) {
  // The numbers are tested before the basis is built, so a wrong argument is reported without the
  // work and messages of a nested construction.
  if (!NumericAt(kLinearTransFamily, c, {2, 3})) return nullptr;
  return Transformed<LinearTransRV>(c, Value(c, 2), Value(c, 3));
}
std::unique_ptr<GenericRV> BuildInverseTrans(const ParsedCommand& c) { return Transformed<InverseTransRV>(c); }
std::unique_ptr<GenericRV> BuildExpTrans(const ParsedCommand& c) { return Transformed<ExpTransRV>(c); }
std::unique_ptr<GenericRV> BuildLnTrans(const ParsedCommand& c) { return Transformed<LnTransRV>(c); }
std::unique_ptr<GenericRV> BuildPowerTrans(const ParsedCommand& c) {
  if (!NumericAt(kPowerTransFamily, c, {2})) return nullptr;
  return Transformed<PowerTransRV>(c, Value(c, 2));
}

std::unique_ptr<GenericRV> BuildTruncated(const ParsedCommand& c) {
  if (!NumericAt(kTruncatedFamily, c, {2, 3})) return nullptr;
  auto rv = std::make_unique<TruncatedRV>();
  rv->Basis = BasisOf(c, kUntruncatedFailure);
  // As with the transformed families, the basis is attached and known to exist before Init
  // receives the two cutoffs.
  if (!rv->Basis) return nullptr;
  rv->Init(Value(c, 2), Value(c, 3));
  return rv;
}

std::unique_ptr<GenericRV> BuildTruncatedP(const ParsedCommand& c) {
  if (!NumericAt(kTruncatedPFamily, c, {2, 3})) return nullptr;
  // The basis's quantile function is asked only for probabilities.
  if (!Between(Value(c, 2), 0, 1) || !Between(Value(c, 3), 0, 1)) {
    ReportSyntaxError(kTruncatedPFamily, "Probabilities of TruncatedP must lie between 0 and 1.");
    return nullptr;
  }
  // The basis is built only after both probabilities have passed, and its ownership then moves to
  // TruncatedAtProbabilities, which makes the truncated object.
  std::unique_ptr<GenericRV> basis = BasisOf(c, kUntruncatedFailure);
  if (!basis) return nullptr;
  return TruncatedAtProbabilities(std::move(basis), Value(c, 2), Value(c, 3));
}

/// p1,B1,p2,B2,...: a missing last probability is 1 minus the others. Every
/// component must be built and initialised. Probabilities that do not add up
/// to 1 are warned about once, here, and used as given.
std::unique_ptr<GenericRV> BuildMixture(const ParsedCommand& c) {
  // Rounding up counts a last component that has no probability of its own. Four arguments give 5
  // / 2 = 2 components, and three give 4 / 2 = 2 as well, the second of them without a weight.
  const int components = (c.NArgs + 1) / 2;
  auto rv = std::make_unique<MixtureRV>();
  double given = 0;
  int next = 1;
  for (int i = 1; i <= components; ++i) {
    // This remainder is kept only for a last component without a probability; otherwise the given
    // number replaces it below.
    double weight = 1 - given;
    // An even count means that every component has its probability. For Mixture(0.3,A,B) there are
    // three arguments: the first pass reads 0.3 and A and leaves next at 3, and the second skips
    // this block, keeps the weight 0.7 and reads B.
    if (i < components || c.NArgs % 2 == 0) {
      ArgKind kind = Argument(c, next).Kind;
      if (kind != ArgKind::IntegerArg && kind != ArgKind::RealArg) {
        ReportSyntaxError(kMixtureFamily, "Mixture probabilities must be real numbers.");
        return nullptr;
      }
      // The position moves past the probability, so that next points at the component's text when
      // it is read below.
      weight = Value(c, next++);
      given += weight;
    }
    // This also catches a remainder below zero: with 0.7 and 0.6 given and the last probability
    // missing, the last weight would be about -0.3.
    if (weight < 0) {
      ReportSyntaxError(kMixtureFamily, "Mixture probabilities must not be negative.");
      return nullptr;
    }
    std::unique_ptr<GenericRV> component = BasisFromText(Argument(c, next++).Text);
    // Stricter than the other composites: a component that exists but refused its values also ends
    // the construction.
    if (!component || !component->Initialized) {
      WriteMessageLine("Error initializing basis distribution " + IntegerString(i));
      return nullptr;
    }
    // Ownership of the component moves into the mixture, so an early return in a later pass frees
    // the components added so far.
    rv->AddComponent(weight, std::move(component));
  }
  if (!rv->Init()) return nullptr;
  rv->CheckSum();
  return rv;
}

// The convolutions and order statistics.
/// Argument i rounded to 16 bits for a composite's Init; false (after the
/// family's syntax report) when it does not fit.
bool Rounded16(int familyIndex, const ParsedCommand& c, int i, int16_t& value) {
  // Composite families do their range test here, because the IntegerBits of a rule are read only
  // for simple families. On failure the output value is left untouched.
  if (!FitsRounded(c, i, 16)) {
    ReportSyntaxError(familyIndex, OutOfRangeMessage(16));
    return false;
  }
  value = Rounded<int16_t>(c, i);
  return true;
}

/// Convolution(B1,...,BK) is Convolution(B1, Convolution(B2,...,BK)): the
/// second basis is built from that text, then the first.
std::unique_ptr<GenericRV> BuildConvolution(const ParsedCommand& c) {
  // The object is made before its bases because its FamilyText is needed to write the nested
  // specification.
  auto rv = std::make_unique<ConvolutionRV>();
  std::unique_ptr<GenericRV> second;
  if (c.NArgs == 2) {
    second = ConvolutionFromText(Argument(c, 2).Text);
  } else if (c.NArgs > 2) {
    // Convolution(A,B,C) gives the text "Convolution(B,C)" here: each argument is followed by a
    // comma, and the last comma is then turned into the closing parenthesis. Building that text
    // comes back to this function with one argument fewer, until two are left.
    std::string text = rv->FamilyText + "(";
    for (int i = 2; i <= c.NArgs; ++i) text += Argument(c, i).Text + ",";
    text.back() = ')';
    second = ConvolutionFromText(text);
  }
  // The first basis is tried only when the second was built, so a failure is not followed by
  // messages about the other. With fewer than two arguments second stays empty, and the message
  // below reports it.
  std::unique_ptr<GenericRV> first = second && c.NArgs >= 1 ? ConvolutionFromText(Argument(c, 1).Text) : nullptr;
  if (!first || !second) {
    WriteMessageLine("Error initializing Convolution basis distribution.");
    return nullptr;
  }
  // Both bases move into the object before Init, which takes no parameters and has only them to
  // work from.
  rv->AttachBases(std::move(first), std::move(second));
  rv->Init();
  return rv;
}

/// N copies of the basis, as if written out: the convolution rule does the rest.
std::unique_ptr<GenericRV> BuildConvolutionIID(const ParsedCommand& c) {
  ParsedCommand copies = c;
  int16_t n = Rounded<int16_t>(c, 1);  // the check held it to 1..20 already
  copies.NArgs = std::max<int16_t>(n, 0);
  // Args[1] is argument 2, the basis. With n = 3 the first three entries all hold its text, and
  // BuildConvolution nests them as B, Convolution(B,B). Each copy is therefore parsed and built as
  // an object of its own.
  for (int i = 0; i < copies.NArgs; ++i) copies.Args[static_cast<size_t>(i)] = c.Args[1];
  return BuildConvolution(copies);
}

std::unique_ptr<GenericRV> BuildOrder(const ParsedCommand& c) {
  int16_t i = 0;
  if (!Rounded16(kOrderFamily, c, 1, i)) return nullptr;
  std::vector<std::unique_ptr<GenericRV>> bases;
  for (int j = 2; j <= c.NArgs; ++j) {
    // The result is stored first and tested in place, so a failed basis ends the loop, and the
    // vector frees those already built.
    bases.push_back(BasisFromText(Argument(c, j).Text));
    if (!bases.back()) {
      WriteMessageLine("Error initializing Order Basis distribution.");
      return nullptr;
    }
  }
  auto rv = std::make_unique<OrderRV>();
  rv->AttachBases(std::move(bases));
  // The second number is how many bases there are, which is every argument but the first.
  // Order(2,A,B,C) calls Init(2, 3).
  rv->Init(i, static_cast<int16_t>(c.NArgs - 1));
  return rv;
}

std::unique_ptr<GenericRV> BuildPGM(const ParsedCommand& c) {
  int16_t crit = 0;
  int16_t nGrains = 0;
  // The || stops at the first argument that does not fit, so only one syntax error is reported.
  if (!Rounded16(kPGMFamily, c, 1, crit) || !Rounded16(kPGMFamily, c, 2, nGrains)) return nullptr;
  return Made<PGMRV>(crit, nGrains, Value(c, 3), Value(c, 4), Value(c, 5));
}

std::unique_ptr<GenericRV> BuildOrderIID(const ParsedCommand& c) {
  int16_t i = 0;
  int16_t n = 0;
  if (!Rounded16(kOrderIIDFamily, c, 1, i) || !Rounded16(kOrderIIDFamily, c, 2, n)) return nullptr;
  std::unique_ptr<GenericRV> basis = BasisFromText(Argument(c, 3).Text);
  if (!basis) {
    WriteMessageLine("Error initializing OrderIID Basis distribution.");
    return nullptr;
  }
  auto rv = std::make_unique<OrderIIDRV>();
  // AttachBasis takes ownership, so the basis pointer is empty after this line. Init follows with
  // the bases' count n, although a single basis object stands for all of them.
  rv->AttachBasis(std::move(basis));
  rv->Init(i, n);
  return rv;
}

std::unique_ptr<GenericRV> BuildOrdExp(const ParsedCommand& c) {
  int16_t i = 0;
  int16_t n = 0;
  if (!Rounded16(kOrdExpFamily, c, 1, i) || !Rounded16(kOrdExpFamily, c, 2, n)) return nullptr;
  // Argument 3 is a number and not a nested specification, so the exponential basis is made
  // directly, without parsing. The same value initialises the basis and the order statistic, and
  // the two must stay equal.
  auto basis = std::make_unique<ExponentialRV>();
  basis->Init(Value(c, 3));
  auto rv = std::make_unique<OrdExpRV>();
  rv->AttachBasis(std::move(basis));
  rv->Init(i, n, Value(c, 3));
  return rv;
}

std::unique_ptr<GenericRV> BuildOrdBinary(const ParsedCommand& c) {
  int16_t i = 0;
  int16_t n1 = 0;
  int16_t n2 = 0;
  // Arguments 1, 2 and 4 are numbers, and 3 and 5 are the bases. OrdBinary(2,3,A,4,B) gives i = 2,
  // n1 = 3 with A, and n2 = 4 with B.
  if (!Rounded16(kOrdBinaryFamily, c, 1, i) || !Rounded16(kOrdBinaryFamily, c, 2, n1) ||
      !Rounded16(kOrdBinaryFamily, c, 4, n2)) {
    return nullptr;
  }
  std::unique_ptr<GenericRV> basis1 = BasisFromText(Argument(c, 3).Text);
  std::unique_ptr<GenericRV> basis2 = basis1 ? BasisFromText(Argument(c, 5).Text) : nullptr;
  if (!basis1 || !basis2) {
    WriteMessageLine("Error initializing OrdBinary Basis distribution.");
    return nullptr;
  }
  auto rv = std::make_unique<OrdBinaryRV>();
  rv->AttachBases(std::move(basis1), std::move(basis2));
  rv->Init(i, n1, n2);
  return rv;
}

/// The construction rules, indexed by family. A family that lands sets its
/// Build here.
constexpr std::array<ConstructionRule, kFamilyCount> MakeRules() {
  // Every entry starts empty. A family without a line below keeps a null Build, which
  // DistributionFromParsedCommand reports as not available.
  std::array<ConstructionRule, kFamilyCount> r{};
  r[kUniformFamily] = {nullptr, BuildUniform};
  r[kTriangularFamily] = {nullptr, BuildTriangular};
  r[kTriangularGFamily] = {nullptr, BuildTriangularG};
  r[kExponentialFamily] = {nullptr, BuildExponential};
  r[kExpSumFamily] = {nullptr, BuildExpSum};
  r[kExpSumTFamily] = {nullptr, BuildExpSumT};
  r[kNormalFamily] = {nullptr, BuildNormal};
  r[kExGaussianFamily] = {nullptr, BuildExGaussian};
  r[kExGaussRatFamily] = {nullptr, BuildExGaussRat};
  // The fields are Check, Build, MinArgs and IntegerBits in that order. Widths that are not listed
  // are 0, so here only argument 1 is rounded and argument 2 stays real.
  r[kGammaFamily] = {CheckGamma, BuildGamma, 0, {16}};
  r[kRNGammaFamily] = {nullptr, BuildRNGamma};
  r[kLogNormalFamily] = {nullptr, BuildLogNormal};
  r[kBetaFamily] = {nullptr, BuildBeta};
  r[kFFamily] = {CheckF, BuildF, 0, {32, 32}};
  r[ktFamily] = {Checkt, Buildt, 0, {16}};
  r[kGearyFamily] = {CheckGeary, BuildGeary, 0, {16}};
  r[kLillieforsFamily] = {CheckLilliefors, BuildLilliefors, 0, {16}};
  r[kChiSquareFamily] = {CheckChiSquare, BuildChiSquare, 0, {16}};
  r[kConstantFamily] = {nullptr, BuildConstant};
  r[kStudRngFamily] = {nullptr, BuildStudRng, 0, {16, 16}};
  r[krPearsonFamily] = {CheckrPearson, BuildrPearson, 0, {16}};
  r[kWeibullFamily] = {CheckWeibull, BuildWeibull};
  r[kZfromPFamily] = {CheckZfromP, BuildZfromP, 0, {16}};
  r[kYNdPrimeFamily] = {CheckYNdPrime, BuildYNdPrime, 0, {16, 0, 16}};
  r[kYNdPrimeSymFamily] = {CheckYNdPrimeSym, BuildYNdPrimeSym, 0, {16}};
  r[kAPrimeFamily] = {CheckAPrime, BuildAPrime, 0, {16, 0, 16}};
  r[kAPrimeSymFamily] = {CheckAPrimeSym, BuildAPrimeSym, 0, {16}};
  r[kPoissonFamily] = {CheckPoisson, BuildPoisson};
  r[kBinomialFamily] = {CheckBinomial, BuildBinomial, 0, {32}};
  r[kBinsFamily] = {CheckBins, BuildBins};
  r[kValsFamily] = {CheckVals, BuildVals};
  r[kExpoNoFamily] = {nullptr, BuildExpoNo};
  r[kLaplaceFamily] = {nullptr, BuildLaplace};
  r[kLogisticFamily] = {nullptr, BuildLogistic};
  r[kCauchyFamily] = {nullptr, BuildCauchy};
  r[kRayleighFamily] = {nullptr, BuildRayleigh};
  r[kExtremeValFamily] = {nullptr, BuildExtremeVal};
  r[kCosineFamily] = {nullptr, BuildCosine};
  // The third field must reach at least the highest argument position the Build function reads,
  // here 3, because nothing later looks whether that argument is there.
  r[kLinearTransFamily] = {nullptr, BuildLinearTrans, 3};
  r[kInverseTransFamily] = {nullptr, BuildInverseTrans, 1};
  r[kExpTransFamily] = {nullptr, BuildExpTrans, 1};
  r[kLnTransFamily] = {nullptr, BuildLnTrans, 1};
  r[kPowerTransFamily] = {nullptr, BuildPowerTrans, 2};
  r[kTruncatedFamily] = {nullptr, BuildTruncated, 3};
  r[kTruncatedPFamily] = {nullptr, BuildTruncatedP, 3};
  r[kMixtureFamily] = {nullptr, BuildMixture, 1};
  // No minimum is set, because BuildConvolution copes with too few arguments itself and reports
  // them in its own words.
  r[kConvolutionFamily] = {nullptr, BuildConvolution};
  r[kConvolutionIIDFamily] = {CheckConvolutionIID, BuildConvolutionIID};
  r[kOrderFamily] = {nullptr, BuildOrder, 2};
  r[kOrderIIDFamily] = {nullptr, BuildOrderIID, 3};
  r[kOrdExpFamily] = {nullptr, BuildOrdExp, 3};
  r[kOrdBinaryFamily] = {nullptr, BuildOrdBinary, 5};
  r[kPGMFamily] = {CheckPGM, BuildPGM};
  return r;
}

constexpr std::array<ConstructionRule, kFamilyCount> kRules = MakeRules();

std::string FamilyName(int familyIndex) { return std::string(FamilyTable[static_cast<size_t>(familyIndex)].Name); }

/// The generic checks of a simple family: count, numbers only, its own check,
/// then the range of each argument that is rounded to an integer.
bool SimpleArgumentsPass(int familyIndex, const ParsedCommand& c, const ConstructionRule& rule) {
  // The count comes first, since the family's own check and its Build read arguments by position
  // and rely on all of them being there.
  if (c.NArgs != FamilyTable[static_cast<size_t>(familyIndex)].NParams) {
    ReportSyntaxError(familyIndex, "Incorrect number of parameters for distribution.");
    return false;
  }
  for (int i = 1; i <= c.NArgs; ++i) {
    // Texts are turned away before the family's check, which would otherwise compare a value that
    // stands for no number.
    if (IsText(c, i)) {
      ReportSyntaxError(familyIndex, "Nonnumeric parameters are not allowed!");
      return false;
    }
  }
  std::string problem = rule.Check ? rule.Check(c) : std::string();
  for (int i = 1; problem.empty() && i <= c.NArgs; ++i) {
    // The loop ends at the first problem, so a message from the family's own check is never
    // replaced by a range message.
    uint8_t bits = rule.IntegerBits[static_cast<size_t>(i - 1)];
    if (!FitsRounded(c, i, bits)) problem = OutOfRangeMessage(bits);
  }
  if (!problem.empty()) ReportSyntaxError(familyIndex, problem);
  return problem.empty();
}

/// The checks of a composite or file family: the arguments its rule reads by
/// position must be there, and its own check (a single message line).
bool CompositeArgumentsPass(int familyIndex, const ParsedCommand& c, const ConstructionRule& rule) {
  // This is only a lower limit. Families that need an exact count, such as PGMDurEff, test it in
  // their own check.
  if (c.NArgs < rule.MinArgs) {
    std::string needed = std::to_string(rule.MinArgs) + (rule.MinArgs == 1 ? " argument." : " arguments.");
    ReportSyntaxError(familyIndex, "Missing argument: " + FamilyName(familyIndex) + " needs at least " + needed);
    return false;
  }
  std::string problem = rule.Check ? rule.Check(c) : std::string();
  if (!problem.empty()) WriteMessageLine(problem);
  return problem.empty();
}

/// How deeply the parentheses of a specification nest.
int NestingDepth(const std::string& text) {
  int depth = 0;
  int deepest = 0;
  for (char c : text) {
    // The depth is raised before it is compared, so Convolution(Normal(0,1),Uniform(0,1)) gives 2
    // and a text without parentheses gives 0. Unbalanced parentheses are not judged here; that is
    // the parser's task.
    if (c == '(') deepest = std::max(deepest, ++depth);
    else if (c == ')') --depth;
  }
  return deepest;
}

/// Each level of a specification is one level of the builder's recursion
/// (and of the objects' calls into their bases), so a depth far beyond any
/// real use is refused before it can exhaust the stack.
constexpr int kMaxNestingDepth = 100;

// A depth of exactly 100 is still accepted, and 101 is refused.
bool NestedTooDeeply(const std::string& text) { return NestingDepth(text) > kMaxNestingDepth; }

std::unique_ptr<GenericRV> Failed() {
  // Only the level is set and no message is written, because the step that failed has its own
  // message.
  Quorv().LastWarning = WarningLevel::kNotBuilt;
  return nullptr;
}

}  // namespace

std::unique_ptr<GenericRV> DistributionFromParsedCommand(int familyIndex, const ParsedCommand& command) {
  // The index is tested before it is used on the rule table and the family table; both ends of
  // this range are excluded.
  if (familyIndex <= kUnspecifiedFamily || familyIndex >= kLastFamily) return Failed();
  const ConstructionRule& rule = kRules[static_cast<size_t>(familyIndex)];
  // The two kinds differ in what they demand: a simple family needs an exact count of numbers,
  // while a composite family may take texts and a varying count.
  bool passes = IsSimpleFamily(familyIndex) ? SimpleArgumentsPass(familyIndex, command, rule)
                                            : CompositeArgumentsPass(familyIndex, command, rule);
  if (!passes) return Failed();
  // This comes after the argument checks, so a command with wrong arguments hears about those
  // first. Calling a null function pointer would be undefined behaviour.
  if (!rule.Build) {
    WriteMessageLine("Distribution family " + FamilyName(familyIndex) + " is not available in this version.");
    return Failed();
  }
  std::unique_ptr<GenericRV> rv = rule.Build(command);
  // A build function gives none only when the object could not be made. An object that refused its
  // parameters passes here and goes on to AcceptSupport.
  if (!rv) return Failed();
  // Every level of a specification meets the support rule before a composite
  // built on it sees it.
  rv->AcceptSupport();
  return rv;
}

std::unique_ptr<GenericRV> BasisFromText(const std::string& text) {
  // The depth is tested before parsing and on each nested text too, so a caller that comes
  // straight here is held to the same limit. Failures to parse or to find the family give none
  // without a message, and the composite that asked reports them.
  if (NestedTooDeeply(text)) return nullptr;
  std::string rest = text;
  ParsedCommand command;
  if (!ParseCommand(rest, command)) return nullptr;
  int familyIndex = FindFamily(command.Name);
  if (familyIndex == 0) return nullptr;
  return DistributionFromParsedCommand(familyIndex, command);
}

std::unique_ptr<GenericRV> ConvolutionFromText(const std::string& text) { return BasisFromText(text); }

namespace {

/// The builder's steps with their warnings; a refused object is kept in the
/// result, for DistributionFromText to return.
BuildResult Build(const std::string& text) {
  BuildResult result;
  if (NestedTooDeeply(text)) {
    Warn(WarningLevel::kUnparsable, "Could not parse a specification nested more than " + std::to_string(kMaxNestingDepth) +
                 " levels deep.");
    result.Status = BuildStatus::kUnparsable;
    return result;
  }
  std::string rest = text;
  ParsedCommand command;
  if (!ParseCommand(rest, command)) {
    // A text that cannot be parsed and an unknown family get separate levels and statuses, so a
    // caller can tell a malformed text from a misspelt name.
    Warn(WarningLevel::kUnparsable, "Could not parse " + rest);
    result.Status = BuildStatus::kUnparsable;
    return result;
  }
  int familyIndex = FindFamily(command.Name);
  if (familyIndex == 0) {
    Warn(WarningLevel::kUnknownFamily, "Unrecognized distribution family: " + command.Name);
    // The hint is an extra line after the warning and is left out when there is nothing to
    // suggest.
    const std::string hint = FamilyNameHint(command.Name);
    if (!hint.empty()) WriteMessageLine("  " + hint);
    result.Status = BuildStatus::kUnknownFamily;
    return result;
  }
  result.Object = DistributionFromParsedCommand(familyIndex, command);
  if (!result.Object) {
    // This raises the level from the kNotBuilt left by Failed to kRefusedParameters. The message
    // names the outermost family, after any messages from the nested ones.
    Warn(WarningLevel::kRefusedParameters, "Could not initialize distribution: " + command.Name);
    const std::string family(FamilyTable[static_cast<size_t>(familyIndex)].Name);
    const bool readsFile = family == "Bins" || family == "Vals";
    // The original text is searched, not the parsed argument, because the blanks and underscores
    // are already gone from the latter.
    if (readsFile && text.find_first_of(" _\t") != std::string::npos) {
      WriteMessageLine("  The file name was read without the blanks and underscores of " + text +
                       ": a specification drops them, so a probability file's name must have none.");
    }
    result.Status = BuildStatus::kNotBuilt;
    return result;
  }
  // An object whose Init refused its values is still returned, and
  // LastWarning keeps the family's level, so that a caller can tell a refused
  // construction from a successful one by LastWarning alone.
  if (result.Object->Initialized) Quorv().LastWarning = 0;
  // Both outcomes leave an object in the result, and only the status and Initialized tell them
  // apart. On success the level was cleared just above, so a warning raised while a part was being
  // built does not remain in LastWarning.
  result.Status = result.Object->Initialized ? BuildStatus::kBuilt : BuildStatus::kRefused;
  return result;
}

}  // namespace

// The status is dropped, so callers have to look at the object: none means it was not built, and a
// refused one comes back with Initialized false.
std::unique_ptr<GenericRV> DistributionFromText(const std::string& text) { return Build(text).Object; }

BuildResult BuildDistribution(const std::string& text) {
  // The transcript must exist before Build runs, so that the messages of the construction are
  // there to be read from it afterwards.
  WarningTranscript transcript;
  BuildResult result = Build(text);
  if (result.Status != BuildStatus::kBuilt) {
    // A refused object is destroyed here, unlike in DistributionFromText. Callers of this function
    // therefore hold an object exactly when the status is kBuilt, and otherwise find the collected
    // messages in Refusal.
    result.Object.reset();
    result.Refusal = transcript.Text();
  }
  return result;
}

}  // namespace quorv
