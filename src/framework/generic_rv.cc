/*
 * Supplies what distribution objects share: fallback operations for a family that has none of its
 * own, the steps that end an Init, and the exchange of parameters with a list. A set runs from
 * SetParameters through SetOwnParameters to the family's Reinit, so ExponentialRV, for one, checks
 * new values in its Init. AllOrNoneSet wraps a set made of several parts and restores the old
 * values if one is refused. The parts communicate through the shared LastWarning, which has to be
 * cleared before a set and read before another warning replaces it.
 */
#include "framework/generic_rv.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "framework/active_random_source.h"
#include "framework/exact_inverse.h"
#include "framework/messages.h"
#include "framework/quorv_state.h"
#include "platform/exit_codes.h"
#include "platform/run_end.h"

namespace quorv {
namespace {

constexpr size_t kMaxNameLength = 255;

/// Warning for a kind-dispatched default asked of a mixed object.
void WarnMixed(const char* operation) {
  Warn(WarningLevel::kMissingCapability, std::string(operation) + " not defined for a mixed distribution.");
}

}  // namespace

GenericRV::GenericRV() {
  Native.fill(false);
  // The integral operations are always available through the defaults.
  SetNative(FunctionCode::IntegralXtoNxPDF);
  SetNative(FunctionCode::IntegralX_mutoNxPDF);
}

GenericRV::~GenericRV() = default;

bool GenericRV::LegalValue(double x) {
  if (Continuous == kDiscrete) {
    Warn(WarningLevel::kUndefinedOperation, "Function GenericRV.LegalValue not defined.");
    EndRun(kExitNumerical);
  }
  if (Continuous == kMixed) {
    WarnMixed("LegalValue");
    return false;
  }
  // Both ends are legal; a NaN fails the comparisons and is not.
  return Min <= x && x <= Max;
}

double GenericRV::NearestLegal(double x) {
  if (Continuous == kDiscrete) {
    Warn(WarningLevel::kUndefinedOperation, "Function GenericRV.NearestLegal not defined.");
    return x;
  }
  if (Continuous == kMixed) {
    WarnMixed("NearestLegal");
    return 0;
  }
  return std::clamp(x, Min, Max);
}

double GenericRV::IthValue(int32_t) {
  Warn(WarningLevel::kUndefinedOperation, "Function GenericRV.IthValue not defined.");
  EndRun(kExitNumerical);
}

double GenericRV::Random(RandomSource& source) {
  // The families' Random() takes no source and may ask ActiveRandomSource(), as ExponentialRV
  // does, so the scope has to last until the draw returns.
  ActiveSourceScope scope(source);
  return Random();
}

double GenericRV::Minimum() { return Min; }

double GenericRV::Maximum() { return Max; }

// Meant to follow Accept, which sets Initialized and the Name used in the warning. An object
// already refused gets no second warning.
bool GenericRV::AcceptSupport() {
  if (!Initialized) return false;
  // The width is tested too: -1e308 and 1e308 are both finite, but their distance, 2e308,
  // overflows to infinity.
  if (std::isfinite(Min) && std::isfinite(Max) && std::isfinite(Max - Min)) return true;
  // The family's name only: the parameters of such an object print as hundreds of digits.
  Warn(WarningLevel::kRefusedParameters, "Tried to initialize " + Name.substr(0, Name.find('(')) + " distrib. whose range from Min to Max exceeds the largest double (1.8E308).");
  Initialized = false;
  return false;
}

// Cached results hold only for the parameters they were computed with. Forget requires that no
// other thread is using the object.
void GenericRV::ClearCaches() {
  IntegralCache.Clear();
  MuIntegralCache.Clear();
  CDFIntegralCache.Clear();
  if (exactInverse_) exactInverse_->Forget();
}

void GenericRV::BuildName(const std::string& family, std::initializer_list<std::string> parameters) {
  std::string name = family + "(";
  bool first = true;
  for (const std::string& parameter : parameters) {
    if (!first) name += ",";
    name += parameter;
    first = false;
  }
  name += ")";
  if (name.size() > kMaxNameLength) name.resize(kMaxNameLength);
  Name = name;
}

void GenericRV::ReportParameters(ParameterList& list) {
  std::optional<std::vector<ParameterSpec>> specs = OwnParameters();
  if (!specs) {
    Warn(WarningLevel::kMissingCapability, "Cannot report parameters for requested distrib.");
    return;
  }
  ReportOwnParameters(list, *specs);
}

void GenericRV::SetParameters(ParameterList& list) {
  std::optional<std::vector<ParameterSpec>> specs = OwnParameters();
  if (!specs) {
    Warn(WarningLevel::kMissingCapability, "Cannot set parameters for requested distrib.");
    return;
  }
  Quorv().LastWarning = WarningLevel::kNoWarning;
  SetOwnParameters(list);
}

// Dereferences OwnParameters() untested, so the family must have specs; SetParameters checks that
// first.
void GenericRV::SetOwnParameters(ParameterList& list) {
  std::vector<double> values;
  if (!TakeOwnParameters(list, *OwnParameters(), values)) {
    ClearCaches();  // as a refused Init leaves it
    return;
  }
  Reinit(values);
}

bool GenericRV::Refuse(WarningLevel level, const std::string& message) {
  Warn(level, message);
  return false;
}

bool GenericRV::RefuseUnnamed(WarningLevel level, const std::string& message) {
  if (!Initialized) Name = "UNKNOWN";
  return GenericRV::Refuse(level, message);
}

bool GenericRV::Accept(FamilyIndex code, std::initializer_list<std::string> parameters, const std::string& remark) {
  FamilyCode = code;
  BuildName(std::string(FamilyName(code)), parameters);
  // Added after BuildName has cut the name, so the remark survives a long parameter list.
  Name += remark;
  Initialized = true;
  return true;
}

bool GenericRV::AcceptNamed(FamilyIndex code, std::string name) {
  FamilyCode = code;
  if (name.size() > kMaxNameLength) name.resize(kMaxNameLength);
  Name = std::move(name);
  Initialized = true;
  return true;
}

double GenericRV::UserError(std::span<const double>) {
  Warn(WarningLevel::kMissingCapability, "No User Error Function has been provided.");
  return 0;
}

AllOrNoneSet::AllOrNoneSet(GenericRV& composite, ParameterList& list)
    : Composite(composite), List(list), Kept(list) {
  composite.ReportParameters(Kept);
  // Set back from where this set starts reading, with the same flags.
  Kept.FlagCursor = list.FlagCursor;
  Kept.ValueCursor = list.ValueCursor;
  // Reporting may itself have warned, and Finish would otherwise count that as a refusal.
  Quorv().LastWarning = WarningLevel::kNoWarning;
}

void AllOrNoneSet::Note() {
  uint8_t level = Quorv().LastWarning;
  // A basis without an exchange takes nothing from the list: nothing refused.
  if (level == static_cast<uint8_t>(WarningLevel::kMissingCapability)) return;
  // The first refusal is kept; later ones do not replace it.
  if (Refusal == 0 && level != 0) Refusal = level;
}

void AllOrNoneSet::Basis(GenericRV& basis) {
  // The parts share List and its cursors, so they must be set in the order the list holds them.
  basis.SetParameters(List);
  Note();
}

// True while a set puts kept values back: their sets are not put back again.
thread_local bool settingKeptValues = false;

void AllOrNoneSet::Finish() {
  Note();
  if (Refusal == 0 || settingKeptValues) return;
  settingKeptValues = true;
  // For a composite this can open another AllOrNoneSet; the flag stops a refusal there from
  // starting a further restore.
  Composite.SetParameters(Kept);
  settingKeptValues = false;
  // SetParameters cleared the level, so without this the caller would miss the refusal.
  Quorv().LastWarning = Refusal;
}

}  // namespace quorv
