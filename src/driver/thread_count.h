// How many workers a run uses: --threads, else DUXEL_THREADS, else one a core.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace duxel {

/// Most workers a run may ask for.
inline constexpr uint32_t kMaxThreads = 1024;

/// The variable that sets the workers when --threads is not given.
inline constexpr const char* kThreadsVariable = "DUXEL_THREADS";

/// The workers chosen, or why the choice cannot be used.
struct ThreadCount {
  unsigned workers = 1;
  std::string error;  // empty when `workers` can be used
};

/// The option's value when given; else `environment` (DUXEL_THREADS, null
/// when unset or empty), a whole number 1..kMaxThreads; else `cores` (0, an
/// unknown count, stands for 1).
ThreadCount ChooseThreadCount(std::optional<uint32_t> option, const char* environment, unsigned cores);

}  // namespace duxel
