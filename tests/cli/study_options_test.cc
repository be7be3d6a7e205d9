// Runs for scripts: the options that stand for the prefixes, and runs from a
// seed given on the command line, which leave every seed file alone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "framework/number_string.h"
#include "platform/exit_codes.h"
#include "support/cli_runner.h"

namespace duxel {
namespace {

using ::testing::HasSubstr;
using testing::CliSandbox;
using testing::CliResult;

const std::string kGen = "Normal(10,2)\nExponential(1)\nNOR\nGEN\n0.3 200\n";
const std::string kOld = "old line\n";

TEST(StudyOptionsTest, OverwriteAndAppendDoWhatThePrefixesDo) {
  struct Case {
    std::vector<std::string> options;
    std::string prefixed;  // the same run by a prefix
  };
  const Case cases[] = {{{"--overwrite"}, "!run"}, {{"--append"}, "+run"}, {{"--append", "--overwrite"}, "+!run"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefixed);
    CliSandbox byOption, byPrefix;
    for (CliSandbox* box : {&byOption, &byPrefix}) {
      box->Write("run.Dat", kOld);
      box->Write("run.Dux", kOld);
    }
    byOption.Write("run.In", kGen);
    // A leading "!" is not part of the control file's name; a "+" is.
    byPrefix.Write((c.prefixed.front() == '!' ? c.prefixed.substr(1) : c.prefixed) + ".In", kGen);
    std::vector<std::string> args = c.options;
    args.push_back("run");
    const CliResult option = byOption.Run(args);
    const CliResult prefix = byPrefix.Run({c.prefixed});
    ASSERT_EQ(option.exitCode, 0) << option.err;
    ASSERT_EQ(prefix.exitCode, 0) << prefix.err;
    EXPECT_EQ(option.err, "");  // no question asked
    for (const char* name : {"run.Dat", "run.Dux"}) EXPECT_EQ(byOption.Read(name), byPrefix.Read(name)) << name;
    EXPECT_EQ(option.out, prefix.out);
  }
}

/// One GEN run with `args` in a fresh folder; the data and report it wrote.
struct SeededRun {
  CliResult result;
  std::string data, report;
};

SeededRun RunSeeded(const std::vector<std::string>& args, bool withSeedFile) {
  CliSandbox box;
  box.Write("run.In", kGen);
  if (withSeedFile) box.CopyFromSource("examples/seeds/Quorv.Rnd", "Quorv.Rnd");
  const std::string seeds = withSeedFile ? box.Read("Quorv.Rnd") : "";
  SeededRun run{box.Run(args), box.Read("run.Dat"), box.Read("run.Dux")};
  if (withSeedFile) {
    EXPECT_EQ(box.Read("Quorv.Rnd"), seeds) << "the seed file was written";
  }
  EXPECT_EQ(box.Exists("Quorv.Rnd"), withSeedFile) << "a seed file was created";
  return run;
}

TEST(StudyOptionsTest, ASeedGivesTheSameBytesInAnyFolderWhateverSeedFileIsThere) {
  const SeededRun plain = RunSeeded({"--seed", "20270102", "!run"}, false);
  ASSERT_EQ(plain.result.exitCode, 0) << plain.result.err;
  EXPECT_THAT(plain.result.out, HasSubstr("Using random number generator seed 20270102, stream 0.\n"));
  EXPECT_THAT(plain.result.out, ::testing::Not(HasSubstr("Using default random number generator seeds.")));
  EXPECT_THAT(plain.result.out, HasSubstr("The same control file with --seed 20270102 --stream 0 reproduces this run"));
  const SeededRun besideSeedFile = RunSeeded({"--seed=20270102", "!run"}, true);
  EXPECT_EQ(besideSeedFile.data, plain.data);
  EXPECT_EQ(besideSeedFile.report, plain.report);
  EXPECT_EQ(besideSeedFile.result.out, plain.result.out);
  // Stream 0 is the seed alone.
  const SeededRun streamZero = RunSeeded({"--seed", "20270102", "--stream", "0", "!run"}, false);
  EXPECT_EQ(streamZero.data, plain.data);
}

TEST(StudyOptionsTest, AnotherSeedOrStreamGivesAnotherSample) {
  const SeededRun base = RunSeeded({"--seed", "5", "!run"}, false);
  const SeededRun defaults = RunSeeded({"!run"}, false);
  const std::vector<std::vector<std::string>> others = {
      {"--seed", "6", "!run"}, {"--seed", "5", "--stream", "1", "!run"}, {"--seed", "6", "--stream", "1", "!run"}};
  std::vector<std::string> samples = {base.data, defaults.data};
  for (const auto& args : others) {
    const SeededRun run = RunSeeded(args, false);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    samples.push_back(run.data);
  }
  for (size_t i = 0; i < samples.size(); ++i) {
    for (size_t j = i + 1; j < samples.size(); ++j) EXPECT_NE(samples[i], samples[j]) << i << " and " << j;
  }
}

/// The values of a CSV data file after its header.
std::vector<std::pair<double, double>> CsvPairs(const std::string& text) {
  std::vector<std::pair<double, double>> pairs;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "x,y");
  while (std::getline(in, line)) {
    const size_t comma = line.find(',');
    double x = 0, y = 0;
    const auto [xEnd, xError] = std::from_chars(line.data(), line.data() + comma, x);
    const auto [yEnd, yError] = std::from_chars(line.data() + comma + 1, line.data() + line.size(), y);
    EXPECT_TRUE(comma != std::string::npos && xError == std::errc() && yError == std::errc() &&
                xEnd == line.data() + comma && yEnd == line.data() + line.size())
        << line;
    pairs.emplace_back(x, y);
  }
  return pairs;
}

TEST(StudyOptionsTest, CsvHoldsTheSameSampleAsTheCompactPairs) {
  // The same seed in compact form: each CSV value shown by NumberString is that line.
  const std::string compact = "Normal(10,2)\nExponential(1)\nNOR\nGEN\n0.3 200";
  CliSandbox box;
  box.Write("run.In", compact);
  ASSERT_EQ(box.Run({"--seed", "11", "!run"}).exitCode, 0);
  const std::vector<std::string> lines = testing::LinesOf(box.Read("run.Dat"));
  const std::string report = box.Read("run.Dux");
  box.Write("run.In", kGen);  // its fixed format does not count under --csv
  const CliResult csv = box.Run({"--csv", "--seed", "11", "!run"});
  ASSERT_EQ(csv.exitCode, 0) << csv.err;
  EXPECT_EQ(box.Read("run.Dux"), report);
  const auto pairs = CsvPairs(box.Read("run.Dat"));
  ASSERT_EQ(pairs.size(), lines.size());
  for (size_t i = 0; i < pairs.size(); ++i) {
    EXPECT_EQ(quorv::NumberString(pairs[i].first) + " " + quorv::NumberString(pairs[i].second), lines[i]);
  }
}

TEST(StudyOptionsTest, CsvOnStandardOutputMovesTheConsoleToStandardError) {
  CliSandbox box;
  box.Write("run.In", kGen);
  const CliResult toFile = box.Run({"--csv", "--seed", "11", "!run"});
  const std::string data = box.Read("run.Dat");
  box.Write("other.In", kGen);
  const CliResult toStdout = box.Run({"--csv=-", "--seed", "11", "!other"});
  ASSERT_EQ(toStdout.exitCode, 0) << toStdout.err;
  EXPECT_EQ(toStdout.out, data);
  EXPECT_FALSE(box.Exists("other.Dat"));
  EXPECT_EQ(box.Read("other.Dux"), box.Read("run.Dux"));
  // The console text, summary included, is what the file run wrote to standard output.
  EXPECT_THAT(toStdout.err, HasSubstr(toFile.out));
  // SGE writes its pairs after the search the same way.
  box.Write("sge.In", "Uniform(0,1)\nExponential(1)\nMIX\nSGE\n0.5 20 0.001 30\n");
  const CliResult sge = box.Run({"--csv=-", "--seed", "1", "!sge"});
  ASSERT_EQ(sge.exitCode, 0) << sge.err;
  EXPECT_EQ(CsvPairs(sge.out).size(), 30u);
  EXPECT_FALSE(box.Exists("sge.Dat"));
  EXPECT_THAT(sge.err, HasSubstr("! SampleSize = 30"));
}

}  // namespace
}  // namespace duxel

