// duxel-plot: the picture of a generated sample, its structure on a small
// fixed sample, what a real renderer makes of it, and its refusals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/png_image.h"

namespace duxel {
namespace {

using testing::CliResult;
using testing::CliSandbox;
using ::testing::HasSubstr;

// Binds the sandbox to the duxel-plot program, where a default CliSandbox runs duxel itself. Both
// paths are macros that the build has to define.
CliSandbox PlotSandbox() { return CliSandbox(DUXEL_PLOT_BINARY, DUXEL_SOURCE_DIR); }

/// The SVG reduced to its structure: one line per element with its nesting,
/// its tag, its id or class and any text, repeats of a line counted.
std::string Skeleton(const std::string& svg) {
  std::vector<std::string> lines;
  for (const std::string& raw : testing::LinesOf(svg)) {
    const size_t start = raw.find('<');
    // Nesting is read from the indentation before '<', so closing tags add nothing and are dropped
    // along with the XML declaration. This relies on the picture having one element per line.
    if (start == std::string::npos || raw.compare(start, 2, "<?") == 0 || raw.compare(start, 2, "</") == 0) continue;
    // For `  <g id="title">` start is 2 and tagEnd is 4, so the tag is the one character "g" and
    // the line begins with two spaces.
    const size_t tagEnd = raw.find_first_of(" />", start + 1);
    const std::string tag = raw.substr(start + 1, tagEnd - start - 1);
    std::string line = std::string(start, ' ') + tag;
    // The picture's size, and what names an element; coordinates are left out.
    const std::vector<std::string> kept =
        tag == "svg" ? std::vector<std::string>{"width", "height"} : std::vector<std::string>{"id", "class"};
    for (const std::string& name : kept) {
      // The leading space keeps "width" from matching inside "stroke-width"; the 3 added to the
      // name's length below skips that space, the equals sign and the opening quote.
      const size_t at = raw.find(" " + name + "=\"");
      if (at == std::string::npos) continue;
      const size_t from = at + name.size() + 3;
      line += " " + name + "=" + raw.substr(from, raw.find('"', from) - from);
    }
    const size_t text = raw.find('>', start);
    // The text must close on the same line as its opening tag, since only this line is searched
    // for "</".
    if (raw.compare(start, 5, "<text") == 0) line += " \"" + raw.substr(text + 1, raw.find("</") - text - 1) + "\"";
    lines.push_back(line);
  }
  std::ostringstream out;
  for (size_t i = 0; i < lines.size();) {
    // Only neighbouring equal lines are merged: ten circles in a row become "circle x10", while
    // the alternating line and text elements of an axis stay separate.
    size_t j = i;
    while (j < lines.size() && lines[j] == lines[i]) ++j;
    out << lines[i];
    if (j - i > 1) out << " x" << (j - i);
    out << '\n';
    i = j;
  }
  return out.str();
}

// Ten pairs, all inside the frame; X spans 0..0.9, Y -1..1.
const std::string kSmallControl = "* a small fixed sample\nUniform(0,1)\nNormal(0,1)\nMIX\nGEN\n0.5 10\n";
// The means are 0.45 and 0.01, the sum of products about them is 0.57, and the sums of squares are
// 0.825 and 3.759. So r = 0.57 / sqrt(0.825 * 3.759) = 0.3237, the value in the expected title;
// changing a pair changes it.
const std::string kSmallData =
    "0 -1\n0.1 -0.5\n0.2 0\n0.3 0.25\n0.4 1\n0.5 -0.25\n0.6 0.5\n0.7 0.75\n0.8 -0.75\n0.9 0.1\n";

// 10 pairs give 10 bins (the Y bin around 0.1 holds 0 and 0.1, so one Y bar
// is empty); ticks 0, 0.2, .., 0.8 and -1 .. 1 by 0.5; r from the pairs by hand.
const char* const kSmallSkeleton = R"skeleton(svg width=700 height=720
  rect
  g id=title
    text "X = Uniform(0,1), Y = Normal(0,1)"
    text "MIX, MatchProb 0.5, 10 pairs, r = 0.3237"
  g id=x-marginal
    g id=x-bars
      rect x10
    polyline class=density
  g id=y-marginal
    g id=y-bars
      rect x9
    polyline class=density
  g id=scatter
    rect
    g id=points
      circle x10
  g id=x-axis
    line
    text "0"
    line
    text "0.2"
    line
    text "0.4"
    line
    text "0.6"
    line
    text "0.8"
    text "X"
  g id=y-axis
    line
    text "-1"
    line
    text "-0.5"
    line
    text "0"
    line
    text "0.5"
    line
    text "1"
    text "Y"
)skeleton";

TEST(PlotTest, ASmallFixedSampleGivesTheKnownStructure) {
  CliSandbox box = PlotSandbox();
  box.Write("run.In", kSmallControl);
  // The pairs are written by hand rather than generated, so the expected structure does not depend
  // on duxel's random numbers.
  box.Write("run.Dat", kSmallData);
  const CliResult result = box.Run({"run"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "Wrote run.svg\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(Skeleton(box.Read("run.svg")), kSmallSkeleton);
}

TEST(PlotTest, TheArgumentIsTheOneGivenToDuxelPrefixesIncluded) {
  CliSandbox box = PlotSandbox();
  box.Write("run.In", kSmallControl);
  box.Write("run.Dat", kSmallData);
  ASSERT_EQ(box.Run({"!run"}).exitCode, 0);
  EXPECT_TRUE(box.Exists("run.svg"));
  // "+run" reads "+run.In" and the pairs duxel appended to run.Dat.
  box.Write("+more.In", kSmallControl);
  // The control file still asks for 10 pairs while the data holds 20, so the title's count has to
  // come from the data file.
  box.Write("more.Dat", kSmallData + kSmallData);
  ASSERT_EQ(box.Run({"+more"}).exitCode, 0);
  EXPECT_THAT(box.Read("more.svg"), HasSubstr("20 pairs"));
}

TEST(PlotTest, RefusesWhatItCannotDrawAndWritesNoPicture) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string control, data;  // not written when empty
    std::string message;
  };
  const std::vector<Case> kCases = {
      {"no argument", {}, "", "", "Halting because: Illegal number of parameters.\nUsage: duxel-plot [--ranks] [--png] RootFileName\n"},
      {"an unknown option", {"--svg", "run"}, kSmallControl, kSmallData, "Halting because: Unknown option --svg.\nUsage: duxel-plot"},
      {"an option after the root", {"run", "--png"}, kSmallControl, kSmallData, "Halting because: Illegal number of parameters."},
      {"a run that writes no pairs", {"run"}, "Uniform(0,1)\nNormal(0,1)\nNOR\nCOM\n0.5 10\n", kSmallData,
       "Halting because: run.In is not a GEN or SGE run, so it writes no pairs to draw.\n"},
      {"no data file", {"run"}, kSmallControl, "", "Halting because: Data file run.Dat not found.\n"},
      {"an empty data file (XIntDigits 0)", {"run"}, kSmallControl, "\n",
       "Halting because: Data file run.Dat holds no pairs.\n"},
      {"an odd number of values", {"run"}, kSmallControl, "0.1 0.2\n0.3\n", "Halting because: run.Dat, line"},
      {"a text that is no number", {"run"}, kSmallControl, "0.1 abc\n", "Halting because: run.Dat, line 1"},
      {"a marginal that cannot be built", {"run"}, "Uniform(2,1)\nNormal(0,1)\nNOR\nGEN\n0.5 10\n", kSmallData,
       "Halting because: Cannot build the X distribution from: Uniform(2,1)\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    CliSandbox box = PlotSandbox();
    if (!c.control.empty()) box.Write("run.In", c.control);
    if (!c.data.empty()) box.Write("run.Dat", c.data);
    const CliResult result = box.Run(c.args);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_THAT(result.err, HasSubstr(c.message));
    EXPECT_FALSE(box.Exists("run.svg"));
  }
}

TEST(PlotTest, AConsoleThatCannotBeWrittenIsAFailedRun) {
  CliSandbox box = PlotSandbox();
  box.Write("run.In", kSmallControl);
  box.Write("run.Dat", kSmallData);
  // On Linux every write to /dev/full fails for lack of space. The input files are those of a
  // successful run, so the console is the only thing that can fail here.
  const CliResult result = box.RunWithOutputTo("/dev/full", {"run"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_THAT(result.err, HasSubstr("Halting because: cannot write to standard output"));
}

/// The picture of a run of `control` made by duxel and then drawn by duxel-plot with `options`.
struct Drawn {
  std::string svg, report;
};
Drawn DrawRun(const std::string& control, const std::vector<std::string>& options = {}) {
  CliSandbox run;
  run.Write("run.In", control);
  EXPECT_EQ(run.Run({"!run"}).exitCode, 0);
  CliSandbox box = PlotSandbox();
  box.Write("run.In", control);
  box.Write("run.Dat", run.Read("run.Dat"));
  box.Write("run.Dux", run.Read("run.Dux"));
  std::vector<std::string> args = options;
  args.push_back("run");
  const CliResult result = box.Run(args);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  return {box.Read("run.svg"), run.Read("run.Dux")};
}

/// The y (X histogram) of each point of the first polyline of class `kind` in the X marginal.
std::vector<double> XCurveHeights(const std::string& svg, const std::string& kind) {
  const size_t group = svg.find("id=\"x-marginal\"");
  const size_t at = svg.find("class=\"" + kind + "\"", group);
  const size_t from = svg.find("points=\"", at) + 8;
  std::istringstream points(svg.substr(from, svg.find('"', from) - from));
  std::vector<double> heights;
  for (std::string point; points >> point;) heights.push_back(std::stod(point.substr(point.find(',') + 1)));
  return heights;
}

TEST(PlotTest, ThePictureShowsWhatTheMarginalsAre) {
  // A flat density is drawn flat across the whole support, not as a trapezoid.
  const Drawn uniform = DrawRun("Uniform(0,1)\nNormal(0,1)\nNOR\nGEN\n0.5 500\n");
  const std::vector<double> flat = XCurveHeights(uniform.svg, "density");
  ASSERT_GT(flat.size(), 200u);
  for (double y : flat) EXPECT_NEAR(y, flat.front(), 0.01);
  // A probability function: a spike at each of its values.
  const Drawn poisson = DrawRun("Poisson(3)\nNormal(0,1)\nNOR\nGEN\n0.5 500\n");
  EXPECT_THAT(Skeleton(poisson.svg), HasSubstr("g id=x-pmf\n      polyline class=pmf x"));
  // The title's r is the summary's, and SGE names the controller found.
  const Drawn searched = DrawRun("Gamma(2,1)\nExponential(1)\nNOR\nSGE\n0.5 20 0.001 300\n");
  const size_t at = searched.report.find("Search result: RhoController, ComputedRho =");
  std::istringstream found(searched.report.substr(at + 44));
  std::string controller;
  found >> controller;
  const size_t r = searched.report.find("! r(XY) = ") + 10;
  const std::string summaryR = searched.report.substr(r, searched.report.find('\n', r) - r);
  EXPECT_THAT(searched.svg, HasSubstr("NOR, DesiredCorrelation 0.5 (searched NormalRho " + controller +
                                      "), 300 pairs, r = " + summaryR.substr(summaryR.find_first_not_of(' '))));
}

TEST(PlotTest, AHeavyTailKeepsItsBulkInViewAndGetsAPanelOfRanks) {
  const Drawn cauchy = DrawRun("Cauchy(0,1)\nNormal(0,1)\nNOR\nGEN\n0.6 500\n");
  const std::string skeleton = Skeleton(cauchy.svg);
  EXPECT_THAT(skeleton, HasSubstr("svg width=1250 height=720"));
  EXPECT_THAT(skeleton, HasSubstr("g id=ranks"));
  EXPECT_THAT(skeleton, HasSubstr("g id=rank-scatter"));
  // The 0.5% to 99.5% points bound the frame: the pairs beyond each edge are counted.
  EXPECT_THAT(skeleton, ::testing::ContainsRegex("text \"[0-9]+ pairs outside the frame: [0-9]+ left, [0-9]+ right"));
  // Light tails keep the picture as it was; the option asks for the ranks anyway.
  EXPECT_THAT(Skeleton(DrawRun("Normal(0,1)\nNormal(0,1)\nNOR\nGEN\n0.6 500\n").svg),
              ::testing::Not(HasSubstr("g id=ranks")));
  EXPECT_THAT(Skeleton(DrawRun("Normal(0,1)\nNormal(0,1)\nNOR\nGEN\n0.6 500\n", {"--ranks"}).svg),
              HasSubstr("g id=ranks"));
}

TEST(PlotTest, OnePairOutsideTheFrameIsOnePair) {
  CliSandbox box = PlotSandbox();
  box.Write("run.In", kSmallControl);
  box.Write("run.Dat", kSmallData + "40 0\n");  // far past Uniform(0,1)'s reach
  ASSERT_EQ(box.Run({"run"}).exitCode, 0);
  EXPECT_THAT(box.Read("run.svg"), HasSubstr(">1 pair outside the frame: 1 right<"));
  EXPECT_THAT(box.Read("run.svg"), HasSubstr("11 pairs, r = "));
}

/// How many pixels in [x0, x1) x [y0, y1) pass `ink`.
int Count(const testing::Image& image, int x0, int y0, int x1, int y1,
          const std::function<bool(const testing::Rgba&)>& ink) {
  // Both upper bounds are exclusive, so the largest possible result is (x1 - x0) * (y1 - y0). The
  // rectangle must lie inside the image.
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) n += ink(image.At(x, y)) ? 1 : 0;
  }
  return n;
}

// No pixel passes two of these four tests: Dark and Red need blue below 110, Blue needs it above
// 120, and White needs all three channels above 245. Blue compares with red, so pale blue such as
// (180, 200, 230) counts while grey does not. Opacity is ignored.
bool Dark(const testing::Rgba& p) { return p.r < 110 && p.g < 110 && p.b < 110; }
bool Blue(const testing::Rgba& p) { return p.b > p.r + 40 && p.b > 120; }
bool Red(const testing::Rgba& p) { return p.r > 150 && p.g < 110 && p.b < 110; }
bool White(const testing::Rgba& p) { return p.r > 245 && p.g > 245 && p.b > 245; }

TEST(PlotTest, RenderedThePictureHasItsSizeAndInkWhereThePairsAndCurvesAre) {
  // A missing converter makes the shell return a nonzero status, and the test is then skipped
  // rather than failed.
  if (std::system("rsvg-convert --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "rsvg-convert is not installed";
  // Few pairs are drawn one by one, many as a density: both must show.
  for (const char* sampleSize : {"1000", "20000"}) {
    SCOPED_TRACE(sampleSize);
    const std::string control = std::string("Gamma(2,1)\nNormal(0,1)\nNOR\nGEN\n0.6 ") + sampleSize + "\n";
    // Each sandbox has its own program and directory: duxel generates the pairs in this one, and
    // they are copied into the other for duxel-plot to draw.
    CliSandbox run;
    run.Write("run.In", control);
    ASSERT_EQ(run.Run({"!run"}).exitCode, 0);
    CliSandbox box = PlotSandbox();
    box.Write("run.In", control);
    box.Write("run.Dat", run.Read("run.Dat"));
    ASSERT_EQ(box.Run({"run"}).exitCode, 0);
    const std::string dir = box.Dir().string();
    // The quotes keep a directory name with spaces as one shell argument.
    ASSERT_EQ(std::system(("rsvg-convert '" + dir + "/run.svg' -o '" + dir + "/run.png'").c_str()), 0);
    const testing::Image image = testing::DecodePng(box.Read("run.png"));
    // The size is asserted, not just expected, because the rectangles below are fixed pixel
    // positions that mean nothing in a picture of another size.
    ASSERT_EQ(image.width, 700);
    ASSERT_EQ(image.height, 720);
    EXPECT_GT(Count(image, 20, 10, 400, 55, Dark), 200) << "the title";
    // The ink counts are lower bounds, so small differences in how edges and fonts are rendered do
    // not fail the test.
    EXPECT_GT(Count(image, 75, 193, 545, 663, Blue), 2000) << "the pairs in the frame";
    EXPECT_GT(Count(image, 70, 70, 550, 180, Blue), 2000) << "the X histogram's bars";
    // The same rectangle as for the bars is counted again in the curve's colour, so bars alone or
    // a curve alone would not be enough.
    EXPECT_GT(Count(image, 70, 70, 550, 180, Red), 300) << "the X density";
    EXPECT_GT(Count(image, 558, 188, 668, 668, Blue), 2000) << "the Y histogram's bars";
    EXPECT_GT(Count(image, 558, 188, 668, 668, Red), 300) << "the Y density";
    // An exact count, unlike the others: the rectangle is 115 by 115, so all 13225 pixels must be
    // white and a single stray mark fails it.
    EXPECT_EQ(Count(image, 575, 60, 690, 175, White), 115 * 115) << "the corner beside the X histogram";
    EXPECT_GT(Count(image, 20, 188, 66, 668, Dark), 50) << "the Y tick labels";
  }
}

TEST(PlotTest, PngWritesTheRenderedPictureBesideTheSvg) {
  if (std::system("rsvg-convert --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "rsvg-convert is not installed";
  CliSandbox box = PlotSandbox();
  const std::string control = "Cauchy(0,1)\nNormal(0,1)\nNOR\nGEN\n0.6 500\n";
  CliSandbox run;
  run.Write("run.In", control);
  ASSERT_EQ(run.Run({"!run"}).exitCode, 0);
  box.Write("run.In", control);
  box.Write("run.Dat", run.Read("run.Dat"));
  const CliResult result = box.Run({"--png", "run"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "Wrote run.svg\nWrote run.png\n");
  const testing::Image image = testing::DecodePng(box.Read("run.png"));
  ASSERT_EQ(image.width, 1250);
  // The panel of ranks holds its points.
  EXPECT_GT(Count(image, 745, 193, 1215, 663, Blue), 2000) << "the ranks";
}

}  // namespace
}  // namespace duxel
