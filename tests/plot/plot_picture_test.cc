// The title line of a picture: the structure, the controller, the pairs and r.
#include "plot/plot_picture.h"

#include <gtest/gtest.h>

namespace duxel::plot {
namespace {

TEST(PlotPictureTest, RunLineNamesTheStructureItsControllerThePairsAndR) {
  struct Case {
    BivariateStructure structure;
    RunMode mode;
    double controller;  // RhoController under GEN, DesiredCorrelation under SGE
    std::vector<double> x, y;
    const char* line;
  };
  const Case kCases[] = {
      {BivariateStructure::NOR, RunMode::GEN, 0.6, {1, 2, 3}, {1, 2, 3}, "NOR, NormalRho 0.6, 3 pairs, r = 1.0000"},
      {BivariateStructure::BAN, RunMode::GEN, -2.5, {1, 2, 3}, {3, 2, 1}, "BAN, NBands -2.5, 3 pairs, r = -1.0000"},
      {BivariateStructure::MIX, RunMode::SGE, 0.25, {1, 2}, {5, 5},
       "MIX, DesiredCorrelation 0.25 (searched MatchProb), 2 pairs, r = undefined"},
  };
  for (const Case& c : kCases) {
    PlotInput input;
    input.Settings.Structure = c.structure;
    input.Settings.Mode = c.mode;
    (c.mode == RunMode::SGE ? input.Settings.DesiredCorrelation : input.Settings.RhoController) = c.controller;
    input.X = c.x;
    input.Y = c.y;
    EXPECT_EQ(RunLine(input), c.line);
  }
}

}  // namespace
}  // namespace duxel::plot
