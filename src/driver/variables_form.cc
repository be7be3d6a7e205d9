/*
 * Reads the control file of several variables from top to bottom into one VariablesSettings. The
 * count on the first line fixes how many specifications follow and how large the target matrix is,
 * and the mode decides which numbers are read and whether a measure and targets come at all. The
 * steps share the reader's position, so their order is the order of the file. Each value is
 * checked as it is read, and a bad one ends the run with a message that names its place.
 */
#include "driver/variables_form.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "driver/control_file_reader.h"
#include "driver/halt.h"
#include "framework/number_string.h"

namespace duxel {
namespace {

/// Targets of a full matrix count as symmetric within this.
constexpr double kSymmetric = 1e-12;

// In the order of CorrelationMeasure's values, because ReadMeasure casts the index of the match to
// that type.
constexpr const char* kMeasureKeywords[] = {"PEA", "SPE", "KEN"};

std::string Count(int n) { return quorv::IntegerString(n); }

/// k from "VARIABLES k".
int VariableCount(ControlFileReader& file, const std::string& line) {
  // A line with no blank leaves `start` empty, so strtol converts nothing and the test of `end`
  // refuses the line.
  const size_t word = line.find_first_of(" \t");
  const char* start = word == std::string::npos ? "" : line.c_str() + word;
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an old error would
  // otherwise refuse a good count.
  errno = 0;
  const long k = std::strtol(start, &end, 10);
  const std::string where = file.Where(file.LastLine());
  if (end == start || errno != 0 || *end != '\0') {
    HaltWithUsage(where + "expected VARIABLES and the number of variables, found \"" + line + "\"");
  }
  // Checked while still a long, so that the cast to int below cannot change the value.
  if (k < 2 || k > kMostVariables) {
    HaltWithUsage(where + "the number of variables is out of range 2.." + Count(kMostVariables) + ", found " +
                  quorv::IntegerString(static_cast<int64_t>(k)));
  }
  return static_cast<int>(k);
}

VariablesMode ModeOf(ControlFileReader& file, const std::string& line) {
  switch (ModeFrom(line)) {
    case RunMode::GEN:
      return VariablesMode::GEN;
    case RunMode::COM:
      return VariablesMode::COM;
    case RunMode::LIM:
      return VariablesMode::LIM;
    default:
      HaltWithUsage(file.Where(file.LastLine()) +
                    "a file of several variables takes GEN, COM or LIM; the searches SEA and SGE are of one pair");
  }
}

/// The measure line: PEARSON, SPEARMAN or KENDALL, and the largest repair if one follows.
void ReadMeasure(ControlFileReader& file, VariablesSettings& s) {
  const std::string line = WithKeywordUpperCased(file.Line("the correlation measure (PEARSON, SPEARMAN or KENDALL)"));
  const std::string where = file.Where(file.LastLine());
  int index = -1;
  for (int i = 0; i < 3; ++i) {
    if (line.compare(0, 3, kMeasureKeywords[i]) == 0) index = i;
  }
  if (index < 0) HaltWithUsage(where + "expected the correlation measure PEARSON, SPEARMAN or KENDALL, found \"" + line + "\"");
  s.Measure = static_cast<CorrelationMeasure>(index);
  const size_t word = line.find_first_of(" \t");
  // With the keyword alone, MaxRepair keeps its default of 2, the widest gap two correlations can
  // have.
  if (word == std::string::npos || line.find_first_not_of(" \t\r", word) == std::string::npos) return;
  char* end = nullptr;
  const double repair = std::strtod(line.c_str() + word, &end);
  // When strtod converts nothing it sets `end` back to where it began, so the search meets the
  // unread text and refuses it, as it does the tail of "0.05x". The negated comparison refuses a
  // NaN too.
  if (line.find_first_not_of(" \t\r", static_cast<size_t>(end - line.c_str())) != std::string::npos ||
      !(repair >= 0)) {
    HaltWithUsage(where + "expected the largest repair of a target (a number of 0 or more) after the measure, found \"" +
                  line.substr(word + 1) + "\"");
  }
  s.MaxRepair = repair;
}

void ReadModeNumbers(ControlFileReader& file, VariablesSettings& s) {
  // LIM takes no numbers, so nothing is read after its mode line.
  if (s.Mode == VariablesMode::LIM) return;
  s.Tolerance = file.Real();
  // Written as a negation so that a NaN is refused as well.
  if (!(s.Tolerance > 0)) {
    HaltWithUsage(file.Where(file.LineNumber()) + "Tolerance must be above 0, found " + quorv::NumberString(s.Tolerance));
  }
  if (s.Mode == VariablesMode::GEN) {
    s.SampleSize = file.Integer32("SampleSize");
    if (s.SampleSize < 1) HaltWithUsage(file.Where(file.LineNumber()) + "SampleSize must be at least 1");
    // A line that ends after SampleSize asks for compact values; anything more must be both
    // IntDigits and Decimals.
    s.FreeFormat = file.AtLineEnd();
    if (!s.FreeFormat) {
      s.IntDigits = file.Integer16("IntDigits");
      s.Decimals = file.Integer16("Decimals");
      // The 1 is for the decimal point: 3 and 4 digits give a Width of 8. The limit of 255 also
      // keeps the cast to int16_t below exact.
      if (s.IntDigits < 1 || s.Decimals < 0 || s.IntDigits + s.Decimals + 1 > 255) {
        HaltWithUsage(file.Where(file.LineNumber()) + "IntDigits (1 or more) and Decimals (0 or more) must fit a field of 255");
      }
      s.Width = static_cast<int16_t>(s.IntDigits + s.Decimals + 1);
    }
  }
  if (!file.AtLineEnd()) HaltWithUsage(file.Where(file.LineNumber()) + "more numbers than the mode takes");
  file.SkipRestOfLine();
}

/// The numbers of the next line that holds any, and that line's number.
std::vector<double> ValuesOnLine(ControlFileReader& file, int& line, const std::string& expected) {
  if (file.OnlyBlanksLeft()) HaltWithUsage(file.Name() + ": expected " + expected + ", found the end of the file");
  // Taken before the numbers are read and the rest of the line is skipped, so that later messages
  // about this row name its own line.
  line = file.LineNumber();
  std::vector<double> values;
  do {
    values.push_back(file.Real());
  } while (!file.AtLineEnd());
  file.SkipRestOfLine();
  return values;
}

/// Each target within -1..1 (i, j 0-based).
void CheckRange(ControlFileReader& file, int line, size_t i, size_t j, double r) {
  if (!(r >= -1 && r <= 1)) {
    HaltWithUsage(file.Where(line) + "the target of variables " + Count(static_cast<int>(j + 1)) + " and " +
                  Count(static_cast<int>(i + 1)) + " is outside -1..1, found " + quorv::NumberString(r));
  }
}

/// The lower triangle, row i holding the i - 1 targets of variable i with
/// those before it, or the whole symmetric matrix with its unit diagonal.
void ReadTargets(ControlFileReader& file, VariablesSettings& s) {
  const size_t k = s.Specs.size();
  s.Target = quorv::SquareMatrix::Identity(k);
  int line = 0;
  const std::vector<double> first = ValuesOnLine(file, line, "row 2 of the target correlations");
  // The first row settles the form: with 4 variables, one value starts the lower triangle and four
  // start the whole matrix. VariableCount admits no k below 2, so the two sizes cannot coincide.
  const bool whole = first.size() == k;
  if (!whole && first.size() != 1) {
    HaltWithUsage(file.Where(line) + "row 2 of the target correlations holds " + Count(static_cast<int>(first.size())) +
                  " values, expected 1 (the lower triangle) or " + Count(static_cast<int>(k)) + " (the whole matrix)");
  }
  // The triangle starts at index 1, since variable 1 has none before it; row i (0-based) then
  // holds i values.
  for (size_t i = whole ? 0 : 1; i < k; ++i) {
    const size_t expected = whole ? k : i;
    const std::string rowName = "row " + Count(static_cast<int>(i + 1)) + " of the target correlations";
    // The first row was already consumed to learn the form, so it is used here and not read again.
    const std::vector<double> row = i == (whole ? 0 : 1) ? first : ValuesOnLine(file, line, rowName);
    if (row.size() != expected) {
      HaltWithUsage(file.Where(line) + rowName + " holds " + Count(static_cast<int>(row.size())) + " values, expected " +
                    Count(static_cast<int>(expected)));
    }
    for (size_t j = 0; j < expected; ++j) {
      if (j == i) {
        if (row[j] != 1) {
          HaltWithUsage(file.Where(line) + "the diagonal of the target matrix must be 1, found " +
                        quorv::NumberString(row[j]) + " in row " + Count(static_cast<int>(i + 1)));
        }
        // The diagonal needs no storing, as Target began as the identity matrix.
        continue;
      }
      CheckRange(file, line, i, j, row[j]);
      if (j < i) {
        // A whole matrix's upper half, read first, must mirror its lower.
        if (whole && std::fabs(row[j] - s.Target(j, i)) > kSymmetric) {
          HaltWithUsage(file.Where(line) + "the target matrix is not symmetric: row " +
                        Count(static_cast<int>(i + 1)) + " holds " + quorv::NumberString(row[j]) + " for variable " +
                        Count(static_cast<int>(j + 1)) + ", row " + Count(static_cast<int>(j + 1)) + " holds " +
                        quorv::NumberString(s.Target(j, i)) + " for variable " + Count(static_cast<int>(i + 1)));
        }
        // Both halves take the lower value, so Target is exactly symmetric even where a whole
        // matrix's halves differ by up to 1e-12.
        s.Target(i, j) = s.Target(j, i) = row[j];
      } else {
        // Reached only in a whole matrix: the value waits here until row j is read and compared
        // with it.
        s.Target(i, j) = row[j];
      }
    }
  }
  if (!file.OnlyBlanksLeft()) {
    HaltWithUsage(file.Where(file.LineNumber()) + "more rows than the target correlations of " +
                  Count(static_cast<int>(k)) + " variables take");
  }
}

}  // namespace

const char* MeasureName(CorrelationMeasure measure) {
  constexpr const char* kNames[] = {"Pearson", "Spearman", "Kendall"};
  return kNames[static_cast<int>(measure)];
}

bool IsVariablesLine(const std::string& line) { return WithKeywordUpperCased(line).compare(0, 3, "VAR") == 0; }

VariablesSettings ReadVariablesForm(ControlFileReader& file, const std::string& firstLine) {
  VariablesSettings s;
  const int k = VariableCount(file, firstLine);
  for (int i = 1; i <= k; ++i) {
    const std::string spec = file.Line("specification " + Count(i) + " of " + Count(k));
    // Refused here because the line would otherwise be stored as a specification and shift the
    // ones after it.
    if (!spec.empty() && spec.front() == '*') {
      HaltWithUsage(file.Where(file.LastLine()) + "expected specification " + Count(i) + " of " + Count(k) +
                    ", found a comment line (comments go before the VARIABLES line)");
    }
    s.Specs.push_back(spec);
  }
  const std::string structure = file.Line("the structure line (NOR)");
  if (StructureFrom(structure) != BivariateStructure::NOR) {
    HaltWithUsage(file.Where(file.LastLine()) +
                  "a file of several variables takes NOR only; MIX and BAN couple a pair of variables");
  }
  s.Mode = ModeOf(file, file.Line("the run mode line (GEN, COM or LIM)"));
  ReadModeNumbers(file, s);
  // Target stays empty under LIM, so code for that mode must not read it.
  if (s.Mode == VariablesMode::LIM) return s;
  ReadMeasure(file, s);
  ReadTargets(file, s);
  return s;
}

}  // namespace duxel
