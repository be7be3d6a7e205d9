/*
 * Runs CheckMethodSettings over a table of modes, structures and settings, and checks both the
 * exit code and the exact halt text. A row fills a fresh DriverState, ExitCodeOf runs the check on
 * it and hands back what was reported, and the row's message decides whether a plain return or a
 * halt is expected.
 */
#include "driver/method_checks.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "support/library_test.h"

namespace duxel {
namespace {

using quorv::testing::ExitCodeOf;

TEST(MethodChecksTest, HaltsOnlyOnValuesTheModeReads) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    RunMode mode;
    BivariateStructure structure;
    double controller;
    int32_t steps;
    double desired, tolerance;
    const char* message;  // empty: accepted
  };
  using enum RunMode;
  using enum BivariateStructure;
  // Settings a mode does not read may hold values that halt elsewhere: LIM with MIX passes with a
  // controller of 7, and SGE with BAN passes with 0, though both lie outside the ranges that COM
  // and GEN enforce.
  const Case cases[] = {
      {COM, NOR, 1.5, 10, 0, 0, "NormalRho = 1.5 is outside -1..1."},
      {GEN, NOR, -1, 0, 0, 0, ""},
      {GEN, NOR, kNaN, 0, 0, 0, "NormalRho = NaN is outside -1..1."},
      {GEN, MIX, -1.25, 0, 0, 0, "MatchProb = -1.25 is outside -1..1."},
      {COM, MIX, 1, 10, 0, 0, ""},
      {COM, BAN, 0.5, 10, 0, 0, "NBands = 0.5 is outside -32766..-1 and 1..32766."},
      {GEN, BAN, -0.99, 0, 0, 0, "NBands = -0.99 is outside -32766..-1 and 1..32766."},
      {GEN, BAN, 40000, 0, 0, 0, "NBands = 40000 is outside -32766..-1 and 1..32766."},
      {GEN, BAN, -1, 0, 0, 0, ""},
      {COM, NOR, 0.5, -1, 0, 0, "ApproxSteps = -1 is below its smallest value, 0."},
      {LIM, MIX, 7, -3, 0, 0, "ApproxSteps = -3 is below its smallest value, 0."},
      {LIM, MIX, 7, 1, 0, 0, ""},
      {SEA, NOR, 3, 100, 1.2, 0.001, "DesiredCorrelation = 1.2 is outside -1..1."},
      {SGE, BAN, 0, 100, -0.5, -0.1, "Tolerance = -0.1 is below its smallest value, 0."},
      {SGE, BAN, 0, 100, -1, 0, ""},
  };
  for (const Case& c : cases) {
    DriverState state;
    state.Settings.Mode = c.mode;
    state.Settings.Structure = c.structure;
    state.Settings.RhoController = c.controller;
    state.Settings.ApproxSteps = c.steps;
    state.Settings.DesiredCorrelation = c.desired;
    state.Settings.Tolerance = c.tolerance;
    std::string err;
    const int code = ExitCodeOf([&] { CheckMethodSettings(state); }, &err);
    // A code of -1 means the check returned without ending the run.
    if (std::string(c.message).empty()) {
      EXPECT_EQ(code, -1) << err;
    } else {
      EXPECT_EQ(code, 1) << c.message;
      EXPECT_EQ(err, std::string("Halting because: ") + c.message + "\n");
    }
  }
}

}  // namespace
}  // namespace duxel
