// The five run modes as the lines a control file gives after its structure,
// with small numbers, and how each mode's report starts: for CLI tests that
// run a marginal through every mode.
#pragma once

#include <array>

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

}  // namespace duxel::testing
