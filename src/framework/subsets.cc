#include "framework/subsets.h"

#include <algorithm>
#include <string>

#include "framework/messages.h"

namespace quorv {
namespace {

void CheckPopulation(int n, const char* routine) {
  if (n > kMaxSampleElements) {
    HaltBecause(std::string("Population beyond 200 in ") + routine + ".");
  }
}

void Mark(SampleSelection& chosen, int from, int to, bool value) {
  for (int i = std::max(from, 1); i <= std::min(to, kMaxSampleElements); ++i) {
    chosen[static_cast<size_t>(i)] = value;
  }
}

}  // namespace

void FirstSample(SampleSelection& chosen, int n, int k) {
  CheckPopulation(n, "FirstSample");
  if (n < k) Warn(WarningLevel::kUndefinedOperation, "Sample size exceeds population size in FirstSample.");
  Mark(chosen, 1, k, true);
  Mark(chosen, k + 1, n, false);
}

bool NextSample(SampleSelection& chosen, int n, int k) {
  CheckPopulation(n, "NextSample");
  if (n < k) {
    Warn(WarningLevel::kUndefinedOperation, "Sample size exceeds population size in NextSample.");
    return false;
  }
  int highest = n;
  while (highest >= 1 && !chosen[static_cast<size_t>(highest)]) --highest;
  if (highest < 1) return false;
  if (highest < n) {
    chosen[static_cast<size_t>(highest)] = false;
    chosen[static_cast<size_t>(highest) + 1] = true;
    return true;
  }
  // Element n is chosen: find the last chosen element with a free place
  // after it, counting the chosen ones passed on the way.
  int passed = 0;
  int pos = n - 1;
  for (; pos >= 1; --pos) {
    const bool here = chosen[static_cast<size_t>(pos)];
    if (here && !chosen[static_cast<size_t>(pos) + 1]) break;
    if (here) ++passed;
  }
  if (pos < 1) return false;
  // Move it one place on and gather the passed ones and element n behind it.
  chosen[static_cast<size_t>(pos)] = false;
  Mark(chosen, pos + 1, pos + passed + 2, true);
  Mark(chosen, pos + passed + 3, n, false);
  return true;
}

}  // namespace quorv
