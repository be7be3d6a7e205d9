// The named levels of the library's warnings.
#pragma once

#include <cstdint>

namespace quorv {

/// The level a warning leaves in LastWarning: what kind of problem it was.
/// 0 is no warning. The values are fixed: callers and stored reports test them.
enum WarningLevel : uint8_t {
  kNoWarning = 0,
  kUnknownFamily = 1,        // a specification names no known family
  kNotBuilt = 2,             // the builder could not construct the object (no message)
  kRefusedParameters = 3,    // Init refused its parameters; a plot range with Upper <= Lower
  kOutsideDomain = 4,        // an argument outside the operation's domain
  kUndefinedMeasure = 5,     // a summary measure that cannot be formed
  kNotConverged = 6,         // a numerical integration did not converge; its last estimate is used
  kNoUpperTail = 7,          // Hazard where no probability lies above the point (no message)
  kOutsideSupport = 8,       // a value outside the family's support
  kUndefinedOperation = 9,   // undefined for this kind; a basis not initialised; a sample above its population
  kSampleSizeLimit = 10,     // a random draw's sample size above the family's limit
  kUnparsable = 11,          // a specification text that cannot be parsed
  kMissingCapability = 12,   // a default without the native operations it needs; no such function code
};

}  // namespace quorv
