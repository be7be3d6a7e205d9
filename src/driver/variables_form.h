// The control file of k variables: a first line "VARIABLES k", k
// specification lines, the structure (NOR), the mode (GEN, COM or LIM), the
// mode's numbers, the correlation measure and the target correlations as the
// lower triangle of their matrix, one row a line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "numeric/symmetric_matrix.h"

namespace duxel {

class ControlFileReader;

/// The measure the targets are given in.
enum class CorrelationMeasure { Pearson = 0, Spearman = 1, Kendall = 2 };

/// The measure's name as the report writes it.
const char* MeasureName(CorrelationMeasure measure);

/// The modes of a file of several variables: a sample, the exact model only, each pair's limits.
enum class VariablesMode { GEN, COM, LIM };

/// The most variables a file may name.
inline constexpr int kMostVariables = 1000;

/// What a control file of k variables says.
struct VariablesSettings {
  std::vector<std::string> Specs;
  VariablesMode Mode = VariablesMode::GEN;
  CorrelationMeasure Measure = CorrelationMeasure::Pearson;
  /// How close each pair's exact correlation must come to its target.
  double Tolerance = 0;
  /// The largest change of a target that repairing the controllers' matrix
  /// may bring; above it the run halts. Unlimited unless the file says.
  double MaxRepair = 2;
  int32_t SampleSize = 0;
  /// Compact values, or one field of IntDigits.Decimals for every column.
  bool FreeFormat = true;
  int16_t IntDigits = 0, Decimals = 0, Width = 0;
  /// The targets, with the unit diagonal (empty under LIM).
  quorv::SquareMatrix Target;
};

/// True for the first line of a file of k variables (its first three characters, in any case, "VAR").
bool IsVariablesLine(const std::string& line);

/// Reads the rest of a file of k variables from its first line on; every
/// problem ends the run with the line it was found on.
VariablesSettings ReadVariablesForm(ControlFileReader& file, const std::string& firstLine);

}  // namespace duxel
