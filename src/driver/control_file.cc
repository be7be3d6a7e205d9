/*
 * Turns a root name into the settings of a run. It derives the three file names, then reads the X,
 * Y, structure and mode lines through a ControlFileReader, followed by the numbers that the mode
 * calls for. A variables line in the place of X leads to ReadVariablesForm instead, and the
 * two-variable lines are then not read. Settings are gathered in a local copy and handed to the
 * caller only at the end of either route.
 */
#include "driver/control_file.h"

#include <cctype>
#include <cstdint>
#include <limits>
#include <string>

#include "driver/control_file_reader.h"
#include "driver/halt.h"
#include "driver/layout_hint.h"
#include "driver/variables_form.h"
#include "framework/number_string.h"

namespace duxel {
namespace {

/// A pair field's width, digits + decimals + 1, which must fit 16 signed bits.
int16_t WidthOf(ControlFileReader& file, const std::string& what, int16_t digits, int16_t decimals) {
  // Summed in 32 bits, where two 16-bit numbers cannot overflow: 32767 + 32767 + 1 = 65535 is seen
  // as too wide and refused rather than wrapped.
  const int32_t width = int32_t{digits} + int32_t{decimals} + 1;
  if (width > std::numeric_limits<int16_t>::max() || width < std::numeric_limits<int16_t>::min()) {
    HaltWithUsage(file.Name() + ": " + what + " (digits + decimals + 1) is out of range, found " +
                  quorv::IntegerString(width));
  }
  return static_cast<int16_t>(width);
}

/// SampleSize and the optional output format that may follow it.
void ReadSampleAndFormat(ControlFileReader& file, RunSettings& s) {
  s.SampleSize = file.Integer32("SampleSize");
  if (s.SampleSize < 1) {
    HaltWithUsage("SampleSize must be at least 1, found " + quorv::IntegerString(s.SampleSize) + ".");
  }
  // A line that ends right after SampleSize means compact pairs; a blank
  // after the number already counts as more to come.
  s.FreeFormat = file.AtLineEnd();
  // Taken before OnlyBlanksLeft, which moves past line ends; asked afterwards, the reader could
  // name a later line than the one with SampleSize.
  const int sampleSizeLine = file.LineNumber();
  if (!s.FreeFormat && file.OnlyBlanksLeft()) {
    HaltWithUsage(file.Where(sampleSizeLine) +
                  "a blank or tab follows SampleSize, so the line has not ended there and the four format integers "
                  "XIntDigits XDecimals YIntDigits YDecimals were expected. End the line right after SampleSize "
                  "for compact pairs, or give the four integers.");
  }
  if (!s.FreeFormat) {
    s.XIntDigits = file.Integer16("XIntDigits");
    s.XDecimals = file.Integer16("XDecimals");
    s.YIntDigits = file.Integer16("YIntDigits");
    s.YDecimals = file.Integer16("YDecimals");
  }
  // Compact pairs get widths too, from the digit counts that RunSettings starts with.
  s.XWidth = WidthOf(file, "XWidth", s.XIntDigits, s.XDecimals);
  s.YWidth = WidthOf(file, "YWidth", s.YIntDigits, s.YDecimals);
}

// The reads follow the order of the numbers in the file, so swapping two of them would change what
// a control file means. SGE takes SEA's three numbers and then GEN's sample part.
void ReadModeNumbers(ControlFileReader& file, RunSettings& s) {
  switch (s.Mode) {
    case RunMode::GEN:
      s.RhoController = file.Real();
      ReadSampleAndFormat(file, s);
      break;
    case RunMode::COM:
      s.RhoController = file.Real();
      s.ApproxSteps = file.Integer32("ApproxSteps");
      break;
    case RunMode::LIM:
      s.ApproxSteps = file.Integer32("ApproxSteps");
      break;
    case RunMode::SEA:
    case RunMode::SGE:
      s.DesiredCorrelation = file.Real();
      s.ApproxSteps = file.Integer32("ApproxSteps");
      s.Tolerance = file.Real();
      if (s.Mode == RunMode::SGE) ReadSampleAndFormat(file, s);
      break;
  }
}

}  // namespace

void ReadControlFile(int argc, const char* const* argv, RunSettings& settings) {
  if (argc != 2) HaltWithUsage("Illegal number of parameters.");
  ReadControlFile(std::string(argv[1]), settings);
}

void ReadControlFile(const std::string& root, RunSettings& settings) {
  RunSettings s;
  s.DataFileName = root + ".Dat";
  s.ReportFileName = root + ".Dux";
  s.ControlFileName = root + ".In";
  // Only the control file loses the "!": root "!run" gives "!run.Dat" and "!run.Dux" but reads
  // "run.In".
  if (s.ControlFileName.front() == '!') s.ControlFileName.erase(0, 1);

  ControlFileReader file(s.ControlFileName);
  LayoutLines layout;
  layout.fileName = s.ControlFileName;
  // Lines starting with "*" are skipped only here, ahead of the X line. An empty line ends the
  // loop and is taken as the X specification.
  do {
    s.XSpec = file.Line("the X specification line");
  } while (!s.XSpec.empty() && s.XSpec.front() == '*');
  layout.x = {file.LastLine(), s.XSpec};
  if (IsVariablesLine(s.XSpec)) {
    s.Variables = ReadVariablesForm(file, s.XSpec);
    s.XSpec.clear();
    // The run's files follow the mode as in a two-variable run.
    constexpr RunMode kModes[] = {RunMode::GEN, RunMode::COM, RunMode::LIM};
    // Indexed by the form's own mode value, so this array must keep the order of that enumeration.
    s.Mode = kModes[static_cast<int>(s.Variables->Mode)];
    settings = s;
    return;
  }
  s.YSpec = file.Line("the Y specification line");
  layout.y = {file.LastLine(), s.YSpec};
  const std::string structureLine = file.Line("the bivariate structure line");
  layout.structure = {file.LastLine(), structureLine};
  const std::string modeLine = file.Line("the run mode line");
  layout.mode = {file.LastLine(), modeLine};
  // Checked only once all four lines are read, so that the message can draw on the whole layout. A
  // file that ends early is therefore reported for its missing line first.
  if (!IsStructureLine(structureLine)) HaltWithUsage(StructureLineProblem(layout));
  if (!IsModeLine(modeLine)) HaltWithUsage(ModeLineProblem(layout));
  s.Structure = StructureFrom(structureLine);
  s.Mode = ModeFrom(modeLine);
  ReadModeNumbers(file, s);
  settings = s;
}

}  // namespace duxel
