#include "plot/plot_picture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "driver/bivariate_methods.h"
#include "framework/number_string.h"
#include "numeric/rank_correlation.h"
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

/// The panel of the ranks, to the right of the Y histogram, and the picture's width with it.
constexpr double kRanksLeft = kWidth + 40;
constexpr double kWidthWithRanks = kRanksLeft + kFrame + 30;

/// Pixel positions of values on the two axes of a frame whose left edge is at `Left`.
struct Frame {
  AxisRange X, Y;
  double Left = kLeft;
  double Px(double x) const { return Left + (x - X.Lo) / X.Width() * kFrame; }
  double Py(double y) const { return kFrameBottom - (y - Y.Lo) / Y.Width() * kFrame; }
};

/// "1 pair" or "n pairs".
std::string Pairs(size_t n) {
  return quorv::IntegerString(static_cast<int64_t>(n)) + (n == 1 ? " pair" : " pairs");
}

/// The keyword and the controller's name of each structure, in the enumeration's order.
struct StructureNames {
  const char* keyword;
  const char* controller;
};
constexpr StructureNames kStructureNames[] = {{"NOR", "NormalRho"}, {"MIX", "MatchProb"}, {"BAN", "NBands"}};

// The enumerator's value is the index, so a new structure needs its row at the same position in
// the table.
const StructureNames& NamesOf(BivariateStructure s) { return kStructureNames[static_cast<size_t>(s)]; }

