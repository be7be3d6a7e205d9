// The derived families' tests build their objects from specification texts;
// what the builder warns on the way is checked where it matters, not here.
#pragma once

#include <memory>
#include <string>

#include "language/builder.h"
#include "support/library_test.h"

namespace quorv::testing {

/// DistributionFromText with its warnings kept off the test's output.
inline std::unique_ptr<GenericRV> BuiltQuietly(const std::string& text) {
  std::unique_ptr<GenericRV> rv;
  CapturedStderr([&] { rv = DistributionFromText(text); });
  return rv;
}

}  // namespace quorv::testing
