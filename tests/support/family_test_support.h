// What the tests of a family's own values share: building from a
// specification, the text of a warning, and tables of reference values.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>

#include "framework/generic_rv.h"

namespace quorv::testing {

/// The two console lines of a warning.
std::string WarningText(const std::string& message);

/// The object a specification builds, which must have been accepted; its
/// warnings are swallowed.
std::unique_ptr<GenericRV> Built(const std::string& text);

/// The specification builds an object that its Init refused, the first
/// warning being `message`.
void ExpectRefusedWith(const std::string& text, const std::string& message);

/// The operations a reference value can be of.
enum class Op { kPDF, kCDF, kInverseCDF, kMean, kVariance, kSD, kRelSkewness, kKurtosis };

/// One known value: the operation of the specification's object at x (a point
/// or a probability; unused by the moments), within a relative tolerance.
struct ReferenceCase {
  const char* spec;
  Op op;
  double x;
  double expected;
  double relativeTolerance;
};

/// Every row's value is within its tolerance (0 asks for the exact value).
void ExpectMatchesReferences(std::span<const ReferenceCase> cases);

}  // namespace quorv::testing
