// The five run modes as the lines a control file gives after its structure,
// with small numbers, and how each mode's report starts: for CLI tests that
// run a marginal through every mode.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/cli_runner.h"

namespace duxel::testing {

/// A run mode: its lines and numbers, and how its report starts.
struct ModeLines {
  const char* lines;
  const char* reportStartsWith;
};

inline constexpr std::array<ModeLines, 5> kEveryRunMode{{
    {"GEN\n0.5 200\n", "! Summary of random numbers generated:"},
    {"COM\n0.5 20\n", "Normal method: NormalRho, ResultRho, ApproxSteps = "},
    {"LIM\n20\n", "Maximum correlation, ApproxSteps = "},
    {"SEA\n0.3 20 0.01\n", "Maximum correlation, ApproxSteps = "},
    {"SGE\n0.3 20 0.01 200\n", "Maximum correlation, ApproxSteps = "},
}};

/// Runs the pair of specifications (the X and Y lines) under NOR through every
/// run mode: each ends with exit code 0, writes its report and says nothing on
/// standard error.
inline void ExpectEveryModeRuns(const std::string& x, const std::string& y) {
  for (const ModeLines& mode : kEveryRunMode) {
    SCOPED_TRACE(x + " with " + y + " " + mode.lines);
    CliSandbox box;
    box.Write("run.In", x + "\n" + y + "\nNOR\n" + mode.lines);
    const CliResult result = box.Run({"run"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(box.Read("run.Dux"), ::testing::StartsWith(mode.reportStartsWith));
    EXPECT_EQ(result.err, "");
  }
}

}  // namespace duxel::testing
