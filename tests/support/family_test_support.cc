/*
 * Builds distribution objects from specification texts with standard error captured, and turns the
 * outcome into gtest results. Built hands back an object only when it is Initialized, and
 * ExpectMatchesReferences sends each table row through it and then through Evaluate.
 * ExpectRefusedWith takes the opposite path: it needs an object that is not Initialized, and the
 * matching warning text.
 */
#include "support/family_test_support.h"

#include <cmath>
#include <limits>

#include "language/builder.h"
#include "support/library_test.h"

namespace quorv::testing {
namespace {

const char* OpName(Op op) {
  switch (op) {
    case Op::kPDF: return "PDF";
    case Op::kCDF: return "CDF";
    case Op::kInverseCDF: return "InverseCDF";
    case Op::kMean: return "Mean";
    case Op::kVariance: return "Variance";
    case Op::kSD: return "SD";
    case Op::kRelSkewness: return "RelSkewness";
    case Op::kKurtosis: return "Kurtosis";
  }
  return "?";
}

double Evaluate(GenericRV& rv, Op op, double x) {
  switch (op) {
    case Op::kPDF: return static_cast<double>(rv.PDF(x));
    case Op::kCDF: return rv.CDF(x);
    case Op::kInverseCDF: return rv.InverseCDF(x);
    case Op::kMean: return rv.Mean();
    case Op::kVariance: return rv.Variance();
    case Op::kSD: return rv.SD();
    case Op::kRelSkewness: return rv.RelSkewness();
    case Op::kKurtosis: return rv.Kurtosis();
  }
  // NaN is within no tolerance, so an op outside the enum fails the comparison.
  return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

std::string WarningText(const std::string& message) { return "   Warning from UQuorv1:\n     " + message + "\n"; }

std::unique_ptr<GenericRV> Built(const std::string& text) {
  std::unique_ptr<GenericRV> rv;
  CapturedStderr([&] { rv = DistributionFromText(text); });
  EXPECT_TRUE(rv && rv->Initialized) << text << " was refused";
  // Null after the failure recorded above, so callers must test the pointer.
  return rv && rv->Initialized ? std::move(rv) : nullptr;
}

void ExpectRefusedWith(const std::string& text, const std::string& message) {
  std::unique_ptr<GenericRV> rv;
  std::string written = CapturedStderr([&] { rv = DistributionFromText(text); });
  const std::string warning = WarningText(message);
  // Only the start is compared, so further warnings may follow; shorter output fails.
  EXPECT_EQ(written.substr(0, warning.size()), warning) << text;
  ASSERT_TRUE(rv) << text;  // the builder hands back the refused object
  EXPECT_FALSE(rv->Initialized) << text;
}

void ExpectMatchesReferences(std::span<const ReferenceCase> cases) {
  for (const ReferenceCase& c : cases) {
    auto rv = Built(c.spec);
    if (!rv) continue;
    // EXPECT_NEAR takes an absolute bound: expected -200 with tolerance 1e-6 allows 2e-4, and
    // expected 0 allows no difference.
    EXPECT_NEAR(Evaluate(*rv, c.op, c.x), c.expected, c.relativeTolerance * std::fabs(c.expected))
        << c.spec << "." << OpName(c.op) << "(" << c.x << ")";
  }
}

}  // namespace quorv::testing
