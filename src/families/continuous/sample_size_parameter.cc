/*
 * Reads a sample size from the parameter list, or keeps the current one if it is not free, and
 * converts it through RoundedCount, whose verdict it returns.
 */
#include "families/continuous/gamma_family.h"
#include "families/continuous/test_statistic_family.h"
#include "framework/quorv_state.h"

namespace quorv {

bool TakeSampleSize(ParameterList& list, int16_t current, int16_t base, const char* tooBigMessage,
                    int16_t& sampleSize) {
  Quorv().LastWarning = 0;
  double value = NextIsFree(list) ? TakeParameterAbove(list, base) : current;
  return RoundedCount(value, tooBigMessage, sampleSize);
}

}  // namespace quorv
