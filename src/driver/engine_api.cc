#include "driver/engine_api.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <iostream>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "driver/bivariate_methods.h"
#include "driver/generation.h"
#include "driver/halt.h"
#include "driver/marginals.h"
#include "driver/method_checks.h"
#include "driver/search.h"
#include "driver/undefined_correlation.h"
#include "driver/variables_run.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "platform/console.h"
#include "platform/exit_codes.h"
#include "platform/run_end.h"

namespace duxel {
namespace {

/// Decimals that give every double from about 1e-306 up at least 17
/// significant digits, so that its fixed-point text reads back as itself.
constexpr int16_t kRoundTripDecimals = 340;

/// The line the library's warnings begin with (after the message indent).
constexpr const char* kWarningHeader = "Warning from UQuorv1:";

/// For the length of a call, standard output goes nowhere and standard error
/// into a string: the engine writes nothing to the console.
class ConsoleCapture {
 public:
  ConsoleCapture() : out_(std::cout.rdbuf(nullptr)), err_(std::cerr.rdbuf(errors_.rdbuf())) {}
  ~ConsoleCapture() { Release(); }
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

  /// Gives the console back and returns what went to standard error.
  std::string Release() {
    if (released_) return {};
    released_ = true;
    std::cout.clear();
    std::cout.rdbuf(out_);
    std::cerr.rdbuf(err_);
    // A loop polls the keyboard on a terminal; the caller's terminal is left as it was.
    quorv::console::RestoreTerminal();
    return errors_.str();
  }

 private:
  std::ostringstream errors_;
  std::streambuf* out_;
  std::streambuf* err_;
  bool released_ = false;
};

/// Sorts the captured text: each warning (its header line and its message
/// line) into Messages, and the other lines into Halt when the call ended
/// the run, else into Messages as well.
void SortCapturedText(const std::string& text, EngineStatus& status) {
  std::istringstream lines(text);
  std::string line;
  bool inWarning = false;
  while (std::getline(lines, line)) {
    const bool header = line.find(kWarningHeader) != std::string::npos;
    std::string& into = header || inWarning || status.Ok() ? status.Messages : status.Halt;
    into += line + '\n';
    inWarning = header;
  }
}

/// Runs one engine step with the console captured; a run-ending problem
/// becomes the status's exit code and text.
template <typename Step>
EngineStatus Capture(Step step) {
  EngineStatus status;
  ConsoleCapture capture;
  try {
    step();
  } catch (const quorv::RunEnded& ended) {
    status.ExitCode = ended.exitCode;
  } catch (const std::exception& failure) {
    status.ExitCode = quorv::kExitInternal;
    std::cerr << "Internal failure: " << failure.what() << '\n';
  }
  SortCapturedText(capture.Release(), status);
  return status;
}

/// The driver's state for one mode of a pair, with the checks the CLI makes
/// before the mode runs.
std::unique_ptr<DriverState> PairState(const PairModel& model, RunMode mode, double controller) {
  auto state = std::make_unique<DriverState>();
  RunSettings& settings = state->Settings;
  settings.XSpec = model.XSpec;
  settings.YSpec = model.YSpec;
  settings.Structure = model.Structure;
  settings.Mode = mode;
  settings.ApproxSteps = model.ApproxSteps;
  settings.RhoController = controller;
  return state;
}

/// The marginals and the checks, once the settings are complete.
void PreparePair(DriverState& state) {
  BuildMarginals(state);
  InitBandCache(state.BandCache);
  state.M.BothNormal = IsNormal(*state.M.X) && IsNormal(*state.M.Y);
  CheckMethodSettings(state);
  if (state.Settings.Mode != RunMode::GEN) RefuseUndefinedCorrelation(state.M);
  state.UnconvergedAtModeStart = quorv::Quorv().UnconvergedResults;
}

/// A stream buffer that reads back the numbers of each line written to it
/// (blank- or comma-separated, as the data file writes them) into `values`;
/// a line that does not begin with a number (a header) is skipped.
class NumberLines : public std::streambuf {
 public:
  explicit NumberLines(std::vector<double>& values) : values_(values) {}

