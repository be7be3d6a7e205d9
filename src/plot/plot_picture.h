// The picture of a generated sample: a title, the scatter plot of the pairs
// (a density of cells where they are very many) and the two marginal
// histograms with the distributions' own densities on the same bins.
#pragma once

#include <string>

#include "framework/generic_rv.h"
#include "plot/plot_input.h"

namespace duxel::plot {

/// Pairs up to this many are drawn one by one; more become a density.
inline constexpr size_t kMostPointsDrawn = 5000;

/// The title's second line: the structure, the controller, the pairs and r.
std::string RunLine(const PlotInput& input);

/// The SVG text of the picture; x and y are the run's marginals.
std::string PictureOf(const PlotInput& input, quorv::GenericRV& x, quorv::GenericRV& y);

}  // namespace duxel::plot
