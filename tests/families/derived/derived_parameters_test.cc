// Parameter exchange of the derived families: the bases' parameters first,
// then the family's own, and a set that re-initialises the whole object.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "families/derived/built_quietly.h"
#include "families/derived/mixture_rv.h"
#include "families/derived/truncated_rv.h"
#include "framework/parameter_list.h"
#include "support/library_test.h"

namespace quorv::testing {
namespace {

class DerivedParametersTest : public LibraryTest {};

/// A list with every parameter free, in plain form.
ParameterList FreeList() {
  ParameterList list;
  list.FixedFlags.fill(' ');
  return list;
}

TEST_F(DerivedParametersTest, TransformsReportTheBasisThenTheirOwn) {
  auto rv = BuiltQuietly("LinearTrans(Normal(0,1),2,3)");
  ParameterList list = FreeList();
  rv->ReportParameters(list);
  ASSERT_EQ(list.ValueCursor, 4);
  EXPECT_EQ(list.Values[0], 0);  // Mu
  EXPECT_EQ(list.Values[1], 1);  // Sigma
  EXPECT_EQ(list.Values[2], 2);  // Multiply
  EXPECT_EQ(list.Values[3], 3);  // Add
  ParameterList changed = FreeList();
  changed.Values = {1, 2, -1, 5};
  rv->SetParameters(changed);
  EXPECT_EQ(rv->Name, "LinearTrans(Normal(1,2),-1,5)");
  EXPECT_DOUBLE_EQ(rv->Mean(), 4);
  EXPECT_DOUBLE_EQ(rv->Variance(), 4);
}

TEST_F(DerivedParametersTest, TruncationReportsItsBoundsBetweenTheBasisBounds) {
  auto rv = BuiltQuietly("Truncated(Uniform(0,10),2,6)");
  ParameterList list = FreeList();
  rv->ReportParameters(list);
  ASSERT_EQ(list.ValueCursor, 4);
  EXPECT_EQ(list.Values[2], 2);
  EXPECT_EQ(list.Values[3], 6);
  ParameterList changed = FreeList();
  changed.Values = {0, 10, 3, 7};
  rv->SetParameters(changed);
  EXPECT_EQ(rv->Name, "Truncated(Uniform(0,10),3,7)");
}

// The last weight is never reported: it is 1 minus the others when set.
TEST_F(DerivedParametersTest, MixtureSetsItsLastWeightFromTheOthers) {
  auto rv = BuiltQuietly("Mixture(0.3,Uniform(0,1),0.7,Uniform(2,3))");
  ParameterList list = FreeList();
  rv->ReportParameters(list);
  ASSERT_EQ(list.ValueCursor, 5);  // p1, then both uniforms' bounds
  EXPECT_EQ(list.Values[0], 0.3);
  ParameterList changed = FreeList();
  changed.Values = {0.6, 0, 1, 2, 4};
  rv->SetParameters(changed);
  auto& mixture = dynamic_cast<MixtureRV&>(*rv);
  EXPECT_DOUBLE_EQ(mixture.Weights[1], 0.4);
  EXPECT_EQ(rv->Name, "Mixture(0.6,Uniform(0,1),0.4,Uniform(2,4))");
  EXPECT_DOUBLE_EQ(rv->CDF(3), 0.6 + 0.4 * 0.5);
}

}  // namespace
}  // namespace quorv::testing
