// GenericRV's numerical defaults for Random, PDF, CDF, MGF, InverseCDF, the
// three integral operations and the bisection they share. Each dispatches on
// Continuous: a discrete form walks IthValue(1), IthValue(2), ..., a
// continuous one differentiates, integrates or bisects.
#include <algorithm>
#include <cmath>
#include <string>

#include "framework/exact_inverse.h"
#include "framework/generic_rv.h"
#include "framework/integrands.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "framework/uniform_rv.h"
#include "numeric/power_of.h"
#include "numeric/romberg.h"
#include "platform/exit_codes.h"
#include "platform/run_end.h"

namespace quorv {
namespace {

const NumericalConstants& Constants() { return Quorv().Constants; }

/// Romberg over [a, b] with the library's two tolerances; warns (level 6)
/// with `message` when it does not converge and keeps the last estimate.
long double Integrate(double a, double b, FuncObj& integrand, const char* message) {
  long double result = 0;
  bool converged = Romberg(a, b, static_cast<double>(Constants().IntegrationAbsTolerance),
                           static_cast<double>(Constants().IntegrationRelTolerance), result, integrand);
  if (!converged) Warn(WarningLevel::kNotConverged, message);
  return result;
}

/// The width at which AnyInverse's halving in x stops: BisectionTolerance of the bracket.
double HalvingTolerance(double lo, double hi) {
  return (hi - lo) * static_cast<double>(Constants().BisectionTolerance);
}

/// The probability a CDF's bracket may still hold when the search ends.
double ProbabilitySpan() { return static_cast<double>(Constants().QuantileProbabilitySpan); }

void WarnMixed(const char* operation) {
  Warn(WarningLevel::kMissingCapability, std::string(operation) + " not defined for a mixed distribution.");
}

/// The index range [FromI, ToI] of the values of a discrete object inside
/// [lower, upper]; empty when ToI < FromI. Both walks stop at NValues.
struct IndexRange {
  int32_t FromI = 1;
  int32_t ToI = 0;
};

IndexRange ValuesWithin(GenericRV& rv, double lower, double upper) {
  IndexRange range;
  while (range.FromI < rv.NValues && rv.IthValue(range.FromI) < lower) ++range.FromI;
  if (rv.NValues < 1 || rv.IthValue(range.FromI) < lower) return {rv.NValues + 1, rv.NValues};
  range.ToI = range.FromI - 1;
  while (range.ToI < rv.NValues && rv.IthValue(range.ToI + 1) <= upper) ++range.ToI;
  return range;
}

/// IthValue at an index pulled into 1..NValues, for the diagnostic line of an
/// empty range; 0 for an object without values.
double ValueForDiagnostic(GenericRV& rv, int32_t i) {
  if (rv.NValues < 1) return 0;
  return rv.IthValue(std::clamp(i, int32_t{1}, rv.NValues));
}

/// The first value of a discrete object whose cumulative probability reaches
/// p; the last value when the probabilities add up to less.
double FirstValueReaching(GenericRV& rv, double p) {
  long double cum = 0;
  double x = 0;
  for (int32_t i = 1;; ++i) {
    x = rv.IthValue(i);
    cum += rv.PDF(x);
    if (cum >= p || i >= rv.NValues) return x;
  }
}

/// The end of a discrete integral that collected too little probability.
[[noreturn]] void StopMissedProbability(GenericRV& rv, const IndexRange& range) {
  WriteDiagnosticLine("FromI, ToI, IthValue(FromI), IthValue(ToI) = " + IntegerString(range.FromI) + " " +
                      IntegerString(range.ToI) + " " + Scientific23(ValueForDiagnostic(rv, range.FromI)) +
                      " " + Scientific23(ValueForDiagnostic(rv, range.ToI)));
  StopWithMessage("Missed some probability in DIntegralXToNxPDF");
}

}  // namespace

double GenericRV::Random() {
  if (Continuous == kDiscrete) return FirstValueReaching(*this, StdUniform().Random());
  if (IsNative(FunctionCode::InverseCDF) || IsNative(FunctionCode::CDF) || IsNative(FunctionCode::PDF)) {
    return InverseCDF(StdUniform().Random());
  }
  Warn(WarningLevel::kMissingCapability, "CRandom needs InverseCDF, CDF, or PDF.");
  return 0;
}

long double GenericRV::PDF(double x) {
  if (Continuous == kMixed) {
    WarnMixed("PDF");
    return 0;
  }
  if (x < Min || x > Max) return 0;
  bool hasCdf = IsNative(FunctionCode::CDF) || IsNative(FunctionCode::InverseCDF);
  double step = static_cast<double>(Constants().PDFStep);
  if (Continuous == kDiscrete) {
    if (!LegalValue(x)) return 0;
    if (!hasCdf) {
      Warn(WarningLevel::kMissingCapability, "DPDF needs CDF or InverseCDF.");
      return 0;
    }
    return static_cast<long double>(CDF(x)) - CDF(x - step);
  }
  if (!hasCdf) {
    Warn(WarningLevel::kMissingCapability, "CPDF needs CDF or InverseCDF.");
    return 0;
  }
  // A forward difference; within one step of Max it would see the flat CDF
  // beyond the support (a density of 0 at Max), so there it looks back instead.
  if (x + step > Max) return (static_cast<long double>(CDF(x)) - CDF(x - step)) / Constants().PDFStep;
  return (static_cast<long double>(CDF(x + step)) - CDF(x)) / Constants().PDFStep;
}

double GenericRV::CDF(double x) {
  if (Continuous == kMixed) {
    WarnMixed("CDF");
    return 0;
  }
  if (Continuous == kDiscrete) {
    if (!IsNative(FunctionCode::PDF)) {
      Warn(WarningLevel::kUndefinedOperation, "DCDF needs PDF.");
      return 0;
    }
    long double sum = 0;
    for (int32_t i = 1; i <= NValues; ++i) {
      double value = IthValue(i);
      if (value <= x) sum += PDF(value);
      if (value >= x) break;
    }
    return static_cast<double>(sum);
  }
  if (x >= Max) return 1;
  if (x <= Min) return 0;
  if (IsNative(FunctionCode::PDF)) {
    // The integral's error may carry it past 1 (or below 0) near the ends;
    // a CDF is a probability to every caller.
    return std::clamp(static_cast<double>(IntegralXToNxPDF(Min, x, 0)), 0.0, 1.0);
  }
  if (IsNative(FunctionCode::InverseCDF)) {
    return AnyInverse(FunctionCode::InverseCDF, x, LowerTailProb(), UpperTailProb());
  }
  Warn(WarningLevel::kMissingCapability, "CCDF needs PDF or InverseCDF.");
  return 0;
}

double GenericRV::MGF(double theta) {
  if (Continuous == kMixed) {
    WarnMixed("MGF");
    return 0;
  }
  if (Continuous == kDiscrete) {
    long double sum = 0;
    for (int32_t i = 1; i <= NValues; ++i) {
      double value = IthValue(i);
      sum += std::exp(static_cast<long double>(theta) * value) * PDF(value);
    }
    return static_cast<double>(sum);
  }
  ExpPDFIntegrand integrand(theta, *this);
  return static_cast<double>(Integrate(Min, Max, integrand, "CMGF did not converge."));
}

double GenericRV::InverseCDF(double p) {
  if (Continuous == kDiscrete) return FirstValueReaching(*this, p);
  // Continuous, and mixed too: bisection on the object's own CDF.
  if (IsNative(FunctionCode::CDF) || IsNative(FunctionCode::PDF)) {
    return AnyInverse(FunctionCode::CDF, p, Min, Max);
  }
  Warn(WarningLevel::kMissingCapability, "CInverseCDF needs PDF or CDF.");
  return 0;
}

double GenericRV::AnyInverse(FunctionCode code, double target, double lo, double hi) {
  if (Continuous == kDiscrete) {
    Warn(WarningLevel::kMissingCapability, "DAnyInverse not defined.");
    EndRun(kExitNumerical);
  }
  MonotoneNoise noise = NoiseOf(code);
  if (noise.Unknown()) return BisectionInverse(code, target, lo, hi);
  std::call_once(exactInverseMade_, [this] { exactInverse_ = std::make_unique<ExactInverse>(); });
  return exactInverse_->Find(*this, code, target, lo, hi, HalvingTolerance(lo, hi), ProbabilitySpan(), noise);
}

double GenericRV::BisectionInverse(FunctionCode code, double target, double lo, double hi) {
  FunctionArgs args{};
  args[0] = 1;
  auto value = [&](double x) {
    args[1] = x;
    return ComputeFunction(code, args);
  };
  // The last midpoint kept as either end and its value: the second stage
  // needs the values at the ends, and evaluates only ends never visited.
  double visitedLo = std::nan("");
  double visitedHi = std::nan("");
  double valueLo = 0;
  double valueHi = 0;
  HalvedBracket walked = HalveBracket(lo, hi, HalvingTolerance(lo, hi), [&](double mid) {
    double v = value(mid);
    bool up = v >= target;
    visitedHi = up ? mid : visitedHi;
    valueHi = up ? v : valueHi;
    visitedLo = up ? visitedLo : mid;
    valueLo = up ? valueLo : v;
    return up;
  });
  // Inverting an inverse CDF, the bracket is itself in probability.
  if (code != FunctionCode::CDF) return walked.mid;
  if (!(walked.lo == visitedLo)) valueLo = value(walked.lo);
  if (!(walked.hi == visitedHi)) valueHi = value(walked.hi);
  return ResolveProbabilitySpan(walked, valueLo, valueHi, target, ProbabilitySpan(), value);
}

MonotoneNoise GenericRV::NoiseOf(FunctionCode code) const {
  if (code == FunctionCode::CDF && IsNative(FunctionCode::CDF)) return CDFNoise;
  if (code == FunctionCode::InverseCDF && IsNative(FunctionCode::InverseCDF)) return InverseCDFNoise;
  return kUnknownNoise;
}

int64_t GenericRV::InverseEvaluations() const { return exactInverse_ ? exactInverse_->Evaluations() : 0; }

long double GenericRV::IntegralXToNxPDF(double lower, double upper, int power) {
  if (!(lower < upper)) return 0;
  if (Continuous == kMixed) {
    WarnMixed("IntegralXToNxPDF");
    return 0;
  }
  if (const long double* hit = IntegralCache.Find(lower, upper, power)) return *hit;
  long double sum = 0;
  if (Continuous == kDiscrete) {
    IndexRange range = ValuesWithin(*this, lower, upper);
    long double prob = 0;
    for (int32_t i = range.FromI; i <= range.ToI; ++i) {
      double value = IthValue(i);
      long double p = PDF(value);
      sum += PowerOf(value, power) * p;
      prob += p;
    }
    if (prob < Constants().UpperTailProb) StopMissedProbability(*this, range);
  } else {
    PowerPDFIntegrand integrand(power, *this);
    sum = Integrate(lower, upper, integrand, "CIntegralXToNxPDF did not converge.");
  }
  IntegralCache.Store(lower, upper, power, sum);
  return sum;
}

long double GenericRV::IntegralX_muToNxPDF(double lower, double upper, double mu, int power) {
  if (!(lower < upper)) return 0;
  if (Continuous == kMixed) {
    WarnMixed("IntegralX_muToNxPDF");
    return 0;
  }
  if (const long double* hit = MuIntegralCache.Find(lower, upper, power, mu)) return *hit;
  long double result = 0;
  if (Continuous == kDiscrete) {
    IndexRange range = ValuesWithin(*this, lower, upper);
    double sum = 0;  // accumulated in double, as the continuous form's integrand is
    for (int32_t i = range.FromI; i <= range.ToI; ++i) {
      double value = IthValue(i);
      sum += static_cast<double>(PDF(value) * PowerOf(static_cast<long double>(value) - mu, power));
    }
    result = sum;
  } else {
    CentredPowerPDFIntegrand integrand(power, mu, *this);
    result = Integrate(lower, upper, integrand, "CIntegralX_muToNxPDF did not converge.");
  }
  MuIntegralCache.Store(lower, upper, power, result, mu);
  return result;
}

double GenericRV::CDFIntegral(double lower, double upper, int power) {
  if (!(lower < upper)) return 0;
  if (const long double* hit = CDFIntegralCache.Find(lower, upper, power)) return static_cast<double>(*hit);
  constexpr const char* kMessage = "CDFIntegral did not converge.";
  CDFPowerIntegrand above(power, power - 1, true, *this);
  CDFPowerIntegrand below(power, power - 1, false, *this);
  long double r = 0;
  if (lower >= 0) {
    r = Integrate(lower, upper, above, kMessage);
  } else if (upper <= 0) {
    r = -Integrate(lower, upper, below, kMessage);
  } else {
    r = Integrate(0, upper, above, kMessage) - Integrate(lower, 0, below, kMessage);
  }
  CDFIntegralCache.Store(lower, upper, power, r);
  return static_cast<double>(r);
}

}  // namespace quorv