/// r of the run's summary when it describes these pairs; otherwise r of the
/// pairs, or "undefined" when either variable does not vary.
std::string CorrelationText(const PlotInput& input) {
  if (!input.ReportedR.empty()) return input.ReportedR;
  MomentSums sums;
  ValueSpread xs, ys;
  for (size_t i = 0; i < input.X.size(); ++i) {
    sums.AddPair(input.X[i], input.Y[i]);
    xs.Add(input.X[i]);
    ys.Add(input.Y[i]);
  }
  const PairStatistics stats =
      ComputePairStatistics(static_cast<int64_t>(input.X.size()), sums, xs.Varies(), ys.Varies());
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

void DrawPoints(SvgDocument& svg, const std::vector<double>& xs, const std::vector<double>& ys, const Frame& f) {
  svg.OpenGroup("points", {{"fill", kPointColour}, {"fill-opacity", 0.6}});
  for (size_t i = 0; i < xs.size(); ++i) {
    if (!f.X.Contains(xs[i]) || !f.Y.Contains(ys[i])) continue;
    svg.Element("circle", {{"cx", f.Px(xs[i])}, {"cy", f.Py(ys[i])}, {"r", 1.8}});
  }
  svg.CloseGroup();
}

/// Very many pairs: cells shaded by the square root of their share of the fullest.
void DrawDensity(SvgDocument& svg, const std::vector<double>& xs, const std::vector<double>& ys, const Frame& f) {
  std::vector<int> counts(kDensityCells * kDensityCells, 0);
  auto cellOf = [](double v, const AxisRange& r) {
    return std::min(kDensityCells - 1, static_cast<int>((v - r.Lo) / r.Width() * kDensityCells));
  };
  for (size_t i = 0; i < xs.size(); ++i) {
    if (!f.X.Contains(xs[i]) || !f.Y.Contains(ys[i])) continue;
    ++counts[static_cast<size_t>(cellOf(ys[i], f.Y) * kDensityCells + cellOf(xs[i], f.X))];
  }
  const int fullest = *std::max_element(counts.begin(), counts.end());
  const double cell = kFrame / kDensityCells;
  svg.OpenGroup("density", {{"fill", kPointColour}});
  for (int row = 0; row < kDensityCells; ++row) {
    for (int column = 0; column < kDensityCells; ++column) {
      const int n = counts[static_cast<size_t>(row * kDensityCells + column)];
      if (n == 0) continue;
      const double shade = 0.12 + 0.88 * std::sqrt(static_cast<double>(n) / fullest);
      svg.Element("rect", {{"x", f.Left + column * cell},
                           {"y", kFrameBottom - (row + 1) * cell},
                           {"width", cell},
                           {"height", cell},
                           {"fill-opacity", shade}});
    }
  }
  svg.CloseGroup();
}

void DrawScatter(SvgDocument& svg, const std::string& id, const std::vector<double>& xs,
                 const std::vector<double>& ys, const Frame& f) {
  svg.OpenGroup(id);
  svg.Element("rect", {{"x", f.Left}, {"y", kFrameTop}, {"width", kFrame}, {"height", kFrame}, {"fill", "none"},
                       {"stroke", "#444444"}});
  if (xs.size() <= kMostPointsDrawn) {
    DrawPoints(svg, xs, ys, f);
  } else {
    DrawDensity(svg, xs, ys, f);
  }
  svg.CloseGroup();
}

/// Each value's mid-rank over n + 1: the sample's copula, whatever its tails.
std::vector<double> Ranks(const std::vector<double>& values) {
  std::vector<double> ranks = quorv::MidRanks(values);
  const double scale = 1 / (static_cast<double>(values.size()) + 1);
  for (double& r : ranks) r *= scale;
  return ranks;
}

/// The ranks of X against those of Y in a frame of their own, on [0, 1] both ways.
void DrawRanks(SvgDocument& svg, const PlotInput& input) {
  const Frame f{{0, 1}, {0, 1}, kRanksLeft};
  svg.OpenGroup("ranks", {{"font-size", 11.0}, {"fill", "#222222"}});
  svg.Text({{"x", kRanksLeft}, {"y", kFrameTop - 8}, {"font-size", 13.0}},
           "Ranks of X and Y over n + 1 (the sample's copula)");
  for (double tick : {0.0, 0.5, 1.0}) {
    const std::string label = quorv::NumberString(tick);
    svg.Text({{"x", f.Px(tick)}, {"y", kFrameBottom + 18}, {"text-anchor", "middle"}}, label);
    svg.Text({{"x", kRanksLeft - 6}, {"y", f.Py(tick) + 4}, {"text-anchor", "end"}}, label);
  }
  DrawScatter(svg, "rank-scatter", Ranks(input.X), Ranks(input.Y), f);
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
  double top = 0;
  for (int i = 0; i < h.Count(); ++i) {
    top = std::max({top, h.Observed[static_cast<size_t>(i)], h.Expected[static_cast<size_t>(i)]});
  }
  const double scale = top > 0 ? 0.95 * kHistogramSize / top : 0;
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
      svg.Element("rect", {{"x", kRightHistogramLeft},
                           {"y", kFrameBottom - (i + 1) * binPixels},
                           {"width", length},
                           {"height", binPixels}});
    }
  }
  svg.CloseGroup();
  // A point of the distribution's curve: `along` pixels from the start of the
  // bins, its density `length` pixels from their base (an infinite density
  // stops at the edge of the histogram).
  const auto at = [&](double along, double length) {
    length = std::min(length, kHistogramSize);
    return isX ? Number(kLeft + along) + "," + Number(kHistogramTop + kHistogramSize - length)
               : Number(kRightHistogramLeft + length) + "," + Number(kFrameBottom - along);
  };
  const double pixelsPerUnit = kFrame / h.Range.Width();
  if (!h.Spikes.empty()) {
    // A probability function: a spike at each value.
    svg.OpenGroup(isX ? "x-pmf" : "y-pmf", {{"stroke", kDensityColour}, {"fill", kDensityColour}});
    for (const auto& [value, density] : h.Spikes) {
      const double along = (value - h.Range.Lo) * pixelsPerUnit;
      svg.Element("polyline", {{"class", "pmf"}, {"points", at(along, 0) + " " + at(along, density * scale)},
                               {"stroke-width", 2.0}});
    }
    svg.CloseGroup();
  } else {
    std::string points;
    if (!h.Curve.empty()) {
      for (const auto& [x, density] : h.Curve) {
        if (!points.empty()) points += ' ';
        points += at((x - h.Range.Lo) * pixelsPerUnit, density * scale);
      }
    } else {
      // A mixed marginal: its probability in each bin, through the bin centres.
      for (int i = 0; i < h.Count(); ++i) {
        if (!points.empty()) points += ' ';
        points += at((i + 0.5) * binPixels, h.Expected[static_cast<size_t>(i)] * scale);
      }
    }
    svg.Element("polyline", {{"class", "density"}, {"points", points}, {"fill", "none"}, {"stroke", kDensityColour},
                             {"stroke-width", 2.0}});
  }
  svg.CloseGroup();
}

