/*
 * Builds the picture from the pairs and the two marginals. PictureOf makes a histogram for each
 * variable, takes the scatter frame from the histograms' ranges and then has the Draw functions
 * append to one SvgDocument. They share the pixel layout below and the Frame, which maps values to
 * pixels, so points, ticks and bars agree on positions. SVG paints later elements over earlier
 * ones, so the order of the calls is also the stacking order.
 */
#include "plot/plot_picture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "driver/bivariate_methods.h"
#include "framework/number_string.h"
#include "plot/axis_range.h"
#include "plot/histogram.h"
#include "plot/svg_document.h"

namespace duxel::plot {
namespace {

// The layout, in pixels: the title above, the X histogram over the scatter
// frame, the Y histogram to its right, tick labels below and left.
constexpr double kWidth = 700, kHeight = 720;
constexpr double kLeft = 70;
constexpr double kHistogramTop = 70;
constexpr double kHistogramSize = 110;
constexpr double kGap = 8;
constexpr double kFrame = 480;
// With these sizes the frame runs from 188 down to 668 and from 70 across to 550. The Y histogram
// starts at 558 and can reach 668, inside the width of 700.
constexpr double kFrameTop = kHistogramTop + kHistogramSize + kGap;
constexpr double kFrameRight = kLeft + kFrame;
constexpr double kFrameBottom = kFrameTop + kFrame;
constexpr double kRightHistogramLeft = kFrameRight + kGap;
/// Cells per side of the density drawn for very many pairs.
constexpr int kDensityCells = 80;

constexpr const char* kPointColour = "#1f5fa8";
constexpr const char* kBarColour = "#a9c4e6";
constexpr const char* kDensityColour = "#c0392b";

/// Pixel positions of values on the two axes.
struct Frame {
  AxisRange X, Y;
  // X.Lo lands on pixel 70, and a value one full width above it on 550.
  double Px(double x) const { return kLeft + (x - X.Lo) / X.Width() * kFrame; }
  // SVG's y grows downward, so the value is subtracted from the bottom edge: Y.Lo lands on 668 and
  // the upper end on 188.
  double Py(double y) const { return kFrameBottom - (y - Y.Lo) / Y.Width() * kFrame; }
};

/// The keyword and the controller's name of each structure, in the enumeration's order.
struct StructureNames {
  const char* keyword;
  const char* controller;
};
constexpr StructureNames kStructureNames[] = {{"NOR", "NormalRho"}, {"MIX", "MatchProb"}, {"BAN", "NBands"}};

// The enumerator's value is the index, so a new structure needs its row at the same position in
// the table.
const StructureNames& NamesOf(BivariateStructure s) { return kStructureNames[static_cast<size_t>(s)]; }

/// r of the pairs, or "undefined" when either variable does not vary.
std::string CorrelationText(const PlotInput& input) {
  MomentSums sums;
  ValueSpread xs, ys;
  for (size_t i = 0; i < input.X.size(); ++i) {
    sums.AddPair(input.X[i], input.Y[i]);
    xs.Add(input.X[i]);
    ys.Add(input.Y[i]);
  }
  const PairStatistics stats =
      ComputePairStatistics(static_cast<int64_t>(input.X.size()), sums, xs.Varies(), ys.Varies());
  // r divides by both standard deviations, so a zero variance leaves no value to print.
  if (stats.VarX == 0 || stats.VarY == 0) return "undefined";
  return quorv::Fixed(stats.r, 0, 4);
}

void DrawTitle(SvgDocument& svg, const PlotInput& input) {
  svg.OpenGroup("title");
  svg.Text({{"x", 20.0}, {"y", 26.0}, {"font-size", 15.0}},
           "X = " + input.Settings.XSpec + ", Y = " + input.Settings.YSpec);
  svg.Text({{"x", 20.0}, {"y", 48.0}, {"font-size", 13.0}}, RunLine(input));
  svg.CloseGroup();
}

void DrawPoints(SvgDocument& svg, const PlotInput& input, const Frame& f) {
  svg.OpenGroup("points", {{"fill", kPointColour}, {"fill-opacity", 0.6}});
  for (size_t i = 0; i < input.X.size(); ++i) {
    // OutsideFrame uses this same test, so the pairs skipped here are the ones its note counts.
    if (!f.X.Contains(input.X[i]) || !f.Y.Contains(input.Y[i])) continue;
    svg.Element("circle", {{"cx", f.Px(input.X[i])}, {"cy", f.Py(input.Y[i])}, {"r", 1.8}});
  }
  svg.CloseGroup();
}

/// Very many pairs: cells shaded by the square root of their share of the fullest.
void DrawDensity(SvgDocument& svg, const PlotInput& input, const Frame& f) {
  // One flat array, row after row: the cell in row 2, column 3 is at 2 * 80 + 3 = 163.
  std::vector<int> counts(kDensityCells * kDensityCells, 0);
  auto cellOf = [](double v, const AxisRange& r) {
    // A value exactly at the upper end computes to 80, one past the last cell, and is put into
    // cell 79.
    return std::min(kDensityCells - 1, static_cast<int>((v - r.Lo) / r.Width() * kDensityCells));
  };
  for (size_t i = 0; i < input.X.size(); ++i) {
    if (!f.X.Contains(input.X[i]) || !f.Y.Contains(input.Y[i])) continue;
    ++counts[static_cast<size_t>(cellOf(input.Y[i], f.Y) * kDensityCells + cellOf(input.X[i], f.X))];
  }
  // This is 0 when no pair lies in the frame; then each cell is skipped below before the division
  // by it.
  const int fullest = *std::max_element(counts.begin(), counts.end());
  const double cell = kFrame / kDensityCells;
  svg.OpenGroup("density", {{"fill", kPointColour}});
  for (int row = 0; row < kDensityCells; ++row) {
    for (int column = 0; column < kDensityCells; ++column) {
      const int n = counts[static_cast<size_t>(row * kDensityCells + column)];
      if (n == 0) continue;
      // The root lifts sparse cells: with a fullest cell of 100, a single pair gets 0.12 + 0.88 *
      // 0.1 = 0.208, where a linear share would give about 0.129. The fullest cell gets 1.
      const double shade = 0.12 + 0.88 * std::sqrt(static_cast<double>(n) / fullest);
      // A rect is placed by its top edge, hence row + 1: cells are 6 pixels high, so row 0 spans
      // 662 to 668 at the bottom of the frame.
      svg.Element("rect", {{"x", kLeft + column * cell},
                           {"y", kFrameBottom - (row + 1) * cell},
                           {"width", cell},
                           {"height", cell},
                           {"fill-opacity", shade}});
    }
  }
  svg.CloseGroup();
}

void DrawScatter(SvgDocument& svg, const PlotInput& input, const Frame& f) {
  svg.OpenGroup("scatter");
  svg.Element("rect", {{"x", kLeft}, {"y", kFrameTop}, {"width", kFrame}, {"height", kFrame}, {"fill", "none"},
                       {"stroke", "#444444"}});
  // Exactly 5000 pairs are still drawn as points.
  if (input.X.size() <= kMostPointsDrawn) {
    DrawPoints(svg, input, f);
  } else {
    DrawDensity(svg, input, f);
  }
  svg.CloseGroup();
}

/// Tick marks and labels under the frame (X) or to its left (Y).
void DrawAxis(SvgDocument& svg, const Frame& f, bool isX) {
  svg.OpenGroup(isX ? "x-axis" : "y-axis", {{"font-size", 11.0}, {"fill", "#222222"}, {"stroke", "#444444"}});
  for (double tick : TicksOf(isX ? f.X : f.Y)) {
    const std::string label = quorv::NumberString(tick);
    if (isX) {
      const double x = f.Px(tick);
      svg.Element("line", {{"x1", x}, {"y1", kFrameBottom}, {"x2", x}, {"y2", kFrameBottom + 5}});
      // The group's stroke would outline the letters, so labels switch it off and keep just the
      // fill.
      svg.Text({{"x", x}, {"y", kFrameBottom + 18}, {"text-anchor", "middle"}, {"stroke", "none"}}, label);
    } else {
      const double y = f.Py(tick);
      svg.Element("line", {{"x1", kLeft - 5}, {"y1", y}, {"x2", kLeft}, {"y2", y}});
      // Text is placed by its baseline; the 4 pixels down bring the label's middle near the tick.
      svg.Text({{"x", kLeft - 8}, {"y", y + 4}, {"text-anchor", "end"}, {"stroke", "none"}}, label);
    }
  }
  svg.Text({isX ? Attribute{"x", kLeft + kFrame / 2} : Attribute{"x", 16.0},
            isX ? Attribute{"y", kFrameBottom + 36} : Attribute{"y", kFrameTop + kFrame / 2},
            {"text-anchor", "middle"},
            {"font-size", 13.0},
            {"stroke", "none"}},
           isX ? "X" : "Y");
  svg.CloseGroup();
}

/// Bars of the sample's density and the distribution's density through the
/// bin centres; X above the frame growing up, Y to its right growing right.
void DrawMarginal(SvgDocument& svg, const Histogram& h, bool isX) {
  // Bars and curve share one scale, taken from the highest value of either, so their heights can
  // be compared.
  double top = 0;
  for (int i = 0; i < h.Count(); ++i) {
    top = std::max({top, h.Observed[static_cast<size_t>(i)], h.Expected[static_cast<size_t>(i)]});
  }
  // The highest value becomes 0.95 * 110 = 104.5 pixels. If both densities are zero throughout,
  // the scale is 0 and nothing is divided by zero.
  const double scale = top > 0 ? 0.95 * kHistogramSize / top : 0;
  // The bins together fill the frame's side: 24 bins, for instance, would be 20 pixels each.
  const double binPixels = kFrame / h.Count();
  svg.OpenGroup(isX ? "x-marginal" : "y-marginal");
  svg.OpenGroup(isX ? "x-bars" : "y-bars", {{"fill", kBarColour}, {"stroke", "#ffffff"}, {"stroke-width", 0.5}});
  for (int i = 0; i < h.Count(); ++i) {
    const double length = h.Observed[static_cast<size_t>(i)] * scale;
    if (length <= 0) continue;
    if (isX) {
      svg.Element("rect", {{"x", kLeft + i * binPixels},
                           {"y", kHistogramTop + kHistogramSize - length},
                           {"width", binPixels},
                           {"height", length}});
    } else {
      // Bin 0 holds the lowest values and so sits at the bottom; i + 1 gives the top edge of its
      // bar.
      svg.Element("rect", {{"x", kRightHistogramLeft},
                           {"y", kFrameBottom - (i + 1) * binPixels},
                           {"width", length},
                           {"height", binPixels}});
    }
  }
  svg.CloseGroup();
  std::string points;
  for (int i = 0; i < h.Count(); ++i) {
    // Half a bin further on is the bin's centre: with 20-pixel bins, bin 2 is at 50 pixels along
    // the side.
    const double along = (i + 0.5) * binPixels;
    const double length = h.Expected[static_cast<size_t>(i)] * scale;
    if (!points.empty()) points += ' ';
    // A polyline takes "x,y" pairs separated by spaces. For Y the density runs to the right and
    // the position along the axis runs upward, so the two swap places.
    points += isX ? Number(kLeft + along) + "," + Number(kHistogramTop + kHistogramSize - length)
                  : Number(kRightHistogramLeft + length) + "," + Number(kFrameBottom - along);
  }
  svg.Element("polyline", {{"class", "density"}, {"points", points}, {"fill", "none"}, {"stroke", kDensityColour},
                           {"stroke-width", 2.0}});
  svg.CloseGroup();
}

/// How many pairs lie outside the frame (far tails).
size_t OutsideFrame(const PlotInput& input, const Frame& f) {
  // A pair counts once even if both its values are outside.
  size_t outside = 0;
  for (size_t i = 0; i < input.X.size(); ++i) {
    if (!f.X.Contains(input.X[i]) || !f.Y.Contains(input.Y[i])) ++outside;
  }
  return outside;
}

}  // namespace

std::string RunLine(const PlotInput& input) {
  const RunSettings& s = input.Settings;
  const StructureNames& names = NamesOf(s.Structure);
  std::string line = names.keyword;
  if (s.Mode == RunMode::SGE) {
    // An SGE run searches for its controller, so the line gives the correlation asked for and
    // merely names the controller.
    line += ", DesiredCorrelation " + quorv::NumberString(s.DesiredCorrelation) + " (searched " +
            names.controller + ")";
  } else {
    // The std::string is needed: a literal and a const char* cannot be added.
    line += std::string(", ") + names.controller + " " + quorv::NumberString(s.RhoController);
  }
  return line + ", " + quorv::IntegerString(static_cast<int64_t>(input.X.size())) + " pairs, r = " +
         CorrelationText(input);
}

std::string PictureOf(const PlotInput& input, quorv::GenericRV& x, quorv::GenericRV& y) {
  const Histogram hx = HistogramOf(input.X, x, RangeOf(input.X, x));
  const Histogram hy = HistogramOf(input.Y, y, RangeOf(input.Y, y));
  // The frame spans the histograms' bins, so bars line up with the points.
  const Frame frame{hx.Range, hy.Range};
  SvgDocument svg(kWidth, kHeight);
  // The background comes first; drawn later, it would cover what is already there.
  svg.Element("rect", {{"width", kWidth}, {"height", kHeight}, {"fill", "#ffffff"}});
  DrawTitle(svg, input);
  DrawMarginal(svg, hx, true);
  DrawMarginal(svg, hy, false);
  DrawScatter(svg, input, frame);
  DrawAxis(svg, frame, true);
  DrawAxis(svg, frame, false);
  if (const size_t outside = OutsideFrame(input, frame); outside > 0) {
    svg.Text({{"x", kWidth - 12}, {"y", kHeight - 10}, {"text-anchor", "end"}, {"font-size", 11.0}},
             quorv::IntegerString(static_cast<int64_t>(outside)) + " pairs outside the frame");
  }
  return svg.Finish();
}

}  // namespace duxel::plot
