// The abstract distribution: base fields, the 36 operations in slot order and
// the numerical defaults that a family inherits for what it does not compute.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "framework/family_registry.h"
#include "framework/function_code.h"
#include "framework/memo_cache.h"
#include "framework/parameter_list.h"
#include "framework/parameter_spec.h"
#include "framework/warning_level.h"
#include "numeric/monotone_noise.h"

namespace quorv {

class ExactInverse;
class RandomSource;

/// Kinds of distribution, the value of GenericRV::Continuous.
inline constexpr uint8_t kDiscrete = 0;
inline constexpr uint8_t kContinuous = 1;
inline constexpr uint8_t kMixed = 2;

/// Arguments of ComputeFunction: a count at index 0, the arguments from 1 up.
using FunctionArgs = std::array<double, 1001>;

/// Base of every distribution. A family overrides the operations it has in
/// closed form and marks them in Native; the defaults here derive the rest and
/// dispatch on Continuous (discrete, continuous; a mixed object overrides what
/// it needs).
///
/// Create is the constructor; Init is each family's own non-virtual member
/// (its parameters differ), called again to change the parameters; Done is the
/// destructor.
///
/// The protocol of a family, run by this class: Init begins with BeginInit,
/// ends with Refuse or Accept, and checks every parameter before it stores
/// one, so that a refused Init keeps the earlier state. The parameter
/// exchange (ReportParameters, SetParameters) is the base's, from the
/// family's OwnParameters and Reinit.
class GenericRV {
 public:
  GenericRV();
  GenericRV(const GenericRV&) = delete;
  GenericRV& operator=(const GenericRV&) = delete;

  // Slot 0: Done.
  virtual ~GenericRV();

  // Slots 1 to 35.
  /// The default ends the run (kExitNumerical) for a discrete object, which
  /// must supply its own.
  virtual bool LegalValue(double x);
  virtual double NearestLegal(double x);
  /// The default ends the run (kExitNumerical): only discrete families list values.
  virtual double IthValue(int32_t i);
  virtual double Random();
  /// A draw whose uniforms come from `source` instead of the process default:
  /// `source` is the calling thread's active source while it lasts, so the
  /// draws of the bases come from it too. Threads drawing from one
  /// initialised object, each from its own source, do not meet. Not virtual
  /// (a family defines only Random()), so a family's own type hides it: call
  /// it through a GenericRV reference.
  double Random(RandomSource& source);
  virtual long double PDF(double x);
  virtual double CDF(double x);
  virtual double MGF(double theta);
  virtual double InverseCDF(double p);
  /// The discrete default ends the run (kExitNumerical) when its sum
  /// collects too little probability.
  virtual long double IntegralXToNxPDF(double lower, double upper, int power);
  virtual long double IntegralX_muToNxPDF(double lower, double upper, double mu, int power);
  virtual double CDFIntegral(double lower, double upper, int power);
  virtual double RawMoment(int power);
  virtual double CenMoment(int power);
  virtual double ConditionalRawMoment(double lower, double upper, int power);
  virtual double ConditionalCenMoment(double lower, double upper, int power);
  virtual double Median();
  virtual double Mean();
  virtual double Variance();
  virtual double SD();
  virtual double Skewness();
  virtual double RelSkewness();
  virtual double Kurtosis();
  virtual double Hazard(double x);
  /// Sum of ln PDF over the data values.
  virtual double LnLikelihood(std::span<const double> data);
  virtual double Minimum();
  virtual double Maximum();
  virtual double MMMSD();
  virtual double PctileSkew(double p);
  virtual void PlotFunction(double lower, double upper, FunctionCode code);
  virtual double ComputeFunction(FunctionCode code, const FunctionArgs& args);
  /// Appends the free parameters of OwnParameters; without them warns (level
  /// kMissingCapability).
  virtual void ReportParameters(ParameterList& list);
  /// Clears LastWarning, takes the free parameters of OwnParameters and calls
  /// Reinit with them; a caller detects a refused set by LastWarning =
  /// kRefusedParameters afterwards. Without OwnParameters warns (level
  /// kMissingCapability).
  virtual void SetParameters(ParameterList& list);
  /// Fit error of the first target.size() moments (Mean, Variance, RelSkewness, raw moments).
  virtual double MomentError(std::span<const double> target);
  /// Fit error of CDF values: the array holds pairs (target probability, point).
  virtual double CDFError(std::span<const double> pairs);
  virtual double UserError(std::span<const double> data);

  /// The point in [lo, hi] at which the operation `code` reaches `target`
  /// (continuous objects only): the result of BisectionInverse, found with
  /// fewer evaluations where the operation's noise is known (CDFNoise,
  /// InverseCDFNoise).
  /// Ends the run (kExitNumerical) for a discrete object.
  double AnyInverse(FunctionCode code, double target, double lo, double hi);

  /// The plain bisection that defines AnyInverse's result: every midpoint
  /// it visits is evaluated (continuous objects only). It halves to
  /// BisectionTolerance of [lo, hi] in x; a CDF's bracket then keeps halving
  /// while it holds more than QuantileProbabilitySpan (ResolveProbabilitySpan).
  double BisectionInverse(FunctionCode code, double target, double lo, double hi);

