// The operations the five transformed families share, written through the
// map g, its inverse and the stretch of the density.
#include <algorithm>
#include <cmath>
#include <utility>

#include "families/derived/basis_values.h"
#include "families/derived/mixture_rv.h"
#include "families/derived/transformed_family.h"
#include "framework/integrands.h"
#include "framework/messages.h"
#include "framework/quorv_state.h"
#include "numeric/romberg.h"

namespace quorv {
namespace {

/// Probabilities at whose basis quantiles the moment integrals are split, so
/// that a map steep at one end of the support (1/x near 0) gets pieces of
/// its own scale.
constexpr double kMomentSplitProbabilities[] = {1e-6, 1e-4, 1e-2, 0.1, 0.5, 0.9, 0.99, 1 - 1e-4, 1 - 1e-6};

/// (g(x) - centre)^power in extended precision.
long double ScaledPower(const TransformedRV& rv, double x, int power, double centre) {
  return RepeatedPower(static_cast<long double>(rv.Forward(x)) - centre, power);
}

/// (g(x) - centre)^power times the basis's density at x.
class BasisScaleIntegrand : public FuncObj {
 public:
  BasisScaleIntegrand(const TransformedRV& rv, GenericRV& basis, int power, double centre)
      : rv_(rv), basis_(basis), power_(power), centre_(centre) {}
  double Eval(double x) override {
    return static_cast<double>(ScaledPower(rv_, x, power_, centre_) * basis_.PDF(x));
  }

 private:
  const TransformedRV& rv_;
  GenericRV& basis_;
  int power_;
  double centre_;
};

/// (g(Q(u)) - centre)^power for the basis's quantile Q: the moment integrand
/// over probabilities, for a basis with point masses beside a density.
class QuantileScaleIntegrand : public FuncObj {
 public:
  QuantileScaleIntegrand(const TransformedRV& rv, GenericRV& basis, int power, double centre)
      : rv_(rv), basis_(basis), power_(power), centre_(centre) {}
  double Eval(double u) override {
    double x = std::clamp(basis_.InverseCDF(u), basis_.Min, basis_.Max);
    return static_cast<double>(ScaledPower(rv_, x, power_, centre_));
  }

