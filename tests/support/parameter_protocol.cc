#include "support/parameter_protocol.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/parameter_list.h"
#include "framework/quorv_state.h"
#include "language/builder.h"
#include "support/library_test.h"

namespace quorv::testing {
namespace {

/// The parameters the object reports, every one free, in list order.
std::vector<double> Reported(GenericRV& rv) {
  ParameterList list{};
  rv.ReportParameters(list);
  return {list.Values.begin(), list.Values.begin() + list.ValueCursor};
}

/// A set of `values`, every one free.
void Set(GenericRV& rv, const std::vector<double>& values) {
  ParameterList list{};
  for (size_t i = 0; i < values.size(); ++i) list.Values[i] = values[i];
  rv.SetParameters(list);
}

}  // namespace

void ExpectParameterProtocol(const ParameterProtocolCase& c) {
  SCOPED_TRACE(c.spec);
  std::unique_ptr<GenericRV> rv;
  CapturedStderr([&] { rv = DistributionFromText(c.spec); });
  ASSERT_TRUE(rv && rv->Initialized);
  const std::string name = rv->Name;
  const std::vector<double> parameters = Reported(*rv);

  std::string text = CapturedStderr([&] { Set(*rv, c.refused); });
  EXPECT_EQ(Quorv().LastWarning, c.refusal) << text;
  EXPECT_TRUE(rv->Initialized);
  EXPECT_EQ(rv->Name, name);
  EXPECT_EQ(Reported(*rv), parameters);

  // An unrelated earlier warning: cleared by a set that starts afresh.
  Quorv().LastWarning = WarningLevel::kNotConverged;
  text = CapturedStderr([&] { Set(*rv, parameters); });
  EXPECT_EQ(Quorv().LastWarning, c.clearsLastWarning ? WarningLevel::kNoWarning : WarningLevel::kNotConverged) << text;
  EXPECT_EQ(rv->Name, name);
}

}  // namespace quorv::testing
