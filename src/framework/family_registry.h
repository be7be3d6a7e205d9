// The registry of the families: one row each, indexed by the code that an
// object keeps in FamilyCode. The specification language reads its names and
// parameter syntax from here; each family takes its code from here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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

/// One family: its code, its name, its numeric-parameter count, the syntax
/// line's parameter list and the per-position type codes (R real, I integer,
/// U none; descriptive only).
struct FamilyEntry {
  FamilyIndex Code;
  std::string_view Name;
  int16_t NParams;
  std::string_view ParamNames;
  std::string_view TypeCodes;
};

/// The family table, indexed by FamilyIndex. Entries 0 and 54 are markers
/// that no command name matches.
inline constexpr std::array<FamilyEntry, kFamilyCount> FamilyTable = {{
    {kUnspecifiedFamily, "UNSPECIFIED", 0, " ", "UUUUU"},
    {kUniformFamily, "Uniform", 2, "Min,Max", "RRUUU"},
    {kTriangularFamily, "Triangular", 2, "Min,Max", "RRUUU"},
    {kTriangularGFamily, "TriangularG", 3, "Min,Peak,Max", "RRRUU"},
    {kExponentialFamily, "Exponential", 1, "Rate", "RUUUU"},
    {kExpSumFamily, "ExpSum", 2, "Rate1,Rate2", "RRUUU"},
    {kExpSumTFamily, "ExpSumT", 3, "Rate1,Rate2,Cutoff", "RRRUU"},
    {kNormalFamily, "Normal", 2, "Mu,Sigma", "RRUUU"},
    {kExGaussianFamily, "ExGaussian", 3, "Mu,Sigma,Rate", "RRRUU"},
    {kExGaussRatFamily, "ExGaussRat", 3, "Mu,Sigma,Ratio", "RRRUU"},
    {kGammaFamily, "Gamma", 2, "IntegerNExponentials,Rate", "IRUUU"},
    {kRNGammaFamily, "RNGamma", 2, "RealNExponentials,Rate", "RRUUU"},
    {kLogNormalFamily, "LogNormal", 2, "Mu,Sigma", "RRUUU"},
    {kBetaFamily, "Beta", 2, "A,B", "RRUUU"},
    {kFFamily, "F", 2, "dfNumer,dfDenom", "RRUUU"},
    {ktFamily, "t", 1, "df", "IUUUU"},
    {kGearyFamily, "Geary", 1, "SampleSize", "IUUUU"},
    {kLillieforsFamily, "Lilliefors", 1, "SampleSize", "IUUUU"},
    {kChiSquareFamily, "ChiSquare", 1, "df", "IUUUU"},
    {kConstantFamily, "Constant", 1, "Value", "RUUUU"},
    {kStudRngFamily, "StudRng", 2, "df,NSamples", "IIUUU"},
    {krPearsonFamily, "rPearson", 1, "SampleSize", "IUUUU"},
    {kWeibullFamily, "Weibull", 3, "Scale,Power,Origin", "RRRUU"},
    {kZfromPFamily, "ZfromP", 3, "SampleSize,TrueP,Adjust", "IRRUU"},
    {kYNdPrimeFamily, "YNdPrime", 5, "NSigTrials,PrHit,NNoiTrials,PrFA,Adjust", "IRIRR"},
    {kYNdPrimeSymFamily, "YNdPrimeSym", 3, "SampleSize,TrueDP,Adjust", "IRRUU"},
    {kAPrimeFamily, "APrime", 4, "NSigTrials,PrHit,NNoiTrials,PrFA", "IRIRU"},
    {kAPrimeSymFamily, "APrimeSym", 2, "NTrials,PC", "IRUUU"},
    {kPoissonFamily, "Poisson", 1, "U", "RUUUU"},
    {kBinomialFamily, "Binomial", 2, "N,P", "IRUUU"},
    {kBinsFamily, "Bins", 1, "FileName", "UUUUU"},
    {kValsFamily, "Vals", 1, "FileName", "UUUUU"},
    {kExpoNoFamily, "ExpoNo", 2, "Mu,Sigma", "RRUUU"},
    {kLaplaceFamily, "Laplace", 2, "Location,Scale", "RRUUU"},
    {kLogisticFamily, "Logistic", 2, "Mu,Beta", "RRUUU"},
    {kCauchyFamily, "Cauchy", 2, "Location,Scale", "RRUUU"},
    {kRayleighFamily, "Rayleigh", 1, "Sigma", "RUUUU"},
    {kExtremeValFamily, "ExtremeVal", 2, "Alpha,Beta", "RRUUU"},
    {kCosineFamily, "Cosine", 0, "", "UUUUU"},
    {kLinearTransFamily, "LinearTrans", 2, "BasisDistribution(Parms),Multiply,Add", "RRUUU"},
    {kInverseTransFamily, "InverseTrans", 0, "BasisDistribution(Parms)", "UUUUU"},
    {kExpTransFamily, "ExpTrans", 0, "BasisDistribution(Parms)", "UUUUU"},
    {kLnTransFamily, "LnTrans", 0, "BasisDistribution(Parms)", "UUUUU"},
    {kPowerTransFamily, "PowerTrans", 1, "BasisDistribution(Parms),Power", "RUUUU"},
    {kTruncatedFamily, "Truncated", 2, "BasisDistribution(Parms),Min,Max", "RRUUU"},
    {kTruncatedPFamily, "TruncatedP", 2, "BasisDistribution(Parms),MinP,MaxP", "RRUUU"},
    {kMixtureFamily, "Mixture", 0, "p1,BasisDist1(Parms),p2,BasisDist2(Parms),...,BasisDistK(Parms)", "UUUUU"},
    {kConvolutionFamily, "Convolution", 0, "BasisDist1(Parms),...,BasisDistK(Parms)", "UUUUU"},
    {kConvolutionIIDFamily, "ConvolutionIID", 1, "N,BasisDist1(Parms)", "IUUUU"},
    {kOrderFamily, "Order", 1, "i,BasisDist1(Parms),...,BasisDistN(Parms)", "IUUUU"},
    {kOrderIIDFamily, "OrderIID", 2, "i,n,BasisDist(Parms)", "IIUUU"},
    {kOrdExpFamily, "OrdExp", 3, "i,n,ExponentialRate", "IIRUU"},
    {kOrdBinaryFamily, "OrdBinary", 3, "i,n1,Basis1(Parms),n2,Basis2(Parms)", "IIIUU"},
    {kPGMFamily, "PGM", 5, "Crit,NGrains,Rate1,Rate2,Dur", "IIRRR"},
    {kLastFamily, "LastFamily", 0, "", "UUUUU"},
}};

/// Each row sits at its own code.
constexpr bool RowsAtTheirCodes() {
  for (size_t i = 0; i < FamilyTable.size(); ++i) {
    if (FamilyTable[i].Code != i) return false;
  }
  return true;
}
static_assert(RowsAtTheirCodes(), "a family row out of its code's place");

/// The family's name, as the specification language spells it.
constexpr std::string_view FamilyName(FamilyIndex code) { return FamilyTable[code].Name; }

}  // namespace quorv