 private:
  const TransformedRV& rv_;
  GenericRV& basis_;
  int power_;
  double centre_;
};

constexpr const char* kMomentMessage = "Moment of transformed distrib. did not converge.";

/// Pieces on one side of 0 whose ends differ by more than this factor are
/// cut again at every power of ten between them.
constexpr double kLargestPieceRatio = 100;

/// [lo, hi] cut at the basis's quantiles at kMomentSplitProbabilities, and
/// geometrically where a piece spans decades on one side of 0 (1/x or ln x
/// near 0 varies on the scale of x itself there).
std::vector<double> SplitPoints(GenericRV& basis, double lo, double hi) {
  std::vector<double> quantiles{lo};
  for (double p : kMomentSplitProbabilities) {
    double q = basis.InverseCDF(p);
    if (q > quantiles.back() && q < hi) quantiles.push_back(q);
  }
  quantiles.push_back(hi);
  std::vector<double> points{lo};
  for (size_t i = 1; i < quantiles.size(); ++i) {
    double a = quantiles[i - 1];
    double b = quantiles[i];
    if (a > 0 && b / a > kLargestPieceRatio) {
      for (double x = std::pow(10, std::ceil(std::log10(a))); x < b; x *= 10) {
        if (x > points.back()) points.push_back(x);
      }
    } else if (b < 0 && a / b > kLargestPieceRatio) {
      for (double x = -std::pow(10, std::floor(std::log10(-a))); x < b; x /= 10) {
        if (x > points.back()) points.push_back(x);
      }
    }
    points.push_back(b);
  }
  return points;
}

/// The sum of (g(x) - centre)^power times the basis's probability at x over
/// the basis's values first..last.
long double SummedMoment(const TransformedRV& rv, GenericRV& basis, int32_t first, int32_t last, int power,
                         double centre) {
  long double sum = 0;
  for (int32_t i = first; i <= last; ++i) {
    double x = basis.IthValue(i);
    sum += ScaledPower(rv, x, power, centre) * basis.PDF(x);
  }
  return sum;
}

long double Integrate(double a, double b, FuncObj& integrand) {
  const NumericalConstants& c = Quorv().Constants;
  long double result = 0;
  if (!Romberg(a, b, static_cast<double>(c.IntegrationAbsTolerance), static_cast<double>(c.IntegrationRelTolerance),
               result, integrand)) {
    Warn(WarningLevel::kNotConverged, kMomentMessage);
  }
  return result;
}

}  // namespace

TransformedRV::TransformedRV() {
  SetNative({FunctionCode::PDF, FunctionCode::Random, FunctionCode::CDF, FunctionCode::InverseCDF,
             FunctionCode::RawMoment, FunctionCode::CenMoment});
}

TransformedRV::~TransformedRV() {
  // The basis goes before this object's own members.
  PreTransRV.reset();
}

bool TransformedRV::BasisReady(const char* message) {
  BeginInit();
  pieces_.Reset();
  if (!PreTransRV || !PreTransRV->Initialized) return Refuse(WarningLevel::kUndefinedOperation, message);
  return true;
}

bool TransformedRV::Refuse(WarningLevel level, const std::string& message) { return RefuseUnnamed(level, message); }

bool TransformedRV::BoundsAccepted(const char* family, double min, double max) {
  std::string prefix = std::string("Tried to initialize ") + family + " distrib. ";
  if (!(std::fabs(min) <= kLargestTransformedValue && std::fabs(max) <= kLargestTransformedValue)) {
    return Refuse(WarningLevel::kUndefinedOperation, prefix + "with values beyond 1E154.");
  }
  if (PreTransRV->Continuous != kDiscrete && !(min < max)) {
    return Refuse(WarningLevel::kUndefinedOperation, prefix + "whose values all round to one number.");
  }
  return true;
}

bool TransformedRV::Accept(const char* family, FamilyIndex familyCode, double min, double max, const std::string& name,
                           int32_t firstBasisIndex, int32_t skipped) {
  if (!BoundsAccepted(family, min, max)) return false;
  Continuous = PreTransRV->Continuous;
  FirstBasisIndex = firstBasisIndex;
  if (Continuous == kDiscrete) NValues = PreTransRV->NValues - skipped;
  Min = min;
  Max = max;
  Quorv().LastWarning = WarningLevel::kNoWarning;
  return AcceptNamed(familyCode, name);
}

int32_t TransformedRV::BasisIndex(int32_t i) const {
  return Increasing() ? FirstBasisIndex + i - 1 : FirstBasisIndex + NValues - i;
}

bool TransformedRV::LegalValue(double y) {
  if (!(Min <= y && y <= Max)) return false;
  if (Continuous == kContinuous) return true;
  if (Continuous == kDiscrete) return IsValueOf(*PreTransRV, Backward(y));
  return PreTransRV->LegalValue(Backward(y));
}

double TransformedRV::NearestLegal(double y) {
  double inside = std::clamp(y, Min, Max);
  if (Continuous == kContinuous) return inside;
  return std::clamp(Forward(PreTransRV->NearestLegal(Backward(inside))), Min, Max);
}

double TransformedRV::IthValue(int32_t i) { return Forward(PreTransRV->IthValue(BasisIndex(i))); }

double TransformedRV::Random() {
  GenericRV& basis = *PreTransRV;
  // The basis's draw is mapped as it comes, also beyond the basis's bounds
  // (a t's far tail), so that g(X) is distributed as it should be.
  double y = Forward(basis.Random());
  if (std::isfinite(y)) return y;
  // Only where g itself fails does the draw go to this object's bound on its
  // side: above for an overflow (e^x, x^Power, 1/x of a subnormal x, m x + d),
  // below for ln 0 and for ln x or x^Power of a draw below 0 (NaN).
  return y > 0 ? Max : Min;
}

long double TransformedRV::PDF(double y) {
  if (!(Min <= y && y <= Max)) return 0;
  if (Continuous == kDiscrete) {
    // A discrete basis's probability passes through unstretched.
    return PreTransRV->PDF(SnappedToValue(*PreTransRV, Backward(y)));
  }
  double x = Backward(y);
  long double density = PreTransRV->PDF(x) * Stretch(y, x);
  // Where the density is infinite (a power's at 0) it is taken as 0, as a
  // family's density is at a singular end.
  return std::isfinite(density) ? density : 0;
}

double TransformedRV::CDF(double y) {
  if (y < Min) return 0;
  if (y >= Max) return 1;
  GenericRV& basis = *PreTransRV;
  double x = SnappedToValue(basis, Backward(y));
  double below = basis.CDF(x);
  if (Increasing()) return below;
  // P(g(X) <= y) = P(X >= x): the mass at x itself belongs to it.
  long double atX = Continuous == kDiscrete ? basis.PDF(x) : 0;
  return static_cast<double>(std::clamp(1 - below + atX, 0.0L, 1.0L));
}

double TransformedRV::InverseCDF(double p) {
  if (Continuous == kDiscrete && !Increasing()) return IthValue(FirstIndexReaching(*this, p));
  double x = PreTransRV->InverseCDF(Increasing() ? p : 1 - p);
  return std::clamp(Forward(x), Min, Max);
}

const std::vector<double>& TransformedRV::MomentPieces() {
  return pieces_.Get([this] {
    // The part of the basis this object's support comes from: all of it, but
    // for the inverse of a basis reaching 0, whose far-tail bound stops short.
    GenericRV& basis = *PreTransRV;
    double from = Backward(Min);
    double to = Backward(Max);
    if (from > to) std::swap(from, to);
    return SplitPoints(basis, std::max(from, basis.Min), std::min(to, basis.Max));
  });
}

long double TransformedRV::BasisScaleMoment(int power, double centre) {
  GenericRV& basis = *PreTransRV;
  if (Continuous == kDiscrete) {
    return SummedMoment(*this, basis, FirstBasisIndex, FirstBasisIndex + NValues - 1, power, centre);
  }
  if (Continuous == kContinuous) return IntegratedMoment(basis, power, centre, MomentPieces());
  return MomentOf(basis, power, centre);
}

long double TransformedRV::IntegratedMoment(GenericRV& basis, int power, double centre,
                                            const std::vector<double>& pieces) const {
  BasisScaleIntegrand integrand(*this, basis, power, centre);
  long double sum = 0;
  for (size_t i = 0; i + 1 < pieces.size(); ++i) sum += Integrate(pieces[i], pieces[i + 1], integrand);
  return sum;
}

long double TransformedRV::MomentOf(GenericRV& basis, int power, double centre) const {
  if (basis.Continuous == kContinuous) {
    return IntegratedMoment(basis, power, centre, SplitPoints(basis, basis.Min, basis.Max));
  }
  if (basis.Continuous == kDiscrete) return SummedMoment(*this, basis, 1, basis.NValues, power, centre);
  // Densities beside point masses: a mixture's moment is the weighted sum of
  // its components'; any other such basis is integrated over probabilities,
  // where its jumps slow the integral down.
  if (auto* mixture = dynamic_cast<MixtureRV*>(&basis)) {
    long double sum = 0;
    for (size_t i = 0; i < mixture->Components.size(); ++i) {
      sum += mixture->Weights[i] * MomentOf(*mixture->Components[i], power, centre);
    }
    return sum;
  }
  QuantileScaleIntegrand integrand(*this, basis, power, centre);
  return Integrate(0, 1, integrand);
}

double TransformedRV::RawMoment(int power) { return static_cast<double>(BasisScaleMoment(power, 0)); }

double TransformedRV::CenMoment(int power) {
  double mean = Mean();
  return static_cast<double>(BasisScaleMoment(power, mean));
}

void TransformedRV::ReportParameters(ParameterList& list) {
  PreTransRV->ReportParameters(list);
  ReportOwnParameters(list, *OwnParameters());
}

void TransformedRV::SetParameters(ParameterList& list) {
  AllOrNoneSet set(*this, list);
  set.Basis(*PreTransRV);
  SetOwnParameters(list);
  set.Finish();
}

}  // namespace quorv
