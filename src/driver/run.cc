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
#include "driver/method_checks.h"
#include "driver/output_file.h"
#include "driver/search.h"
#include "framework/quorv_state.h"
#include "framework/seed_file.h"
#include "language/builder.h"

namespace duxel {
namespace {

/// Builds one marginal; one that cannot be built, or whose parameters were
/// refused, ends the run after the library's warnings.
std::unique_ptr<quorv::GenericRV> BuildMarginal(const std::string& which, const std::string& spec) {
  std::unique_ptr<quorv::GenericRV> rv = quorv::DistributionFromText(spec);
  if (!rv || !rv->Initialized) HaltRun("Cannot build the " + which + " distribution from: " + spec);
  return rv;
}

bool IsNormal(const quorv::GenericRV& rv) { return rv.Name.rfind("Normal(", 0) == 0; }

void BuildMarginals(DriverState& state) {
  Marginals& m = state.M;
  m.X = BuildMarginal("X", state.Settings.XSpec);
  m.XMu = m.X->Mean();
  m.XSigma = m.X->SD();
  m.Y = BuildMarginal("Y", state.Settings.YSpec);
  m.YMu = m.Y->Mean();
  m.YSigma = m.Y->SD();
}

/// The data file: one generation written to it.
void GenerateToDataFile(DriverState& state) {
  OutputFile data;
  const std::string name = OpenOutputFile(data.Stream(), state.Settings.DataFileName);
  GenerateSample(state, data.Stream());
  data.Close(name);
}

/// The summary to the report file (opened for appending when `append`), then to the console.
void WriteSummaryTo(const DriverState& state, const std::string& reportName, bool append) {
  OutputFile report;
  std::string name = reportName;
  if (append) {
    OpenFileForWriting(report.Stream(), name, true);
  } else {
    name = OpenOutputFile(report.Stream(), reportName);
  }
  WriteSummary(state, report.Stream());
  report.Close(name);
  WriteSummary(state, std::cout);
}

/// A mode that writes only report lines: opens the report, runs `body`, closes it.
template <typename Body>
std::string WithReport(DriverState& state, Body body) {
  OutputFile report;
  const std::string name = OpenOutputFile(report.Stream(), state.Settings.ReportFileName);
  body(report.Stream());
  report.Close(name);
  return name;
}

void DispatchMode(DriverState& state) {
  switch (state.Settings.Mode) {
    case RunMode::GEN:
      GenerateToDataFile(state);
      WriteSummaryTo(state, state.Settings.ReportFileName, false);
      break;
    case RunMode::COM:
      WithReport(state, [&](std::ostream& report) { EvaluateStructure(state, report); });
      break;
    case RunMode::LIM:
      WithReport(state, [&](std::ostream& report) {
        CorrelationLimit(state, true, report);
        CorrelationLimit(state, false, report);
      });
      break;
    case RunMode::SEA:
      WithReport(state, [&](std::ostream& report) { SearchController(state, report); });
      break;
    case RunMode::SGE: {
      const std::string reportName = WithReport(state, [&](std::ostream& report) { SearchController(state, report); });
      GenerateToDataFile(state);
      WriteSummaryTo(state, reportName, true);
      break;
    }
  }
}

bool Generates(RunMode mode) { return mode == RunMode::GEN || mode == RunMode::SGE; }

}  // namespace

int RunDuxel(int argc, const char* const* argv) {
  if (std::optional<int> answered = AnswerInformationRequest(argc, argv, std::cout)) return *answered;
  quorv::StartQuorv();
  quorv::Quorv().Constants.IntegrationAbsTolerance = kIntegrationTolerance;
  quorv::Quorv().Constants.IntegrationRelTolerance = kIntegrationTolerance;
  ShowBanner();

  auto state = std::make_unique<DriverState>();
  ReadControlFile(argc, argv, state->Settings);
  BuildMarginals(*state);
  InitBandCache(state->BandCache);
  state->M.BothNormal = IsNormal(*state->M.X) && IsNormal(*state->M.Y);
  CheckMethodSettings(*state);

  DispatchMode(*state);

  const quorv::SeedFileSettings& seeds = quorv::Quorv().SeedFile;
  std::string movedSeedFile;
  if (Generates(state->Settings.Mode) && seeds.SeedFileFound) {
    quorv::SaveGeneratorState(quorv::Quorv().Random, seeds.Path);
    movedSeedFile = seeds.Path;
  }
  ShowClosingNotice(movedSeedFile);
  return 0;
}

}  // namespace duxel
