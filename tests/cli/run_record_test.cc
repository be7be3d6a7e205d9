// The record of a run (--json), read by the tests' own JSON parser: what it
// holds, and that a run can be reproduced from it alone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/exit_codes.h"
#include "support/cli_runner.h"
#include "support/json_reader.h"

namespace duxel {
namespace {

using testing::CliResult;
using testing::CliSandbox;
using testing::JsonValue;

// Control file for an SGE run: target correlation 0.5, 20 approximation steps, tolerance 0.001,
// 300 pairs. The tests below expect these same figures back, so a change here must be carried into
// their literals. The starred first line matters too, since the record must hold the text whole.
const std::string kSge = "* a study cell\nUniform(0,1)\nExponential(1)\nMIX\nSGE\n0.5 20 0.001 300\n";

// Reads and parses one record. A parse failure is reported with the raw text but doesn't stop the
// caller, because gtest's ASSERT macros can't be used in a function that returns a value; the
// caller then goes on with a default JsonValue.
JsonValue RecordOf(const CliSandbox& box, const std::string& name) {
  std::string error;
  const std::optional<JsonValue> record = testing::ParseJson(box.Read(name), error);
  EXPECT_TRUE(record) << error << "\n" << box.Read(name);
  return record.value_or(JsonValue{});
}

TEST(RunRecordTest, AGeneratingRunRecordsWhatItWasAskedHowItFoundItAndWhatCameOut) {
  CliSandbox box;
  box.Write("run.In", kSge);
  const CliResult result = box.Run({"--json", "--seed", "41", "--stream", "3", "!run"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const JsonValue r = RecordOf(box, "run.json");
  // The record holds the version without the line end that --version prints. This second run comes
  // after the record is already in memory.
  EXPECT_EQ(r["version"].text + "\n", box.Run({"--version"}).out);
  EXPECT_EQ(r["controlFile"]["contents"].text, kSge);
  EXPECT_EQ(r["structure"].text, "MIX");
  EXPECT_EQ(r["mode"].text, "SGE");
  EXPECT_EQ(r["X"]["name"].text, "Uniform(0,1)");
  // Uniform(0,1): mean 1/2, SD sqrt(1/12); Exponential(1): mean 1, SD 1 (closed forms).
  EXPECT_NEAR(r["X"]["mean"].number, 0.5, 1e-12);
  EXPECT_NEAR(r["X"]["sd"].number, 0.28867513459481287, 1e-9);
  EXPECT_NEAR(r["Y"]["mean"].number, 1, 1e-9);
  EXPECT_NEAR(r["Y"]["sd"].number, 1, 1e-9);
  const JsonValue& controller = r["controller"];
  EXPECT_EQ(controller["foundBy"].text, "search");
  // Fatal, because back() on an empty list below would be undefined.
  ASSERT_FALSE(controller["steps"].items.empty());
  const JsonValue& last = controller["steps"].items.back();
  // Compared exactly: the controller reported must be the very one tried in the last search step,
  // not merely close to it.
  EXPECT_EQ(last["controller"].number, controller["value"].number);
  EXPECT_NEAR(last["correlation"].number, 0.5, 0.001);
  EXPECT_EQ(r["evaluation"]["approxSteps"].number, 20);
  EXPECT_FALSE(r["evaluation"]["exact"].boolean);
  // The sample's figures are those the report shows, to its decimals.
  const JsonValue& sample = r["sample"];
  EXPECT_EQ(sample["size"].number, 300);
  const std::string report = box.Read("run.Dux");
  char rText[16];
  // The width is part of the match: 0.5 becomes " 0.5000", seven characters with the leading
  // blank.
  std::snprintf(rText, sizeof rText, "%7.4f", sample["r"].number);
  EXPECT_THAT(report, ::testing::HasSubstr(std::string("! r(XY) = ") + rText + "\n"));
  char chiText[64];
  std::snprintf(chiText, sizeof chiText, "X: ChiSqr =%10.3f, p = %5.3f", sample["fit"]["X"]["chiSquare"].number,
                sample["fit"]["X"]["p"].number);
  EXPECT_THAT(report, ::testing::HasSubstr(chiText));
  // The report's own lines, in order.
  std::vector<std::string> lines;
  // Comparing whole vectors makes a missing, extra or reordered line fail.
  for (const JsonValue& line : r["report"].items) lines.push_back(line.text);
  EXPECT_EQ(lines, testing::LinesOf(report));
  const JsonValue& generator = r["generator"];
  EXPECT_EQ(generator["start"]["source"].text, "seed");
  EXPECT_EQ(generator["start"]["seed"].number, 41);
  EXPECT_EQ(generator["start"]["stream"].number, 3);
  // Drawing the sample must have changed the generator's state.
  EXPECT_NE(generator["start"]["stateDigest"].text, generator["end"]["stateDigest"].text);
  EXPECT_EQ(r["exitStatus"].number, 0);
}

TEST(RunRecordTest, TheRecordAloneReproducesTheRun) {
  CliSandbox first;
  first.Write("run.In", kSge);
  ASSERT_EQ(first.Run({"--json", "--csv", "--seed", "7", "--stream", "12", "!run"}).exitCode, 0);
  const JsonValue r = RecordOf(first, "run.json");
  // A fresh folder: the control file from the record, the seed and stream from it.
  CliSandbox again;
  // The new name, cell instead of run, also shows that the data don't depend on what the control
  // file is called.
  again.Write("cell.In", r["controlFile"]["contents"].text);
  const JsonValue& start = r["generator"]["start"];
  // JSON numbers are read as floating point, and to_string would turn 7 into "7.000000"; the cast
  // gives "7".
  const CliResult rerun = again.Run({"--json", "--csv", "--seed", std::to_string(static_cast<long>(start["seed"].number)),
                                     "--stream", std::to_string(static_cast<long>(start["stream"].number)), "!cell"});
  ASSERT_EQ(rerun.exitCode, 0) << rerun.err;
  EXPECT_EQ(again.Read("cell.Dat"), first.Read("run.Dat"));
  const JsonValue r2 = RecordOf(again, "cell.json");
  // Equal data could still hide extra draws at the end; equal end digests show that both runs left
  // the generator in the same state.
  EXPECT_EQ(r2["generator"]["end"]["stateDigest"].text, r["generator"]["end"]["stateDigest"].text);
}

TEST(RunRecordTest, EveryModeAndAStoppedSearchWriteARecordWithTheirExitStatus) {
  struct Case {
    const char* what;
    std::string control;
    int exitStatus;
    bool hasEvaluation, hasSample;
  };
  // The last case can't succeed: with Uniform(0,1) and Exponential(1) the largest possible
  // correlation is 0.25 / 0.2887, about 0.866, below the 0.99 asked for. So although its mode is
  // SGE, it expects an evaluation but no sample.
  const Case cases[] = {
      {"GEN", "Normal(0,1)\nNormal(0,1)\nNOR\nGEN\n0.5 50\n", 0, false, true},
      {"COM exact", "Normal(0,1)\nExponential(1)\nNOR\nCOM\n0.5 0\n", 0, true, false},
      {"LIM", "Uniform(0,1)\nExponential(1)\nMIX\nLIM\n20\n", 0, true, false},
      {"a search that stopped", "Exponential(2)\nUniform(0,2)\nNOR\nSEA\n0 50 0\n", quorv::kExitSearchStopped, true,
       false},
      {"an unattainable correlation", "Uniform(0,1)\nExponential(1)\nMIX\nSGE\n0.99 20 0.001 10\n",
       quorv::kExitCorrelation, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CliSandbox box;
    box.Write("run.In", c.control);
    // With this file present and no --seed given, the generator's start must be recorded as coming
    // from the seed file.
    box.CopyFromSource("examples/seeds/Quorv.Rnd", "Quorv.Rnd");
    const CliResult result = box.Run({"--json", "!run"});
    // Non-fatal, so the record is still checked when the exit code is wrong.
    EXPECT_EQ(result.exitCode, c.exitStatus) << result.err;
    const JsonValue r = RecordOf(box, "run.json");
    EXPECT_EQ(r["exitStatus"].number, c.exitStatus);
    // Tests whether the key is present at all, whatever it holds.
    EXPECT_EQ(r.members.count("evaluation"), c.hasEvaluation ? 1u : 0u);
    EXPECT_EQ(r.members.count("sample"), c.hasSample ? 1u : 0u);
    EXPECT_EQ(r["generator"]["start"]["source"].text, "seed file");
    EXPECT_EQ(r["generator"]["start"]["path"].text, "Quorv.Rnd");
    // Only a generation moves the generator.
    const bool moved = r["generator"]["start"]["stateDigest"].text != r["generator"]["end"]["stateDigest"].text;
    // Checked both ways: a run without a sample must leave the digest unchanged.
    EXPECT_EQ(moved, c.hasSample);
  }
}

}  // namespace
}  // namespace duxel