  /// The rule every accepted object keeps: Min, Max and the width Max - Min
  /// are doubles, so that every search, grid and draw over the support stays
  /// in range. An initialised object that breaks it is refused here (level 3,
  /// Initialized := false); the builder asks this of every object it makes.
  bool AcceptSupport();

  /// Empties the three memo caches; the first step of every Init.
  void ClearCaches();

  bool IsNative(FunctionCode code) const { return Native[static_cast<size_t>(code)]; }
  void SetNative(FunctionCode code, bool value = true) { Native[static_cast<size_t>(code)] = value; }
  /// Marks every listed operation as computed by the family itself.
  void SetNative(std::initializer_list<FunctionCode> codes) {
    for (FunctionCode code : codes) SetNative(code);
  }

  // Base fields, in their fixed order; family fields follow in the families.
  bool OwnsBases = true;
  bool Initialized = false;
  double Min = 0;
  double Max = 0;
  int32_t NValues = 0;
  uint8_t Continuous = kContinuous;
  uint8_t FamilyCode = 0;
  std::string Name;
  std::array<bool, kFunctionCodeCount> Native{};
  MemoCache IntegralCache;
  MemoCache MuIntegralCache;
  MemoCache CDFIntegralCache;

  // How far the computed CDF and InverseCDF may stray from non-decreasing
  // functions (MonotoneNoise); AnyInverse answers midpoints from the values
  // it has with these margins. A native CDF gets the bound of the library's
  // special functions; a family whose CDF is noisier (a numerical integral or
  // sum, a difference of CDFs divided by a small probability) states a wider
  // bound in its constructor or Init, or kUnknownNoise for the plain
  // bisection. A native InverseCDF is bisected plainly unless its family
  // states a bound; the numerical defaults' own CDF (an integral of the
  // density) always is.
  MonotoneNoise CDFNoise = kSpecialFunctionCdfNoise;
  MonotoneNoise InverseCDFNoise = kUnknownNoise;

  /// Evaluations the exact inverse has spent on this object (for tests and benchmarks).
  int64_t InverseEvaluations() const;

 protected:
  /// The family's own parameters in list order, for the base's parameter
  /// exchange; none for a family whose parameters cannot be exchanged.
  virtual std::optional<std::vector<ParameterSpec>> OwnParameters() const { return std::nullopt; }
  /// Init again with the values of OwnParameters in list order.
  virtual void Reinit(std::span<const double>) {}
  /// SetParameters without its LastWarning reset: takes the free parameters
  /// of OwnParameters and calls Reinit with them; a count beyond range
  /// leaves the object as a refused Init does. For a family whose set keeps
  /// LastWarning, and for a derived family's own parameters after its bases.
  void SetOwnParameters(ParameterList& list);

  /// The first step of every Init: empties the caches.
  void BeginInit() { ClearCaches(); }
  /// A refusal of Init: warns with `level` and `message` and gives false;
  /// the object keeps the state it had.
  virtual bool Refuse(WarningLevel level, const std::string& message);
  /// Refuse as a family built on other objects refuses: an object that was
  /// never initialised is named "UNKNOWN", one that was keeps its state.
  bool RefuseUnnamed(WarningLevel level, const std::string& message);
  /// The last step of a successful Init, after the family has stored its
  /// fields, Min and Max: FamilyCode, Name = Family(p1,p2,...) from the
  /// registry's name and the formatted parameters, Initialized. Gives true.
  /// A `remark` follows the name, as in "APrime(20,0.8,20,0.2) -> 0.875".
  bool Accept(FamilyIndex code, std::initializer_list<std::string> parameters, const std::string& remark = {});
  /// Accept for a family whose name is not Family(p1,p2,...): Name = `name`,
  /// cut to 255 characters.
  bool AcceptNamed(FamilyIndex code, std::string name);

  /// Sets Name to Family(p1,p2,...) with each parameter already formatted,
  /// cut to 255 characters.
  void BuildName(const std::string& family, std::initializer_list<std::string> parameters);

 private:
  /// The noise of the operation AnyInverse inverts; unknown for a default.
  MonotoneNoise NoiseOf(FunctionCode code) const;

  std::once_flag exactInverseMade_;
  std::unique_ptr<ExactInverse> exactInverse_;  // made on the first certified search, kept for good
};

/// The parameter exchange of a family built on other objects, which takes
/// every new value or none. A caller (a fitting search) reads a refused set
/// from LastWarning alone, so no basis's set may hide an earlier refusal, and
/// no basis may keep a new value when another one, or the composite's own
/// Init, refused its share. Made at the start of SetParameters, it keeps the
/// values the composite reports; the composite sets each basis through
/// Basis, runs its own Init and ends with Finish.
class AllOrNoneSet {
 public:
  AllOrNoneSet(GenericRV& composite, ParameterList& list);
  /// Sets `basis` from the list; its refusal outlives later accepted sets.
  void Basis(GenericRV& basis);
  /// After the composite's own Init: when anything refused, sets the kept
  /// values back (accepted before, so without a new warning) and leaves the
  /// first refusing level in LastWarning.
  void Finish();

 private:
  void Note();

  GenericRV& Composite;
  ParameterList& List;
  ParameterList Kept;
  uint8_t Refusal = 0;
};

}  // namespace quorv
