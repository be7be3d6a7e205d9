#include "framework/parameter_list.h"

#include <cmath>
#include <string>

#include "framework/messages.h"
#include "numeric/logistic_map.h"

namespace quorv {
namespace {

// The unconstrained form of a parameter between two bounds is the logit of
// slope 1/2, so its inverse maps every real back inside.
constexpr double kUnconstrainedSlope = 0.5;

/// The index the cursor points at, checked against the list's range, and
/// the cursor moved on.
int NextIndex(int16_t& cursor, int maxIndex, const char* cursorName) {
  if (cursor < 0 || cursor > maxIndex) {
    HaltBecause(std::string("ParameterList ") + cursorName + " cursor " +
                (cursor < 0 ? "below 0." : "beyond " + std::to_string(maxIndex) + "."));
  }
  const int index = cursor;
  cursor = static_cast<int16_t>(cursor + 1);
  return index;
}

double& NextValue(ParameterList& list) {
  return list.Values[static_cast<size_t>(
      NextIndex(list.ValueCursor, ParameterList::kMaxValueIndex, "value"))];
}

}  // namespace

bool NextIsFree(ParameterList& list) {
  const int index = NextIndex(list.FlagCursor, ParameterList::kMaxFlagIndex, "flag");
  return list.FixedFlags[static_cast<size_t>(index)] != 'F';
}

void AddParameter(ParameterList& list, double x) { NextValue(list) = x; }

void AddParameterAbove(ParameterList& list, double x, double base) {
  NextValue(list) = list.Unconstrained ? std::sqrt(x - base) : x;
}

void AddParameterBetween(ParameterList& list, double x, double lo, double hi) {
  NextValue(list) = list.Unconstrained ? LogitMap(lo, hi, kUnconstrainedSlope, x) : x;
}

double TakeParameter(ParameterList& list) { return NextValue(list); }

double TakeParameterAbove(ParameterList& list, double base) {
  const double t = NextValue(list);
  return list.Unconstrained ? base + t * t : t;
}

double TakeParameterBetween(ParameterList& list, double lo, double hi) {
  const double t = NextValue(list);
  return list.Unconstrained ? LogisticMap(lo, hi, kUnconstrainedSlope, t) : t;
}

}  // namespace quorv
