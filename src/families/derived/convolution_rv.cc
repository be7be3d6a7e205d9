#include <algorithm>
#include <cmath>

#include "families/derived/convolution_family.h"
#include "framework/family_registry.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "numeric/romberg.h"
#include "platform/exit_codes.h"
#include "platform/run_end.h"

namespace quorv {
namespace {

// Both integrals are taken over this many equal panels of the overlap, each
// by Romberg to its share of the absolute tolerance. Over the whole overlap
// at once the five coarsest trapezoid sums can agree by chance: for
// Normal(0,1) + Exponential(1) the CDF at 0.75 then stops after 17 points
// 8.6e-5 off and the density at 0.75 2.7e-7 off. On a quarter of the
// overlap the first levels already resolve the integrand.
constexpr int kPanels = 4;
// The nodes of a chain's table are integrated on finer panels still, so that
// a chance agreement of coarse sums at one node does not stay in the table
// for every later evaluation.
constexpr int kTablePanels = 16;
// How far the integral of the CDF may move between neighbouring points as
// Romberg's level of convergence changes: ten times its tolerance.
constexpr double kIntegrationNoise = 1e-6;

/// A basis as an integrand reads it: its tabulated form where the object
/// holds one, else the basis itself; the argument is clamped into the basis's
/// [Min, Max] first, so an end point that rounds just outside the support (the
/// second basis's X - t) reads the value at the end instead of 0.
struct BasisReader {
  GenericRV& Basis;
  const TabulatedBasis& Table;

  double Clamped(double y) const { return std::clamp(y, Basis.Min, Basis.Max); }
  double CDF(double y) const {
    double c = Clamped(y);
    return Table.Empty() ? Basis.CDF(c) : Table.CDF(c);
  }
  long double PDF(double y) const {
    double c = Clamped(y);
    return Table.Empty() ? Basis.PDF(c) : Table.PDF(c);
  }
};

/// What an integrand takes of the second basis at X - t.
enum class SecondPart { Density, Distribution };

/// First.PDF(t) times Second.PDF(X - t) (its integral over t is the density
/// at X) or times Second.CDF(X - t) (the part of P(First + Second <= X) from
/// the t at which Second may still fall below X - t).
class ConvolutionIntegrand : public FuncObj {
 public:
  ConvolutionIntegrand(SecondPart part, BasisReader first, BasisReader second, double x,
                       std::atomic<int64_t>& evaluations)
      : part_(part), first_(first), second_(second), x_(x), evaluations_(evaluations) {}
  double Eval(double t) override {
    evaluations_.fetch_add(1, std::memory_order_relaxed);
    long double s = part_ == SecondPart::Density ? second_.PDF(x_ - t) : second_.CDF(x_ - t);
    return static_cast<double>(first_.PDF(t) * s);
  }

 private:
  SecondPart part_;
  BasisReader first_;
  BasisReader second_;
  double x_;
  std::atomic<int64_t>& evaluations_;
};

/// The integral over [lo, hi] by Romberg on `panels` equal panels with the
/// library's tolerances (the absolute one shared among the panels); warns
/// (level 6) with `message` once when a panel does not converge, and keeps
/// the estimate.
long double PanelIntegral(double lo, double hi, FuncObj& integrand, const char* message, int panels) {
  const NumericalConstants& k = Quorv().Constants;
  const double absTolerance = static_cast<double>(k.IntegrationAbsTolerance) / panels;
  const double relTolerance = static_cast<double>(k.IntegrationRelTolerance);
  const double width = (hi - lo) / panels;
  long double sum = 0;
  bool converged = true;
  for (int i = 0; i < panels; ++i) {
    double a = lo + i * width;
    double b = i == panels - 1 ? hi : lo + (i + 1) * width;
    long double part = 0;
    converged = Romberg(a, b, absTolerance, relTolerance, part, integrand) && converged;
    sum += part;
  }
  if (!converged) Warn(WarningLevel::kNotConverged, message);
  return sum;
}

/// A basis's display name with a leading "Convolution(" and its closing ")"
/// taken off, so that a chain shows all its bases at one level.
std::string Flattened(const std::string& name, const std::string& familyText) {
  std::string prefix = familyText + "(";
  if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0) {
    return name.substr(prefix.size(), name.size() - prefix.size() - 1);
  }
  return name;
}

[[noreturn]] void StopMixedConvolution() {
  WriteMessageLine("Quorv cannot yet compute PDFs for mixed convolutions.");
  EndRun(kExitNumerical);  // nothing was computed: not a normal end
}

}  // namespace

ConvolutionRV::ConvolutionRV() {
  Continuous = kContinuous;
  SetNative({FunctionCode::PDF, FunctionCode::CDF, FunctionCode::Random, FunctionCode::Mean, FunctionCode::Variance});
}

void ConvolutionRV::AttachBases(std::unique_ptr<GenericRV> first, std::unique_ptr<GenericRV> second) {
  First = std::move(first);
  Second = std::move(second);
}

bool ConvolutionRV::BothContinuous() const {
  return First->Continuous == kContinuous && Second->Continuous == kContinuous;
}

