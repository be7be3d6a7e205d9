#include "driver/control_file.h"

#include <cctype>
#include <cstdint>
#include <limits>
#include <string>

#include "driver/halt.h"
#include "framework/number_string.h"
#include "platform/text_reader.h"

namespace duxel {
namespace {

/// Reads the control file's lines and numbers, halting on anything unusable.
class ControlFileReader {
 public:
  explicit ControlFileReader(const std::string& name) : name_(name) {
    if (!reader_.Open(name)) HaltWithUsage(reader_.Missing() ? "Input file " + name + " not found." : reader_.Error());
  }

  /// The next whole line; `what` names it when the file has ended.
  std::string Line(const std::string& what) {
    std::string line;
    if (!reader_.ReadLine(line)) {
      HaltWithUsage(Where(linesRead_ + 1) + "expected " + what + ", found the end of the file");
    }
    ++linesRead_;
    return line;
  }

  double Real() {
    double value = 0;
    if (!reader_.ReadReal(value)) HaltWithUsage(reader_.Error());
    return value;
  }

  /// An integer that must lie in lo..hi; `what` names it when it does not.
  int64_t Integer(const std::string& what, int64_t lo, int64_t hi) {
    int64_t value = 0;
    if (!reader_.ReadInteger(value)) HaltWithUsage(reader_.Error());
    if (value < lo || value > hi) {
      HaltWithUsage(Where(reader_.LineNumber()) + what + " is out of range " + quorv::IntegerString(lo) + ".." +
                    quorv::IntegerString(hi) + ", found " + quorv::IntegerString(value));
    }
    return value;
  }

  int32_t Integer32(const std::string& what) {
    return static_cast<int32_t>(
        Integer(what, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  }

  int16_t Integer16(const std::string& what) {
    return static_cast<int16_t>(
        Integer(what, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
  }

  bool AtLineEnd() { return reader_.AtLineEnd(); }
  const std::string& Name() const { return name_; }

  std::string Where(int line) const { return name_ + ", line " + quorv::IntegerString(line) + ": "; }

 private:
  std::string name_;
  quorv::TextReader reader_;
  int linesRead_ = 0;
};

// Keywords in the order of the enumerations' values.
constexpr const char* kStructureKeywords[] = {"NOR", "MIX", "BAN"};
constexpr const char* kModeKeywords[] = {"GEN", "COM", "LIM", "SEA", "SGE"};

/// The line with its first three characters upper-cased.
std::string WithKeywordUpperCased(std::string line) {
  for (size_t i = 0; i < line.size() && i < 3; ++i) {
    line[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(line[i])));
  }
  return line;
}

/// The index of the keyword the line begins with, or -1.
template <size_t N>
int KeywordIndex(const std::string& line, const char* const (&keywords)[N]) {
  if (line.size() < 3) return -1;
  for (size_t i = 0; i < N; ++i) {
    if (line.compare(0, 3, keywords[i]) == 0) return static_cast<int>(i);
  }
  return -1;
}

BivariateStructure StructureFrom(const std::string& rawLine) {
  const std::string line = WithKeywordUpperCased(rawLine);
  const int index = KeywordIndex(line, kStructureKeywords);
  if (index < 0) HaltWithUsage("Unrecognized bivariate structure = " + line);
  return static_cast<BivariateStructure>(index);
}

RunMode ModeFrom(const std::string& rawLine) {
  const std::string line = WithKeywordUpperCased(rawLine);
  const int index = KeywordIndex(line, kModeKeywords);
  if (index < 0) HaltWithUsage("Unrecognized run mode = " + line);
  return static_cast<RunMode>(index);
}

/// A pair field's width, digits + decimals + 1, which must fit 16 signed bits.
int16_t WidthOf(ControlFileReader& file, const std::string& what, int16_t digits, int16_t decimals) {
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
  if (!s.FreeFormat) {
    s.XIntDigits = file.Integer16("XIntDigits");
    s.XDecimals = file.Integer16("XDecimals");
    s.YIntDigits = file.Integer16("YIntDigits");
    s.YDecimals = file.Integer16("YDecimals");
  }
  s.XWidth = WidthOf(file, "XWidth", s.XIntDigits, s.XDecimals);
  s.YWidth = WidthOf(file, "YWidth", s.YIntDigits, s.YDecimals);
}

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
  RunSettings s;
  const std::string root = argv[1];
  s.DataFileName = root + ".Dat";
  s.ReportFileName = root + ".Dux";
  s.ControlFileName = root + ".In";
  if (s.ControlFileName.front() == '!') s.ControlFileName.erase(0, 1);

  ControlFileReader file(s.ControlFileName);
  do {
    s.XSpec = file.Line("the X specification line");
  } while (!s.XSpec.empty() && s.XSpec.front() == '*');
  s.YSpec = file.Line("the Y specification line");
  s.Structure = StructureFrom(file.Line("the bivariate structure line"));
  s.Mode = ModeFrom(file.Line("the run mode line"));
  ReadModeNumbers(file, s);
  settings = s;
}

}  // namespace duxel
