#include "driver/run.h"

#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "driver/banner.h"
#include "driver/bivariate_methods.h"
#include "driver/control_file.h"
#include "driver/driver_state.h"
#include "driver/generation.h"
#include "driver/halt.h"
#include "driver/information.h"
#include "driver/marginals.h"
#include "driver/method_checks.h"
#include "driver/output_aliases.h"
#include "driver/output_file.h"
#include "driver/search.h"
#include "driver/unconverged_results.h"
#include "driver/undefined_correlation.h"
#include "driver/variables_run.h"
#include "framework/messages.h"
#include "framework/quorv_state.h"
#include "framework/seed_file.h"
#include "language/builder.h"
#include "platform/run_end.h"

namespace duxel {
namespace {

bool Generates(RunMode mode) { return mode == RunMode::GEN || mode == RunMode::SGE; }

/// Where the run's outputs go, settled by the prefixes and the dialogue.
struct OutputTargets {
  OutputTarget report;
  OutputTarget data;  // used only by the modes that generate
};

/// Asks every question about the outputs before any work, in the order the
/// mode writes them, so that Q leaves every file as it was.
OutputTargets ChooseOutputs(const RunSettings& settings) {
  OutputTargets targets;
  switch (settings.Mode) {
    case RunMode::GEN:
      targets.data = ChooseOutputFile(settings.DataFileName);
      targets.report = ChooseOutputFile(settings.ReportFileName);
      break;
    case RunMode::SGE:
      targets.report = ChooseOutputFile(settings.ReportFileName);
      targets.data = ChooseOutputFile(settings.DataFileName);
      break;
    default:
      targets.report = ChooseOutputFile(settings.ReportFileName);
  }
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
  if (Generates(settings.Mode)) outputs.push_back({"data file", targets.data.name});
  outputs.push_back({"report file", targets.report.name});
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
  switch (state.Settings.Mode) {
    case RunMode::GEN:
      data.Open(targets.data);
      report.Open(targets.report);
      GenerateSample(state, data.Stream());
      WriteSummary(state, report.Stream());
      FinishRun(state, {&data, &report});
      WriteSummary(state, std::cout);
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
      data.Open(targets.data);
      SearchIntoReport(state, report);
      GenerateSample(state, data.Stream());
      WriteSummary(state, report.Stream());
      FinishRun(state, {&report, &data});
      WriteSummary(state, std::cout);
      break;
  }
}

}  // namespace

int RunDuxel(int argc, const char* const* argv) {
  if (std::optional<int> answered = AnswerInformationRequest(argc, argv, std::cout)) return *answered;
  quorv::StartQuorv();
  quorv::Quorv().Constants.IntegrationAbsTolerance = kIntegrationTolerance;
  quorv::Quorv().Constants.IntegrationRelTolerance = kIntegrationTolerance;
  ShowBanner();

  auto state = std::make_unique<DriverState>();
  ReadControlFile(argc, argv, state->Settings);
  if (!state->Settings.Variables) {
    BuildMarginals(*state);
    InitBandCache(state->BandCache);
    state->M.BothNormal = IsNormal(*state->M.X) && IsNormal(*state->M.Y);
    CheckMethodSettings(*state);
    // GEN still generates; its summary says that r estimates nothing there.
    if (state->Settings.Mode != RunMode::GEN) RefuseUndefinedCorrelation(state->M);
  }

  const OutputTargets targets = ChooseOutputs(state->Settings);
  RefuseOutputsOverInputs(state->Settings, targets);
  // What the mode computes (a grid, a search, the draws) may rest on an
  // integration that did not converge as well.
  state->UnconvergedAtModeStart = quorv::Quorv().UnconvergedResults;
  DispatchMode(*state, targets);
  const bool modeUnconverged = !UnconvergedResultMark(*state).empty();

  // The seed file was saved with the outputs, when they were made final.
  const quorv::SeedFileSettings& seeds = quorv::Quorv().SeedFile;
  const bool seedFileMoved = Generates(state->Settings.Mode) && seeds.SeedFileFound;
  ShowClosingNotice(seedFileMoved ? seeds.Path : std::string());
  // Only the generating modes print Mu and Sigma.
  if (Generates(state->Settings.Mode) && SummaryRestsOnUnconverged(state->M)) {
    quorv::WriteDiagnosticLine(std::string("The summary's values marked") + kUnconvergedMark +
                               " rest on an integration that did not converge.");
    return kExitUnconvergedResult;
  }
  if (modeUnconverged) {
    quorv::WriteDiagnosticLine("The results of this run rest on an integration that did not converge (warned above).");
    return kExitUnconvergedResult;
  }
  return 0;
}

}  // namespace duxel
