// PlotFunction: a character plot of one operation over [Lower, Upper], 60
// columns by 19 rows, written through WriteMessageLine.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "framework/generic_rv.h"
#include "framework/messages.h"
#include "framework/number_string.h"

namespace quorv {
namespace {

constexpr int kColumns = 60;
constexpr int kRows = 19;

/// Rows of the plot, row 1 (the bottom) at index 1.
using PlotGrid = std::array<std::string, kRows + 1>;

PlotGrid EmptyGrid() {
  PlotGrid grid;
  for (int row = 1; row <= kRows; ++row) {
    char fill = (row == 1 || row == kRows) ? '-' : ' ';
    grid[static_cast<size_t>(row)] = "l" + std::string(kColumns - 2, fill) + "l";
  }
  return grid;
}

std::string PadLeft(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

/// Trunc(v) + 1 held inside the grid, so a rounding residue cannot leave it.
size_t RowOf(double scaled) {
  double row = std::trunc(scaled) + 1;
  return static_cast<size_t>(std::clamp(row, 1.0, static_cast<double>(kRows)));
}

}  // namespace

void GenericRV::PlotFunction(double lower, double upper, FunctionCode code) {
  if (lower >= upper) Warn(WarningLevel::kRefusedParameters, "Upper bound fails to exceed lower bound.");
  PlotGrid grid = EmptyGrid();

  std::array<double, kColumns> y{};
  FunctionArgs args{};
  args[0] = 1;
  bool useLegal = Continuous == kDiscrete && code != FunctionCode::MGF;
  for (int j = 0; j < kColumns; ++j) {
    double x = lower + j * (upper - lower) / (kColumns - 1);
    args[1] = useLegal ? NearestLegal(x) : x;
    y[static_cast<size_t>(j)] = ComputeFunction(code, args);
  }

  // Values that are not finite are left out of the scale and the plot.
  double yLo = 0;
  double yHi = 0;
  for (double v : y) {
    if (!std::isfinite(v)) continue;
    yLo = std::min(yLo, v);
    yHi = std::max(yHi, v);
  }
  if (yHi == yLo) yHi = yLo + 1;
  double scale = (kRows - 1) / (yHi - yLo);

  size_t zeroRow = RowOf(-yLo * scale);  // 1 - Trunc(YLo * Scale), with YLo <= 0
  grid[zeroRow] = std::string(kColumns, '-');
  for (size_t j = 0; j < y.size(); ++j) {
    if (std::isfinite(y[j])) grid[RowOf((y[j] - yLo) * scale)][j] = 'x';
  }

  WriteMessageLine(PadLeft(NumberString(yHi), 11) + " " + grid[kRows]);
  for (int row = kRows - 1; row >= 2; --row)
    WriteMessageLine(std::string(12, ' ') + grid[static_cast<size_t>(row)]);
  WriteMessageLine(PadLeft(NumberString(yLo) + " ", 12) + grid[1]);
  WriteMessageLine(PadLeft(NumberString(lower), 18) + std::string(44, ' ') +
                   PadLeft(NumberString(upper), 10));
}

}  // namespace quorv
