// The driver's engine for programs that link it (the language bindings): the
// correlation of a pair at a controller, its limits, the controller for a
// target, a sample of pairs and a sample of several variables. Each call runs
// the same steps as the CLI's modes, but ends no run and writes nothing to the
// console: what the CLI would have written to standard error comes back in
// the status, and a run-ending problem as its exit code and text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "driver/driver_state.h"
#include "driver/variables_form.h"
#include "numeric/symmetric_matrix.h"

namespace duxel {

/// How a call ended. ExitCode is the CLI's exit code for the same problem (0
/// when the call gave its answer); Halt holds the lines the CLI ends such a
/// run with; Messages every other line it would have written to standard
/// error (the library's warnings), in order. A program that has set a message
/// sink of its own gets the library's lines there instead, and here only the
/// driver's own (its halts).
struct EngineStatus {
  int ExitCode = 0;
  std::string Halt;
  std::string Messages;
  bool Ok() const { return ExitCode == 0; }
};

/// A pair of marginals and the structure that couples them. ApproxSteps 0
/// asks for the exact evaluation; a positive value for the grid of that size.
struct PairModel {
  std::string XSpec, YSpec;
  BivariateStructure Structure = BivariateStructure::NOR;
  int32_t ApproxSteps = 0;
};

/// A correlation and the status of its evaluation.
struct CorrelationResult {
  EngineStatus Status;
  double Correlation = 0;
};

/// The two limit correlations (antithetic and comonotone coupling).
struct LimitsResult {
  EngineStatus Status;
  double Minimum = 0, Maximum = 0;
};

/// The controller found for a target and the correlation it gives; when the
/// search stopped short of its tolerance (exit code 5), the closest
/// evaluation it made.
struct ControllerResult {
  EngineStatus Status;
  double Controller = 0;
  double Correlation = 0;
};

/// The correlation of the pair at `controller` (RhoController), as COM computes it.
CorrelationResult PairCorrelation(const PairModel& model, double controller);

/// Both limit correlations, as LIM computes them.
LimitsResult PairLimits(const PairModel& model);

/// The controller whose correlation lies within `tolerance` of `target`, as SEA finds it.
ControllerResult FindController(const PairModel& model, double target, double tolerance);

/// `n` pairs at `controller`, drawn from the library's random source as GEN
/// draws them, into `out` (x0, y0, x1, y1, ...), which is resized to 2 n.
EngineStatus SamplePairs(const PairModel& model, double controller, int32_t n, std::vector<double>& out);

/// Several variables under the normal method: their specifications, the
/// measure of the targets, the target matrix (unit diagonal, symmetric) and
/// how close each pair's model correlation must come to its target.
struct MatrixModel {
  std::vector<std::string> Specs;
  CorrelationMeasure Measure = CorrelationMeasure::Pearson;
  quorv::SquareMatrix Target;
  double Tolerance = 1e-4;
  /// The largest change of a target that repairing the controllers' matrix may bring.
  double MaxRepair = 2;
};

/// `n` rows of the variables, as a GEN run of several variables draws them,
/// into `out` row by row, which is resized to n k.
EngineStatus SampleMatrix(const MatrixModel& model, int32_t n, std::vector<double>& out);

}  // namespace duxel
