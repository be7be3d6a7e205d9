// The progress line of long runs: on a terminal it appears on standard error
// and is erased again; everything else (console text, data and report files)
// is byte for byte what a run off a terminal writes, and with TERM=dumb, or
// in a short run, the terminal gets exactly that too.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/cli_runner.h"

namespace duxel {
namespace {

using testing::CliResult;
using testing::CliSandbox;
using ::testing::HasSubstr;

/// A terminal's text split into what stays on the screen and the status lines
/// shown on the way. A status episode starts at a carriage return (ordinary
/// output never holds one) and ends with its erasure, "\r", blanks, "\r".
struct TerminalText {
  std::string remains;
  std::vector<std::string> shown;
  bool episodeLeftOpen = false;
  bool lineEndInStatus = false;
};

TerminalText Split(const std::string& text) {
  TerminalText result;
  size_t at = 0;
  while (at < text.size()) {
    const size_t start = text.find('\r', at);
    result.remains += text.substr(at, start == std::string::npos ? std::string::npos : start - at);
    if (start == std::string::npos) break;
    // Segments between carriage returns; an all-blank one is the erasure.
    size_t segment = start + 1;
    for (;;) {
      const size_t end = text.find('\r', segment);
      if (end == std::string::npos) {
        result.episodeLeftOpen = true;
        return result;
      }
      const std::string piece = text.substr(segment, end - segment);
      if (piece.find('\n') != std::string::npos) result.lineEndInStatus = true;
      segment = end + 1;
      if (!piece.empty() && piece.find_first_not_of(' ') == std::string::npos) break;
      result.shown.push_back(piece.substr(0, piece.find("  ")));
    }
    at = segment;
  }
  return result;
}

/// The same run in two fresh sandboxes, off and on a terminal, with the files it wrote.
struct TwoRuns {
  CliResult off, on;
  std::vector<std::string> filesOff, filesOn;
};

TwoRuns RunBoth(const std::string& control, const std::map<std::string, std::string>& env, bool outputToo,
                const std::vector<std::string>& files) {
  TwoRuns runs;
  CliSandbox offBox, onBox;
  offBox.Write("run.In", control);
  onBox.Write("run.In", control);
  runs.off = offBox.Run({"!run"}, "", env);
  runs.on = onBox.RunOnTerminal({"!run"}, env, outputToo);
  for (const std::string& name : files) {
    runs.filesOff.push_back(offBox.Read(name));
    runs.filesOn.push_back(onBox.Read(name));
  }
  return runs;
}

/// Every status line says what is done, the fraction, the rate and the time left, and fits a line.
void ExpectProgressLines(const std::vector<std::string>& shown, const std::string& what, const std::string& unit) {
  ASSERT_FALSE(shown.empty());
  for (const std::string& line : shown) {
    EXPECT_THAT(line, ::testing::MatchesRegex(what + ": [0-9]+% of [0-9]+ " + unit + ", [0-9.]+ " + unit +
                                              "/s, [0-9]+ (s|min) left"));
    EXPECT_LT(line.size(), 80u) << line;
  }
}

TEST(ProgressTest, AGenerationShowsItsProgressAndChangesNoFileAndNoConsoleText) {
  const TwoRuns runs =
      RunBoth("Gamma(2,1)\nNormal(0,1)\nNOR\nGEN\n0.5 700000\n", {{"TERM", "xterm"}}, false, {"run.Dat", "run.Dux"});
  EXPECT_EQ(runs.on.exitCode, runs.off.exitCode);
  EXPECT_EQ(runs.on.out, runs.off.out);
  EXPECT_EQ(runs.filesOn, runs.filesOff);
  const TerminalText err = Split(runs.on.err);
  EXPECT_FALSE(err.episodeLeftOpen);
  EXPECT_FALSE(err.lineEndInStatus);
  EXPECT_EQ(err.remains, runs.off.err);
  ExpectProgressLines(err.shown, "Generating pairs", "pairs");
}

TEST(ProgressTest, ASearchShowsItsGridsAndItsTraceReadsAsBefore) {
  // Standard output on the same terminal: the trace lines must come out
  // whole, with no status text left between them.
  const TwoRuns runs = RunBoth("Normal(0,1)\nGamma(2,1)\nBAN\nSEA\n0.5 400 0.001\n",
                               {{"NO_COLOR", "1"}, {"TERM", "xterm"}}, true, {"run.Dux"});
  EXPECT_EQ(runs.on.exitCode, runs.off.exitCode);
  EXPECT_EQ(runs.off.err, "");
  EXPECT_EQ(runs.filesOn, runs.filesOff);
  const TerminalText screen = Split(runs.on.err);
  EXPECT_FALSE(screen.episodeLeftOpen);
  EXPECT_EQ(screen.remains, runs.off.out);
  ExpectProgressLines(screen.shown, "Bands-method grid", "rows");
  EXPECT_THAT(runs.off.out, HasSubstr("RhoController = "));
}

TEST(ProgressTest, WithTermDumbALongRunWritesNothingMore) {
  const TwoRuns runs =
      RunBoth("Normal(0,1)\nGamma(2,1)\nNOR\nCOM\n0.5 800\n", {{"TERM", "dumb"}}, false, {"run.Dux"});
  EXPECT_EQ(runs.on.err, runs.off.err);
  EXPECT_EQ(runs.on.out, runs.off.out);
  EXPECT_EQ(runs.filesOn, runs.filesOff);
}

TEST(ProgressTest, AShortRunWritesNothingMore) {
  CliSandbox box;
  box.CopyFromSource("examples/gen_normal.In", "run.In");
  const CliResult on = box.RunOnTerminal({"!run"}, {{"TERM", "xterm"}});
  EXPECT_EQ(on.exitCode, 0);
  EXPECT_EQ(on.err, "");
}

}  // namespace
}  // namespace duxel