 protected:
  int_type overflow(int_type c) override {
    if (c != traits_type::eof()) Take(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    for (std::streamsize i = 0; i < n; ++i) Take(s[i]);
    return n;
  }

 private:
  void Take(char c) {
    if (c != '\n') {
      line_ += c;
      return;
    }
    const char* p = line_.data();
    const char* end = p + line_.size();
    while (p < end) {
      double x = 0;
      const auto [next, error] = std::from_chars(p, end, x);
      if (error != std::errc()) break;
      values_.push_back(x);
      p = next;
      while (p < end && (*p == ' ' || *p == ',')) ++p;
    }
    line_.clear();
  }

  std::vector<double>& values_;
  std::string line_;
};

/// Halts unless the targets form a k x k matrix of unit diagonal, symmetric,
/// within -1..1, with the CLI's words for the same faults in a control file.
void CheckMatrixModel(const MatrixModel& model) {
  const size_t k = model.Specs.size();
  const auto count = [](size_t i) { return quorv::IntegerString(static_cast<int64_t>(i)); };
  if (k < 2 || k > static_cast<size_t>(kMostVariables)) {
    HaltRun("The number of variables must be 2.." + count(kMostVariables) + ", found " + count(k));
  }
  if (model.Target.Size() != k) {
    HaltRun("The target matrix is " + count(model.Target.Size()) + " x " + count(model.Target.Size()) +
            ", expected " + count(k) + " x " + count(k) + " for " + count(k) + " variables");
  }
  if (!(model.Tolerance > 0)) HaltRun("Tolerance must be above 0, found " + quorv::NumberString(model.Tolerance));
  for (size_t i = 0; i < k; ++i) {
    if (model.Target(i, i) != 1) {
      HaltRun("the diagonal of the target matrix must be 1, found " + quorv::NumberString(model.Target(i, i)) +
              " in row " + count(i + 1));
    }
    for (size_t j = 0; j < i; ++j) {
      const double r = model.Target(i, j);
      if (!(r >= -1 && r <= 1)) {
        HaltRun("the target of variables " + count(j + 1) + " and " + count(i + 1) + " is outside -1..1, found " +
                quorv::NumberString(r));
      }
      if (r != model.Target(j, i)) {
        HaltRun("the target matrix is not symmetric: row " + count(i + 1) + " holds " + quorv::NumberString(r) +
                " for variable " + count(j + 1) + ", row " + count(j + 1) + " holds " +
                quorv::NumberString(model.Target(j, i)) + " for variable " + count(i + 1));
      }
    }
  }
}

}  // namespace

CorrelationResult PairCorrelation(const PairModel& model, double controller) {
  CorrelationResult result;
  const auto state = PairState(model, RunMode::COM, controller);
  std::ostream nowhere(nullptr);
  result.Status = Capture([&] {
    PreparePair(*state);
    result.Correlation = EvaluateStructure(*state, nowhere);
  });
  return result;
}

LimitsResult PairLimits(const PairModel& model) {
  LimitsResult result;
  const auto state = PairState(model, RunMode::LIM, 0);
  std::ostream nowhere(nullptr);
  result.Status = Capture([&] {
    PreparePair(*state);
    result.Maximum = CorrelationLimit(*state, true, nowhere);
    result.Minimum = CorrelationLimit(*state, false, nowhere);
  });
  return result;
}

ControllerResult FindController(const PairModel& model, double target, double tolerance) {
  ControllerResult result;
  const auto state = PairState(model, RunMode::SEA, 0);
  state->Settings.DesiredCorrelation = target;
  state->Settings.Tolerance = tolerance;
  std::ostream nowhere(nullptr);
  bool searched = false;
  result.Status = Capture([&] {
    PreparePair(*state);
    searched = true;
    SearchController(*state, nowhere);
  });
  if (result.Status.Ok()) {
    result.Controller = state->Settings.RhoController;
    // Two normal marginals under NOR take the target itself, unevaluated.
    result.Correlation = state->SearchSteps.empty() ? target : state->SearchSteps.back().second;
  } else if (searched && result.Status.ExitCode == quorv::kExitSearchStopped) {
    std::tie(result.Controller, result.Correlation) = ClosestSearchStep(*state);
  }
  return result;
}

EngineStatus SamplePairs(const PairModel& model, double controller, int32_t n, std::vector<double>& out) {
  out.clear();
  const auto state = PairState(model, RunMode::GEN, controller);
  state->Settings.SampleSize = n;
  // The shortest texts that read back as the same doubles.
  state->Settings.Csv = true;
  NumberLines lines(out);
  std::ostream data(&lines);
  return Capture([&] {
    if (n < 1) HaltRun("SampleSize must be at least 1");
    out.reserve(2 * static_cast<size_t>(n));
    PreparePair(*state);
    GenerateSample(*state, data);
  });
}

EngineStatus SampleMatrix(const MatrixModel& model, int32_t n, std::vector<double>& out) {
  out.clear();
  DriverState state;
  VariablesSettings v;
  v.Specs = model.Specs;
  v.Mode = VariablesMode::GEN;
  v.Measure = model.Measure;
  v.Tolerance = model.Tolerance;
  v.MaxRepair = model.MaxRepair;
  v.SampleSize = n;
  v.Target = model.Target;
  // Each value in fixed point with enough decimals to read back as itself.
  v.FreeFormat = false;
  v.IntDigits = 1;
  v.Decimals = kRoundTripDecimals;
  v.Width = 0;
  state.Settings.Variables = std::move(v);
  NumberLines lines(out);
  std::ostream data(&lines);
  std::ostream nowhere(nullptr);
  return Capture([&] {
    if (n < 1) HaltRun("SampleSize must be at least 1");
    CheckMatrixModel(model);
    out.reserve(model.Specs.size() * static_cast<size_t>(n));
    RunVariables(state, nowhere, data);
  });
}

}  // namespace duxel
