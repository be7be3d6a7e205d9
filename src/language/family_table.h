// The vocabulary of the specification language: the 55 family entries, the
// lookup of a command name among them and the syntax report of a family.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorv {

/// Index of each family in the family table; an object's FamilyCode.
enum FamilyIndex : uint8_t {
  kUnspecifiedFamily = 0,
  kUniformFamily, kTriangularFamily, kTriangularGFamily, kExponentialFamily, kExpSumFamily,
  kExpSumTFamily, kNormalFamily, kExGaussianFamily, kExGaussRatFamily, kGammaFamily,
  kRNGammaFamily, kLogNormalFamily, kBetaFamily, kFFamily, ktFamily,
  kGearyFamily, kLillieforsFamily, kChiSquareFamily, kConstantFamily, kStudRngFamily,
  krPearsonFamily, kWeibullFamily, kZfromPFamily, kYNdPrimeFamily, kYNdPrimeSymFamily,
  kAPrimeFamily, kAPrimeSymFamily, kPoissonFamily, kBinomialFamily, kBinsFamily,
  kValsFamily, kExpoNoFamily, kLaplaceFamily, kLogisticFamily, kCauchyFamily,
  kRayleighFamily, kExtremeValFamily, kCosineFamily, kLinearTransFamily, kInverseTransFamily,
  kExpTransFamily, kLnTransFamily, kPowerTransFamily, kTruncatedFamily, kTruncatedPFamily,
  kMixtureFamily, kConvolutionFamily, kConvolutionIIDFamily, kOrderFamily, kOrderIIDFamily,
  kOrdExpFamily, kOrdBinaryFamily, kPGMFamily,
  kLastFamily,
};

inline constexpr size_t kFamilyCount = kLastFamily + 1;

/// One family: its name, numeric-parameter count, syntax-line parameter list
/// and per-position type codes (R real, I integer, U none; descriptive only).
struct FamilyEntry {
  std::string_view Name;
  int16_t NParams;
  std::string_view ParamNames;
  std::string_view TypeCodes;
};

/// The family table, indexed by FamilyIndex. Entries 0 and 54 are markers
/// that no command name matches.
extern const std::array<FamilyEntry, kFamilyCount> FamilyTable;

/// The family a command name selects: an exact match (ASCII letter case
/// ignored), else the one family whose name begins with it; 0 when none.
int FindFamily(const std::string& name);

/// For a name that FindFamily does not take: the families it begins (when
/// it could be several), else the nearest names within two edits, as one
/// sentence ("Exp could be Exponential, ExpSum or ExpoNo." or "Did you mean
/// Normal?"); "" when nothing is near.
std::string FamilyNameHint(const std::string& name);

/// The families whose arguments are all numbers and counted against NParams.
bool IsSimpleFamily(int familyIndex);

/// Writes the three-line syntax report: the heading, the message and the
/// family's correct syntax.
void ReportSyntaxError(int familyIndex, const std::string& message);

}  // namespace quorv
