#include "language/family_table.h"

#include <vector>

#include "framework/messages.h"
#include "platform/edit_distance.h"

namespace quorv {

const std::array<FamilyEntry, kFamilyCount> FamilyTable = {{
    {"UNSPECIFIED", 0, " ", "UUUUU"},
    {"Uniform", 2, "Min,Max", "RRUUU"},
    {"Triangular", 2, "Min,Max", "RRUUU"},
    {"TriangularG", 3, "Min,Peak,Max", "RRRUU"},
    {"Exponential", 1, "Rate", "RUUUU"},
    {"ExpSum", 2, "Rate1,Rate2", "RRUUU"},
    {"ExpSumT", 3, "Rate1,Rate2,Cutoff", "RRRUU"},
    {"Normal", 2, "Mu,Sigma", "RRUUU"},
    {"ExGaussian", 3, "Mu,Sigma,Rate", "RRRUU"},
    {"ExGaussRat", 3, "Mu,Sigma,Ratio", "RRRUU"},
    {"Gamma", 2, "IntegerNExponentials,Rate", "IRUUU"},
    {"RNGamma", 2, "RealNExponentials,Rate", "RRUUU"},
    {"LogNormal", 2, "Mu,Sigma", "RRUUU"},
    {"Beta", 2, "A,B", "RRUUU"},
    {"F", 2, "dfNumer,dfDenom", "RRUUU"},
    {"t", 1, "df", "IUUUU"},
    {"Geary", 1, "SampleSize", "IUUUU"},
    {"Lilliefors", 1, "SampleSize", "IUUUU"},
    {"ChiSquare", 1, "df", "IUUUU"},
    {"Constant", 1, "Value", "RUUUU"},
    {"StudRng", 2, "df,NSamples", "IIUUU"},
    {"rPearson", 1, "SampleSize", "IUUUU"},
    {"Weibull", 3, "Scale,Power,Origin", "RRRUU"},
    {"ZfromP", 3, "SampleSize,TrueP,Adjust", "IRRUU"},
    {"YNdPrime", 5, "NSigTrials,PrHit,NNoiTrials,PrFA,Adjust", "IRIRR"},
    {"YNdPrimeSym", 3, "SampleSize,TrueDP,Adjust", "IRRUU"},
    {"APrime", 4, "NSigTrials,PrHit,NNoiTrials,PrFA", "IRIRU"},
    {"APrimeSym", 2, "NTrials,PC", "IRUUU"},
    {"Poisson", 1, "U", "RUUUU"},
    {"Binomial", 2, "N,P", "IRUUU"},
    {"Bins", 1, "FileName", "UUUUU"},
    {"Vals", 1, "FileName", "UUUUU"},
    {"ExpoNo", 2, "Mu,Sigma", "RRUUU"},
    {"Laplace", 2, "Location,Scale", "RRUUU"},
    {"Logistic", 2, "Mu,Beta", "RRUUU"},
    {"Cauchy", 2, "Location,Scale", "RRUUU"},
    {"Rayleigh", 1, "Sigma", "RUUUU"},
    {"ExtremeVal", 2, "Alpha,Beta", "RRUUU"},
    {"Cosine", 0, "", "UUUUU"},
    {"LinearTrans", 2, "BasisDistribution(Parms),Multiply,Add", "RRUUU"},
    {"InverseTrans", 0, "BasisDistribution(Parms)", "UUUUU"},
    {"ExpTrans", 0, "BasisDistribution(Parms)", "UUUUU"},
    {"LnTrans", 0, "BasisDistribution(Parms)", "UUUUU"},
    {"PowerTrans", 1, "BasisDistribution(Parms),Power", "RUUUU"},
    {"Truncated", 2, "BasisDistribution(Parms),Min,Max", "RRUUU"},
    {"TruncatedP", 2, "BasisDistribution(Parms),MinP,MaxP", "RRUUU"},
    {"Mixture", 0, "p1,BasisDist1(Parms),p2,BasisDist2(Parms),...,BasisDistK(Parms)", "UUUUU"},
    {"Convolution", 0, "BasisDist1(Parms),...,BasisDistK(Parms)", "UUUUU"},
    {"ConvolutionIID", 1, "N,BasisDist1(Parms)", "IUUUU"},
    {"Order", 1, "i,BasisDist1(Parms),...,BasisDistN(Parms)", "IUUUU"},
    {"OrderIID", 2, "i,n,BasisDist(Parms)", "IIUUU"},
    {"OrdExp", 3, "i,n,ExponentialRate", "IIRUU"},
    {"OrdBinary", 3, "i,n1,Basis1(Parms),n2,Basis2(Parms)", "IIIUU"},
    {"PGM", 5, "Crit,NGrains,Rate1,Rate2,Dur", "IIRRR"},
    {"LastFamily", 0, "", "UUUUU"},
}};

namespace {

/// ASCII letters only, whatever the locale.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

/// True when `name` begins with `prefix`, ASCII letter case ignored.
bool StartsWithIgnoringCase(std::string_view name, std::string_view prefix) {
  if (prefix.size() > name.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (Lower(name[i]) != Lower(prefix[i])) return false;
  }
  return true;
}

}  // namespace

int FindFamily(const std::string& name) {
  for (int i = kUniformFamily; i < kLastFamily; ++i) {
    std::string_view entry = FamilyTable[static_cast<size_t>(i)].Name;
    if (entry.size() == name.size() && StartsWithIgnoringCase(entry, name)) return i;
  }
  int found = 0;
  for (int i = kUniformFamily; i < kLastFamily; ++i) {
    if (!StartsWithIgnoringCase(FamilyTable[static_cast<size_t>(i)].Name, name)) continue;
    if (found != 0) return 0;
    found = i;
  }
  return found;
}

std::string FamilyNameHint(const std::string& name) {
  std::vector<std::string> beginning, all;
  for (int i = kUniformFamily; i < kLastFamily; ++i) {
    const std::string_view entry = FamilyTable[static_cast<size_t>(i)].Name;
    all.emplace_back(entry);
    if (!name.empty() && StartsWithIgnoringCase(entry, name)) beginning.emplace_back(entry);
  }
  if (beginning.size() > 1) return name + " could be " + OrList(beginning) + ": give more of the name.";
  const std::vector<std::string> nearest = NearestWords(name, all, 2);
  return nearest.empty() ? "" : "Did you mean " + OrList(nearest) + "?";
}

bool IsSimpleFamily(int familyIndex) {
  return (familyIndex >= kUniformFamily && familyIndex <= kBinomialFamily) ||
         (familyIndex >= kExpoNoFamily && familyIndex <= kCosineFamily);
}

void ReportSyntaxError(int familyIndex, const std::string& message) {
  bool known = familyIndex >= 0 && familyIndex < static_cast<int>(kFamilyCount);
  const FamilyEntry& entry = FamilyTable[known ? static_cast<size_t>(familyIndex) : 0];
  WriteMessageLine("Error parsing user input:");
  WriteMessageLine("   " + message);
  WriteMessageLine("   Correct syntax is: " + std::string(entry.Name) + "(" + std::string(entry.ParamNames) + ")");
}

}  // namespace quorv