/// "n pairs outside the frame: a left, b right, c below, d above", the edges
/// past which none lie left out; empty when every pair is inside.
std::string OutsideFrame(const PlotInput& input, const Frame& f) {
  size_t outside = 0, left = 0, right = 0, below = 0, above = 0;
  for (size_t i = 0; i < input.X.size(); ++i) {
    const double x = input.X[i], y = input.Y[i];
    if (f.X.Contains(x) && f.Y.Contains(y)) continue;
    ++outside;
    left += x < f.X.Lo;
    right += x > f.X.Hi;
    below += y < f.Y.Lo;
    above += y > f.Y.Hi;
  }
  if (outside == 0) return "";
  std::string text = Pairs(outside) + " outside the frame:";
  const char* separator = " ";
  for (const auto& [count, edge] : {std::pair{left, "left"}, {right, "right"}, {below, "below"}, {above, "above"}}) {
    if (count == 0) continue;
    text += separator + quorv::IntegerString(static_cast<int64_t>(count)) + " " + edge;
    separator = ", ";
  }
  return text;
}

}  // namespace

std::string RunLine(const PlotInput& input) {
  const RunSettings& s = input.Settings;
  const StructureNames& names = NamesOf(s.Structure);
  std::string line = names.keyword;
  if (s.Mode == RunMode::SGE) {
    line += ", DesiredCorrelation " + quorv::NumberString(s.DesiredCorrelation) + " (searched " +
            names.controller + (input.FoundController.empty() ? "" : " " + input.FoundController) + ")";
  } else {
    line += std::string(", ") + names.controller + " " + quorv::NumberString(s.RhoController);
  }
  return line + ", " + Pairs(input.X.size()) + ", r = " + CorrelationText(input);
}

std::string PictureOf(const PlotInput& input, quorv::GenericRV& x, quorv::GenericRV& y) {
  const Histogram hx = HistogramOf(input.X, x, RangeOf(input.X, x));
  const Histogram hy = HistogramOf(input.Y, y, RangeOf(input.Y, y));
  // The frame spans the histograms' bins, so bars line up with the points.
  const Frame frame{hx.Range, hy.Range};
  const bool ranks = input.Ranks || HidesTheBulk(input.X) || HidesTheBulk(input.Y);
  const double width = ranks ? kWidthWithRanks : kWidth;
  SvgDocument svg(width, kHeight);
  svg.Element("rect", {{"width", width}, {"height", kHeight}, {"fill", "#ffffff"}});
  DrawTitle(svg, input);
  DrawMarginal(svg, hx, true);
  DrawMarginal(svg, hy, false);
  DrawScatter(svg, "scatter", input.X, input.Y, frame);
  DrawAxis(svg, frame, true);
  DrawAxis(svg, frame, false);
  if (ranks) DrawRanks(svg, input);
  if (const std::string outside = OutsideFrame(input, frame); !outside.empty()) {
    svg.Text({{"x", kWidth - 12}, {"y", kHeight - 10}, {"text-anchor", "end"}, {"font-size", 11.0}}, outside);
  }
  return svg.Finish();
}

}  // namespace duxel::plot
