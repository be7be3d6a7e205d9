/*
 * Turns a typed family name into an index into FamilyTable and words the reports for names and
 * arguments that do not fit. FindFamily and FamilyNameHint scan the same range with the same
 * prefix test, so a name the first refuses as ambiguous is explained by the second. An index of 0
 * stands for no family.
 */
#include "language/family_table.h"

#include <vector>

#include "framework/messages.h"
#include "platform/edit_distance.h"

namespace quorv {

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
  // Whole names go first, so a name that also begins a longer one still selects its own family;
  // equal length turns the prefix test into equality.
  for (int i = kUniformFamily; i < kLastFamily; ++i) {
    std::string_view entry = FamilyTable[static_cast<size_t>(i)].Name;
    if (entry.size() == name.size() && StartsWithIgnoringCase(entry, name)) return i;
  }
  int found = 0;
  for (int i = kUniformFamily; i < kLastFamily; ++i) {
    if (!StartsWithIgnoringCase(FamilyTable[static_cast<size_t>(i)].Name, name)) continue;
    // A second match makes the prefix ambiguous: Exp begins both Exponential and ExpSum, so it
    // gives 0.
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
    // An empty name begins every entry, so it is kept out of this list.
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
  // An index outside the table falls back to entry 0, which keeps the array access in bounds.
  bool known = familyIndex >= 0 && familyIndex < static_cast<int>(kFamilyCount);
  const FamilyEntry& entry = FamilyTable[known ? static_cast<size_t>(familyIndex) : 0];
  WriteMessageLine("Error parsing user input:");
  WriteMessageLine("   " + message);
  WriteMessageLine("   Correct syntax is: " + std::string(entry.Name) + "(" + std::string(entry.ParamNames) + ")");
}

}  // namespace quorv
