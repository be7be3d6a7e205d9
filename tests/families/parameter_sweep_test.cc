// Every family over a grid of its parameters, across the accepted range and
// past it: each point is refused at Init or gives a sound object. A family
// joins by adding one row to the table of parameter_sweep_rows.cc.
#include "support/library_test.h"
#include "support/parameter_sweep.h"

namespace quorv::testing {
namespace {

class ParameterSweepTest : public LibraryTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(ParameterSweepTest, EveryPointIsRefusedOrSound) { EXPECT_TRUE(SweepIsSound(GetParam())); }

INSTANTIATE_TEST_SUITE_P(Families, ParameterSweepTest, ::testing::ValuesIn(AllSweeps()),
                         [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace quorv::testing
