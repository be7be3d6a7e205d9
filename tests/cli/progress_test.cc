// The progress line of long runs: on a terminal it appears on standard error
// and is erased again; everything else (console text, data and report files)
// is byte for byte what a run off a terminal writes, and with TERM=dumb, or
// in a short run, the terminal gets exactly that too.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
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
      // The blanks that cover a longer previous text follow it: one blank
      // when the text has shrunk by one character, as "10 s left" to "9 s left".
      result.shown.push_back(piece.substr(0, piece.find_last_not_of(' ') + 1));
    }
    at = segment;
  }
  return result;
}

/// One run in a fresh sandbox, off or on a terminal, with the files it wrote.
struct Outcome {
  CliResult result;
  std::vector<std::string> files;
};

Outcome RunIn(const std::string& control, const std::map<std::string, std::string>& env, bool onTerminal,
              bool outputToo, const std::vector<std::string>& files) {
  CliSandbox box;
  box.Write("run.In", control);
  Outcome outcome;
  outcome.result = onTerminal ? box.RunOnTerminal({"!run"}, env, outputToo) : box.Run({"!run"}, "", env);
  for (const std::string& name : files) outcome.files.push_back(box.Read(name));
  return outcome;
}

/// A run long enough to show its progress on a terminal, whatever the
/// machine's speed: the control file of `size` is tried with the size
/// doubling until a status line appears.
struct LongRun {
  std::string control;
  Outcome onTerminal;
};

LongRun FindLongRun(const std::function<std::string(int64_t)>& controlOf, int64_t size, bool outputToo,
                    const std::vector<std::string>& files) {
  const std::map<std::string, std::string> env = {{"NO_COLOR", "1"}, {"TERM", "xterm"}};
  LongRun run;
  for (int attempt = 0; attempt < 8; ++attempt, size *= 2) {
    run.control = controlOf(size);
    run.onTerminal = RunIn(run.control, env, true, outputToo, files);
    if (!Split(run.onTerminal.result.err).shown.empty()) return run;
  }
  ADD_FAILURE() << "no progress shown even at size " << size / 2;
  return run;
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

std::string GenerationOf(int64_t pairs) {
  return "Gamma(2,1)\nNormal(0,1)\nNOR\nGEN\n0.5 " + std::to_string(pairs) + "\n";
}

TEST(ProgressTest, AGenerationShowsItsProgressAndChangesNoFileAndNoConsoleText) {
  const std::vector<std::string> files = {"run.Dat", "run.Dux"};
  const LongRun run = FindLongRun(GenerationOf, 200000, false, files);
  const Outcome off = RunIn(run.control, {{"NO_COLOR", "1"}}, false, false, files);
  const Outcome& on = run.onTerminal;
  EXPECT_EQ(on.result.exitCode, off.result.exitCode);
  EXPECT_EQ(on.result.out, off.result.out);
  EXPECT_EQ(on.files, off.files);
  const TerminalText err = Split(on.result.err);
  EXPECT_FALSE(err.episodeLeftOpen);
  EXPECT_FALSE(err.lineEndInStatus);
  EXPECT_EQ(err.remains, off.result.err);
  ExpectProgressLines(err.shown, "Generating pairs", "pairs");
}

TEST(ProgressTest, ASearchShowsItsGridsAndItsTraceReadsAsBefore) {
  // Standard output on the same terminal: the trace lines must come out
  // whole, with no status text left between them.
  const std::vector<std::string> files = {"run.Dux"};
  auto searchOf = [](int64_t steps) {
    return "Normal(0,1)\nGamma(2,1)\nBAN\nSEA\n0.5 " + std::to_string(steps) + " 0.001\n";
  };
  const LongRun run = FindLongRun(searchOf, 400, true, files);
  const Outcome off = RunIn(run.control, {{"NO_COLOR", "1"}}, false, false, files);
  EXPECT_EQ(run.onTerminal.result.exitCode, off.result.exitCode);
  EXPECT_EQ(off.result.err, "");
  EXPECT_EQ(run.onTerminal.files, off.files);
  const TerminalText screen = Split(run.onTerminal.result.err);
  EXPECT_FALSE(screen.episodeLeftOpen);
  EXPECT_EQ(screen.remains, off.result.out);
  ExpectProgressLines(screen.shown, "Bands-method grid", "rows");
  EXPECT_THAT(off.result.out, HasSubstr("RhoController = "));
}

TEST(ProgressTest, WithTermDumbALongRunWritesNothingMore) {
  const std::vector<std::string> files = {"run.Dat", "run.Dux"};
  const LongRun run = FindLongRun(GenerationOf, 200000, false, files);
  const Outcome dumb = RunIn(run.control, {{"TERM", "dumb"}}, true, false, files);
  const Outcome off = RunIn(run.control, {{"TERM", "dumb"}}, false, false, files);
  EXPECT_EQ(dumb.result.err, off.result.err);
  EXPECT_EQ(dumb.result.out, off.result.out);
  EXPECT_EQ(dumb.files, off.files);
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
