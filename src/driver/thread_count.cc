/*
 * Picks a run's worker count from the first source that gives one, and returns a refused
 * environment value as a message instead of ending the run.
 */
#include "driver/thread_count.h"

#include <charconv>
#include <cstring>

namespace duxel {

ThreadCount ChooseThreadCount(std::optional<uint32_t> option, const char* environment, unsigned cores) {
  if (option) return {*option, ""};
  if (environment != nullptr && *environment != '\0') {
    uint32_t value = 0;
    const char* end = environment + std::strlen(environment);
    const auto [stop, error] = std::from_chars(environment, end, value);
    // from_chars skips no blanks and takes no plus sign, and `stop != end` refuses a tail, as in
    // "8x".
    if (error != std::errc() || stop != end || value < 1 || value > kMaxThreads) {
      return {1, std::string(kThreadsVariable) + " needs a whole number from 1 to " + std::to_string(kMaxThreads) +
                     ", found \"" + environment + "\"."};
    }
    return {value, ""};
  }
  return {cores == 0 ? 1u : cores, ""};
}

}  // namespace duxel