namespace duxel {
namespace {

/// The data lines of replicate `i` in a CSV with a replicate column, without that column.
std::string BlockOf(const std::string& csv, int i) {
  std::istringstream in(csv);
  std::string line, block;
  std::getline(in, line);
  EXPECT_EQ(line, "replicate,x,y");
  const std::string prefix = std::to_string(i) + ",";
  while (std::getline(in, line)) {
    if (line.rfind(prefix, 0) == 0) block += line.substr(prefix.size()) + "\n";
  }
  return block;
}

TEST(StudyOptionsTest, ReplicatesEqualConsecutiveRunsCarriedOnByTheSeedFile) {
  for (const std::string& mode : {std::string("GEN\n0.3 40\n"), std::string("SGE\n0.3 20 0.001 40\n")}) {
    SCOPED_TRACE(mode);
    const std::string control = "Normal(10,2)\nExponential(1)\nNOR\n" + mode;
    constexpr int kReplicates = 3;
    CliSandbox together, apart;
    for (CliSandbox* box : {&together, &apart}) {
      box->Write("run.In", control);
      box->CopyFromSource("examples/seeds/Quorv.Rnd", "Quorv.Rnd");
    }
    const CliResult all = together.Run({"--replications", std::to_string(kReplicates), "--csv", "!run"});
    ASSERT_EQ(all.exitCode, 0) << all.err;
    const std::string csv = together.Read("run.Dat");
    const std::vector<std::string> summary = testing::LinesOf(together.Read("run.Dux"));
    std::vector<double> rs;
    for (int i = 1; i <= kReplicates; ++i) {
      SCOPED_TRACE(i);
      ASSERT_EQ(apart.Run({"--csv", "!run"}).exitCode, 0);
      const std::string single = apart.Read("run.Dat");
      EXPECT_EQ(BlockOf(csv, i), single.substr(single.find('\n') + 1));
      // The replicate's line shows the r and the fit p-values of that run's report.
      const std::string report = apart.Read("run.Dux");
      const std::string rText = report.substr(report.find("! r(XY) = ") + 10, 7);
      const std::string pX = report.substr(report.find(", p = ", report.find("X: ChiSqr =")) + 6, 5);
      const std::string pY = report.substr(report.find(", p = ", report.find("Y: ChiSqr =")) + 6, 5);
      const auto line = std::find_if(summary.begin(), summary.end(), [&](const std::string& l) {
        return l.rfind("! " + std::to_string(i) + " ", 0) == 0;
      });
      ASSERT_NE(line, summary.end());
      EXPECT_THAT(*line, ::testing::EndsWith(rText + "  " + pX + "  " + pY));
      rs.push_back(std::stod(rText));
    }
    // The stream goes on where the replicates stopped: the seed files agree.
    EXPECT_EQ(together.Read("Quorv.Rnd"), apart.Read("Quorv.Rnd"));
    // Mean and SD of the three r values, from the 4-decimal texts: close to the line's figures.
    const double mean = (rs[0] + rs[1] + rs[2]) / 3;
    const double sd = std::sqrt(((rs[0] - mean) * (rs[0] - mean) + (rs[1] - mean) * (rs[1] - mean) +
                                 (rs[2] - mean) * (rs[2] - mean)) / 2);
    const std::string& last = summary.back();
    ASSERT_THAT(last, ::testing::StartsWith("! r(XY) across replicates: mean = "));
    EXPECT_NEAR(std::stod(last.substr(last.find("mean = ") + 7)), mean, 1e-4);
    EXPECT_NEAR(std::stod(last.substr(last.find("SD = ") + 5)), sd, 1e-4);
  }
}

TEST(StudyOptionsTest, ReplicatesNeedAGeneratingRun) {
  CliSandbox box;
  box.Write("run.In", "Normal(0,1)\nNormal(0,1)\nNOR\nCOM\n0.5 20\n");
  const CliResult result = box.Run({"--replications", "2", "!run"});
  EXPECT_EQ(result.exitCode, quorv::kExitUsage);
  EXPECT_THAT(result.err, HasSubstr("--replications is for a GEN or SGE run of two variables"));
  EXPECT_FALSE(box.Exists("run.Dux"));
}

}  // namespace
}  // namespace duxel