bool ConvolutionRV::BothDiscrete() const { return First->Continuous == kDiscrete && Second->Continuous == kDiscrete; }

bool ConvolutionRV::Init() {
  BeginInit();
  if (!First || !Second || !First->Initialized || !Second->Initialized) {
    Warn(WarningLevel::kUndefinedOperation, "Tried to initialize convolution distrib. before its basis distribs.");
    EndRun(kExitInvalidInput);
  }
  // Everything is built aside first, so a refusal leaves the object as it was.
  DiscreteSums sums;
  TabulatedBasis firstTable;
  TabulatedBasis secondTable;
  uint8_t kind = BothDiscrete() ? kDiscrete : kContinuous;  // a mixed basis counts as not discrete
  if (kind == kDiscrete) {
    std::string problem;
    if (!BuildDiscreteSums(*First, *Second, sums, problem)) return Refuse(WarningLevel::kRefusedParameters, problem);
  } else if (BothContinuous()) {
    // A basis that is itself a convolution is read from a table: a chain
    // Convolution(B1,...,BK) nests to the right, one written as the first
    // basis to the left.
    auto* firstInner = dynamic_cast<ConvolutionRV*>(First.get());
    auto* secondInner = dynamic_cast<ConvolutionRV*>(Second.get());
    if ((firstInner && !firstTable.Build(*firstInner, kChainTableIntervals)) ||
        (secondInner && !secondTable.Build(*secondInner, kChainTableIntervals))) {
      return Refuse(WarningLevel::kRefusedParameters,
                    "Tried to initialize convolution distrib. whose inner sum cannot be tabulated within " +
                        IntegerString(kChainTableBudget) +
                        " integrand evaluations: a basis density is too rough for its integrals.");
    }
  }
  Continuous = kind;
  Sums = std::move(sums);
  FirstTable = std::move(firstTable);
  SecondTable = std::move(secondTable);
  NValues = kind == kDiscrete ? static_cast<int32_t>(Sums.Values.size()) : 0;
  SetNative(FunctionCode::InverseCDF, kind == kDiscrete);
  // The CDF is F1(lo) plus an integral of f1 times F2: it strays from monotone
  // by at most the bases' own bounds and the integration's (its tolerance
  // with a margin of ten).
  const MonotoneNoise& noise1 = First->CDFNoise;
  const MonotoneNoise& noise2 = Second->CDFNoise;
  CDFNoise = noise1.Unknown() || noise2.Unknown()
                 ? kUnknownNoise
                 : MonotoneNoise{kIntegrationNoise + noise1.Absolute + noise1.Relative / 2 + noise2.Absolute +
                                     noise2.Relative / 2,
                                 0};
  Min = First->Min + Second->Min;
  Max = First->Max + Second->Max;
  CdfTable.Clear();
  CdfTableCertified.clear();
  if (kind == kContinuous && BothContinuous()) TabulateCDF();
  // The table strays from the integral by at most its certified error.
  if (!CdfTable.Empty() && !CDFNoise.Unknown()) CDFNoise.Absolute += kCdfTableError;
  return AcceptNamed(kConvolutionFamily,
                     FamilyText + "(" + Flattened(First->Name, FamilyText) + "," + Flattened(Second->Name, FamilyText) + ")");
}

void ConvolutionRV::TabulateCDF() {
  // Each integral costs microseconds and a search takes about ten of them;
  // the table costs a few thousand at Init and then nanoseconds a look-up.
  // A support too wide for an even grid (a heavy tail) or a rough density
  // never certifies, and the CDF stays the integral.
  if (!(Max - Min < HUGE_VAL)) return;
  const int64_t start = IntegrandEvaluations;
  auto left = [&] { return kCdfTableBudget - (IntegrandEvaluations - start); };
  for (int intervals = kFirstCdfTableIntervals; intervals <= kLargestCdfTableIntervals; intervals *= 2) {
    TabulatedBasis table;
    if (!table.Build(*this, intervals, NodeIntegrals::Fine, left())) return;
    std::vector<bool> certified = table.CertifiedCells(*this, kCdfTableError, left());
    if (certified.empty()) return;
    // The integral steps where an end of the first basis enters the overlap
    // (by the tail probability the basis leaves out); a midpoint need not see it.
    for (double step : {First->Min + Second->Max, First->Max + Second->Min}) {
      if (step > Min && step < Max) certified[table.CellOf(step)] = false;
    }
    size_t uncertified = static_cast<size_t>(std::count(certified.begin(), certified.end(), false));
    if (uncertified * kCellsPerUncertified <= certified.size()) {
      CdfTable = std::move(table);
      CdfTableCertified = std::move(certified);
      return;
    }
  }
}

size_t ConvolutionRV::NearestIndex(double x) const {
  const std::vector<double>& v = Sums.Values;
  size_t above = static_cast<size_t>(std::lower_bound(v.begin(), v.end(), x) - v.begin());
  if (above == 0) return 0;
  if (above == v.size()) return v.size() - 1;
  return x - v[above - 1] <= v[above] - x ? above - 1 : above;  // ties go to the lower value
}

