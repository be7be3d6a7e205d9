#include "driver/run.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "driver/banner.h"
#include "driver/bivariate_methods.h"
#include "driver/command_options.h"
#include "driver/console_redirect.h"
#include "driver/control_file.h"
#include "driver/driver_state.h"
#include "driver/generation.h"
#include "driver/halt.h"
#include "driver/information.h"
#include "driver/marginals.h"
#include "driver/method_checks.h"
#include "driver/output_aliases.h"
#include "driver/output_file.h"
#include "driver/replicates.h"
#include "driver/run_record.h"
#include "driver/search.h"
#include "driver/thread_count.h"
#include "driver/unconverged_results.h"
#include "driver/undefined_correlation.h"
#include "driver/variables_run.h"
#include "framework/messages.h"
#include "framework/quorv_state.h"
#include "framework/seed_file.h"
#include "language/builder.h"
#include "platform/exit_codes.h"
#include "platform/run_end.h"

namespace duxel {
namespace {

bool Generates(RunMode mode) { return mode == RunMode::GEN || mode == RunMode::SGE; }

/// Where the run's outputs go, settled by the prefixes and the dialogue.
struct OutputTargets {
  OutputTarget report;
  OutputTarget data;                    // used only by the modes that generate
  std::ostream* dataStream = nullptr;  // standard output in place of the data file (--csv=-)
  std::optional<OutputTarget> record;  // the run's record (--json)
  uintmax_t reportStart = 0;           // the report's size before the run, when it is appended to
};

/// NAME.json beside NAME.Dux, with the report name's prefixes.
std::string RecordFileName(const RunSettings& settings) {
  const std::string& report = settings.ReportFileName;
  return report.substr(0, report.size() - std::string(".Dux").size()) + ".json";
}

/// Asks every question about the outputs before any work, in the order the
/// mode writes them, so that Q leaves every file as it was.
OutputTargets ChooseOutputs(const RunSettings& settings, std::ostream* dataStream, bool withRecord) {
  OutputTargets targets;
  targets.dataStream = dataStream;
  switch (settings.Mode) {
    case RunMode::GEN:
      if (!dataStream) targets.data = ChooseOutputFile(settings.DataFileName);
      targets.report = ChooseOutputFile(settings.ReportFileName);
      break;
    case RunMode::SGE:
      targets.report = ChooseOutputFile(settings.ReportFileName);
      if (!dataStream) targets.data = ChooseOutputFile(settings.DataFileName);
      break;
    default:
      targets.report = ChooseOutputFile(settings.ReportFileName);
  }
  if (withRecord) targets.record = ChooseOutputFile(RecordFileName(settings));
  std::error_code error;
  if (targets.report.append) targets.reportStart = std::filesystem::file_size(targets.report.name, error);
  if (error) targets.reportStart = 0;
  return targets;
}

/// No output may be the control file, a probability file, the seed file or
/// the other output under another name.
void RefuseOutputsOverInputs(const RunSettings& settings, const OutputTargets& targets) {
  std::vector<RunFile> inputs{{"control file", settings.ControlFileName}};
  for (const std::string& name : quorv::Quorv().ProbabilityFilesRead) inputs.push_back({"probability file", name});
  const quorv::SeedFileSettings& seeds = quorv::Quorv().SeedFile;
  if (seeds.SeedFileFound) inputs.push_back({"seed file", seeds.Path});
  std::vector<RunFile> outputs;
  if (Generates(settings.Mode) && !targets.dataStream) outputs.push_back({"data file", targets.data.name});
  outputs.push_back({"report file", targets.report.name});
  if (targets.record) outputs.push_back({"record file", targets.record->name});
  RefuseSharedOutputs(outputs, inputs);
}

/// Makes the run's outputs final together with the seed file's new state:
/// a failure before this leaves all of them as they were.
void FinishRun(const DriverState& state, const std::vector<OutputFile*>& outputs) {
  for (OutputFile* output : outputs) output->Close();
  quorv::PendingFile::SignalsHeld held;
  const quorv::SeedFileSettings& seeds = quorv::Quorv().SeedFile;
  if (Generates(state.Settings.Mode) && seeds.SeedFileFound) {
    quorv::SaveGeneratorState(quorv::Quorv().Random, seeds.Path);
  }
  CommitOutputs(outputs);
}

/// The search; one that stops (the correlation is not attainable, or the
/// controller no longer moves) has written its answer as the report's last
/// line, so the report is made final before the run ends with the stop's code.
void SearchIntoReport(DriverState& state, OutputFile& report) {
  try {
    SearchController(state, report.Stream());
  } catch (const quorv::RunEnded&) {
    CommitOutputs({&report});
    throw;
  }
}

/// A file of several variables: the model to the report, for GEN the rows to the data file.
void RunVariablesInto(DriverState& state, const OutputTargets& targets) {
  OutputFile report;
  OutputFile data;
  report.Open(targets.report);
  const bool generates = Generates(state.Settings.Mode);
  if (generates) data.Open(targets.data);
  const std::string console = RunVariables(state, report.Stream(), data.Stream());
  if (generates) {
    FinishRun(state, {&data, &report});
  } else {
    FinishRun(state, {&report});
  }
  std::cout << console;
}

void DispatchMode(DriverState& state, const OutputTargets& targets) {
  if (state.Settings.Variables) {
    RunVariablesInto(state, targets);
    return;
  }
  OutputFile report;
  OutputFile data;
  // The data file, or standard output in its place, which is then no output file to make final.
  std::vector<OutputFile*> dataFiles;
  if (!targets.dataStream) dataFiles.push_back(&data);
  std::ostream* const dataStream = targets.dataStream;
  const int32_t replications = state.Replications;
  const auto generate = [&] {
    std::ostream& out = dataStream ? *dataStream : data.Stream();
    if (replications == 0) GenerateSample(state, out);
    for (int32_t i = 1; i <= replications; ++i) {
      state.Settings.Replicate = i;
      GenerateSample(state, out);
      state.Replicates.push_back(ReplicateRowOf(state, i));
    }
    if (dataStream && !dataStream->flush()) HaltRun("Cannot write the data to standard output.", quorv::kExitInputOutput);
  };
  const auto summarize = [&](std::ostream& out) {
    if (replications == 0) {
      WriteSummary(state, out);
    } else {
      WriteReplicateSummary(state.Replicates, state.Settings.SampleSize, out);
    }
  };
  switch (state.Settings.Mode) {
    case RunMode::GEN:
      if (!dataStream) data.Open(targets.data);
      report.Open(targets.report);
      generate();
      summarize(report.Stream());
      dataFiles.push_back(&report);
      FinishRun(state, dataFiles);
      summarize(std::cout);
      break;
    case RunMode::COM:
      report.Open(targets.report);
      EvaluateStructure(state, report.Stream());
      FinishRun(state, {&report});
      break;
    case RunMode::LIM:
      report.Open(targets.report);
      CorrelationLimit(state, true, report.Stream());
      CorrelationLimit(state, false, report.Stream());
      FinishRun(state, {&report});
      break;
    case RunMode::SEA:
      report.Open(targets.report);
      SearchIntoReport(state, report);
      FinishRun(state, {&report});
      break;
    case RunMode::SGE:
      report.Open(targets.report);
      if (!dataStream) data.Open(targets.data);
      SearchIntoReport(state, report);
      generate();
      summarize(report.Stream());
      dataFiles.insert(dataFiles.begin(), &report);
      FinishRun(state, dataFiles);
      summarize(std::cout);
      break;
  }
}

/// The library's start-up: from the seed file as always, or from --seed,
/// which reads and writes no seed file.
void StartLibrary(const ParsedCommandLine& parsed) {
  const CommandOptions& options = parsed.options;
  if (parsed.error.empty() && options.seed) {
    const quorv::StreamSeeds seeds = quorv::SeedsOfStream(*options.seed, options.stream.value_or(0));
    quorv::StartQuorvWithSeeds(seeds.Seed1, seeds.Seed2);
    std::cout << "Using random number generator seed " << *options.seed << ", stream "
              << options.stream.value_or(0) << ".\n";
  } else {
    quorv::StartQuorv();
  }
  quorv::Quorv().Constants.IntegrationAbsTolerance = kIntegrationTolerance;
  quorv::Quorv().Constants.IntegrationRelTolerance = kIntegrationTolerance;
}

/// The text a file holds from byte `start` on ("" when it cannot be read).
std::string FileTextFrom(const std::string& name, uintmax_t start) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return "";
  in.seekg(static_cast<std::streamoff>(start));
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// Writes the run's record, made final on its own after the other outputs.
void WriteRecord(const DriverState& state, const OutputTargets& targets, RunRecordInputs inputs, int exitStatus) {
  inputs.exitStatus = exitStatus;
  inputs.sampleDone = exitStatus == quorv::kExitAnswered || exitStatus == quorv::kExitUnconvergedResult;
  inputs.reportText = FileTextFrom(targets.report.name, targets.reportStart);
  OutputFile record;
  record.Open(*targets.record);
  record.Stream() << RunRecordText(state, inputs);
  CommitOutputs({&record});
}

}  // namespace

int RunDuxel(int argc, const char* const* argv) {
  const ParsedCommandLine parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  const CommandOptions& options = parsed.options;
  if (parsed.error.empty()) {
    if (std::optional<int> answered = AnswerInformationRequest(options, std::cout)) return *answered;
  }
  std::optional<ConsoleToStandardError> consoleMoved;
  if (parsed.error.empty() && options.dataToStandardOutput) consoleMoved.emplace();
  StartLibrary(parsed);
  RunRecordInputs recordInputs;
  recordInputs.options = &options;
  recordInputs.startState = quorv::Quorv().Random;
  if (quorv::Quorv().SeedFile.SeedFileFound) recordInputs.seedFilePath = quorv::Quorv().SeedFile.Path;
  ShowBanner();
  if (!parsed.error.empty()) HaltOnCommandLine(parsed.error);

  const ThreadCount threads =
      ChooseThreadCount(options.threads, std::getenv(kThreadsVariable), std::thread::hardware_concurrency());
  if (!threads.error.empty()) HaltOnCommandLine(threads.error);

  auto state = std::make_unique<DriverState>();
  if (threads.workers > 1) state->Pool = std::make_shared<WorkerPool>(threads.workers);
  ReadControlFile(options.root, state->Settings);
  state->Settings.DataFileName = WithOutputPrefixes(options, state->Settings.DataFileName);
  state->Settings.ReportFileName = WithOutputPrefixes(options, state->Settings.ReportFileName);
  state->Settings.Csv = options.csv;
  if ((options.csv || options.json) && state->Settings.Variables) {
    HaltOnCommandLine(std::string(options.csv ? "--csv" : "--json") + " is for a control file of two variables (X and Y); " +
                      state->Settings.ControlFileName + " has several.");
  }
  if (options.replications) {
    if (state->Settings.Variables || !Generates(state->Settings.Mode)) {
      HaltOnCommandLine("--replications is for a GEN or SGE run of two variables; " + state->Settings.ControlFileName +
                        " generates no pairs of X and Y.");
    }
    state->Replications = *options.replications;
  }
  if (options.json) recordInputs.controlText = FileTextFrom(state->Settings.ControlFileName, 0);
  if (!state->Settings.Variables) {
    BuildMarginals(*state);
    InitBandCache(state->BandCache);
    state->M.BothNormal = IsNormal(*state->M.X) && IsNormal(*state->M.Y);
    CheckMethodSettings(*state);
    // GEN still generates; its summary says that r estimates nothing there.
    if (state->Settings.Mode != RunMode::GEN) RefuseUndefinedCorrelation(state->M);
  }

  const OutputTargets targets =
      ChooseOutputs(state->Settings, consoleMoved ? &consoleMoved->Data() : nullptr, options.json);
  RefuseOutputsOverInputs(state->Settings, targets);
  // What the mode computes (a grid, a search, the draws) may rest on an
  // integration that did not converge as well.
  state->UnconvergedAtModeStart = quorv::Quorv().UnconvergedResults;
  try {
    DispatchMode(*state, targets);
  } catch (const quorv::RunEnded& ended) {
    // A search that stopped, or a correlation that cannot be had, is recorded too.
    if (targets.record) WriteRecord(*state, targets, recordInputs, ended.exitCode);
    throw;
  }
  const bool modeUnconverged = !UnconvergedResultMark(*state).empty();

  // The seed file was saved with the outputs, when they were made final.
  const quorv::SeedFileSettings& seeds = quorv::Quorv().SeedFile;
  const bool seedFileMoved = Generates(state->Settings.Mode) && seeds.SeedFileFound;
  std::string seedOptions;
  if (options.seed) {
    seedOptions = "--seed " + std::to_string(*options.seed) + " --stream " + std::to_string(options.stream.value_or(0));
  }
  ShowClosingNotice(seedFileMoved ? seeds.Path : std::string(), seedOptions);
  // Only the generating modes print Mu and Sigma.
  int exitCode = quorv::kExitAnswered;
  if (Generates(state->Settings.Mode) && SummaryRestsOnUnconverged(state->M)) {
    quorv::WriteDiagnosticLine(std::string("The summary's values marked") + kUnconvergedMark +
                               " rest on an integration that did not converge.");
    exitCode = kExitUnconvergedResult;
  } else if (modeUnconverged) {
    quorv::WriteDiagnosticLine("The results of this run rest on an integration that did not converge (warned above).");
    exitCode = kExitUnconvergedResult;
  }
  if (targets.record) WriteRecord(*state, targets, recordInputs, exitCode);
  return exitCode;
}

}  // namespace duxel