bool ConvolutionRV::LegalValue(double x) {
  if (Continuous != kDiscrete) return GenericRV::LegalValue(x);
  return Sums.Values[NearestIndex(x)] == x;
}

double ConvolutionRV::NearestLegal(double x) {
  if (Continuous != kDiscrete) return GenericRV::NearestLegal(x);
  return Sums.Values[NearestIndex(x)];
}

double ConvolutionRV::IthValue(int32_t i) {
  if (Continuous != kDiscrete) return GenericRV::IthValue(i);
  // The walks of the discrete defaults may ask past the last value: they see it again.
  size_t index = static_cast<size_t>(std::clamp<int32_t>(i, 1, NValues) - 1);
  return Sums.Values[index];
}

long double ConvolutionRV::PDF(double x) { return DensityOver(x, kPanels); }

double ConvolutionRV::CDF(double x) {
  if (CdfTable.Empty() || Continuous != kContinuous) return DistributionOver(x, kPanels);
  if (x <= Min) return 0;
  if (x >= Max) return 1;
  return CdfTableCertified[CdfTable.CellOf(x)] ? CdfTable.CDF(x) : TableCDF(x);
}

double ConvolutionRV::IntegralCDF(double x) { return DistributionOver(x, kPanels); }

long double ConvolutionRV::IntegralPDF(double x) { return DensityOver(x, kPanels); }

double ConvolutionRV::TableCDF(double x) { return DistributionOver(x, kTablePanels); }

long double ConvolutionRV::TablePDF(double x) { return DensityOver(x, kTablePanels); }

long double ConvolutionRV::DensityOver(double x, int panels) {
  if (x < Min || x > Max) return 0;
  if (Continuous == kDiscrete) {
    size_t i = NearestIndex(x);
    return Sums.Values[i] == x ? Sums.Probabilities[i] : 0;
  }
  if (!BothContinuous()) StopMixedConvolution();
  double lo = std::max(x - Second->Max, First->Min);
  double hi = std::min(x - Second->Min, First->Max);
  if (!(lo < hi)) return 0;
  ConvolutionIntegrand integrand(SecondPart::Density, BasisReader{*First, FirstTable},
                                 BasisReader{*Second, SecondTable}, x, IntegrandEvaluations);
  return PanelIntegral(lo, hi, integrand, "ConvolutionRV.PDF: Integral did not converge.", panels);
}

double ConvolutionRV::DistributionOver(double x, int panels) {
  if (Continuous == kDiscrete) {
    const std::vector<double>& v = Sums.Values;
    size_t count = static_cast<size_t>(std::upper_bound(v.begin(), v.end(), x) - v.begin());
    return count == 0 ? 0 : static_cast<double>(Sums.Cumulative[count - 1]);
  }
  if (!BothContinuous()) StopMixedConvolution();
  if (x <= Min) return 0;
  if (x >= Max) return 1;
  // Where t < x - Second.Max the second basis lies below x - t for sure: that
  // part is First.CDF there; the rest is the integral over the overlap.
  double lo = std::max(x - Second->Max, First->Min);
  double hi = std::min(x - Second->Min, First->Max);
  BasisReader first{*First, FirstTable};
  long double below = lo > First->Min ? first.CDF(lo) : 0;
  long double overlap = 0;
  if (lo < hi) {
    ConvolutionIntegrand integrand(SecondPart::Distribution, first, BasisReader{*Second, SecondTable}, x,
                                   IntegrandEvaluations);
    overlap = PanelIntegral(lo, hi, integrand, "ConvolutionRV.CDF: Integral did not converge.", panels);
  }
  return std::clamp(static_cast<double>(below + overlap), 0.0, 1.0);
}

double ConvolutionRV::InverseCDF(double p) {
  if (Continuous != kDiscrete) return GenericRV::InverseCDF(p);
  // The first value whose running probability reaches p, as the walk over
  // the values finds it; the last value when none does.
  const std::vector<long double>& c = Sums.Cumulative;
  size_t i = static_cast<size_t>(std::lower_bound(c.begin(), c.end(), static_cast<long double>(p)) - c.begin());
  return Sums.Values[std::min(i, c.size() - 1)];
}

double ConvolutionRV::MGF(double theta) { return First->MGF(theta) * Second->MGF(theta); }
double ConvolutionRV::Mean() { return First->Mean() + Second->Mean(); }
double ConvolutionRV::Variance() { return First->Variance() + Second->Variance(); }

double ConvolutionRV::Random() {
  double first = First->Random();  // First is drawn first
  double sum = first + Second->Random();
  // A sum of two table values may round beside the merged value it stands for.
  return Continuous == kDiscrete ? NearestLegal(sum) : sum;
}

void ConvolutionRV::ReportParameters(ParameterList& list) {
  First->ReportParameters(list);
  Second->ReportParameters(list);
}

void ConvolutionRV::SetParameters(ParameterList& list) {
  AllOrNoneSet set(*this, list);
  set.Basis(*First);
  set.Basis(*Second);
  Init();
  set.Finish();
}

}  // namespace quorv
