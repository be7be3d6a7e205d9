/*
 * Wraps the text reader so that a failed read ends the run with a message instead of returning an
 * error to the caller. Line takes whole lines, while Real and Integer go on from wherever the last
 * read stopped. The keyword functions upper-case the first three characters, look them up in a
 * table and use the index as the enumeration value.
 */
#include "driver/control_file_reader.h"

#include <cctype>
#include <limits>

#include "driver/halt.h"
#include "framework/number_string.h"

namespace duxel {

namespace {

/// The index of the keyword the line begins with, or -1.
template <size_t N>
int KeywordIndex(const std::string& line, const char* const (&keywords)[N]) {
  if (line.size() < 3) return -1;
  for (size_t i = 0; i < N; ++i) {
    // Only three characters are compared, so "NORMAL" matches NOR while " NOR" does not.
    if (line.compare(0, 3, keywords[i]) == 0) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

std::string WithKeywordUpperCased(std::string line) {
  for (size_t i = 0; i < line.size() && i < 3; ++i) {
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    line[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(line[i])));
  }
  return line;
}

bool IsStructureLine(const std::string& line) { return KeywordIndex(WithKeywordUpperCased(line), kStructureKeywords) >= 0; }
bool IsModeLine(const std::string& line) { return KeywordIndex(WithKeywordUpperCased(line), kModeKeywords) >= 0; }

BivariateStructure StructureFrom(const std::string& rawLine) {
  const std::string line = WithKeywordUpperCased(rawLine);
  const int index = KeywordIndex(line, kStructureKeywords);
  if (index < 0) HaltWithUsage("Unrecognized bivariate structure = " + line);
  // The cast holds only while the keyword table and the enumeration share one order.
  return static_cast<BivariateStructure>(index);
}

RunMode ModeFrom(const std::string& rawLine) {
  const std::string line = WithKeywordUpperCased(rawLine);
  const int index = KeywordIndex(line, kModeKeywords);
  if (index < 0) HaltWithUsage("Unrecognized run mode = " + line);
  return static_cast<RunMode>(index);
}

ControlFileReader::ControlFileReader(const std::string& name) : name_(name) {
  if (!reader_.Open(name)) HaltWithUsage(reader_.Missing() ? "Input file " + name + " not found." : reader_.Error());
}

std::string ControlFileReader::Line(const std::string& what) {
  std::string line;
  // Noted before the read, which moves the reader on to the following line.
  lastLine_ = reader_.LineNumber();
  if (!reader_.ReadLine(line)) {
    HaltWithUsage(Where(linesRead_ + 1) + "expected " + what + ", found the end of the file");
  }
  ++linesRead_;
  return line;
}

/// The reader's error, with a word on the likely cause: a decimal comma
/// leaves ",5" behind the "0" of "0,5".
std::string Explained(const std::string& error) {
  const size_t found = error.rfind("found \",");
  // The searched text is 8 characters long and ends with the comma, so found + 8 is the character
  // behind it. In found ",5" that is the digit 5, and the hint is added.
  if (found != std::string::npos && found + 8 < error.size() && std::isdigit(static_cast<unsigned char>(error[found + 8]))) {
    return error + ": a decimal comma? Numbers take a decimal point (0.5, not 0,5).";
  }
  return error;
}

double ControlFileReader::Real() {
  double value = 0;
  if (!reader_.ReadReal(value)) HaltWithUsage(Explained(reader_.Error()));
  return value;
}

int64_t ControlFileReader::Integer(const std::string& what, int64_t lo, int64_t hi) {
  int64_t value = 0;
  if (!reader_.ReadInteger(value)) HaltWithUsage(Explained(reader_.Error()));
  // The value is still 64 bits wide here, so 40000 for a 16-bit field is reported as out of range
  // rather than wrapped to -25536.
  if (value < lo || value > hi) {
    HaltWithUsage(Where(reader_.LineNumber()) + what + " is out of range " + quorv::IntegerString(lo) + ".." +
                  quorv::IntegerString(hi) + ", found " + quorv::IntegerString(value));
  }
  return value;
}

int32_t ControlFileReader::Integer32(const std::string& what) {
  return static_cast<int32_t>(Integer(what, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int16_t ControlFileReader::Integer16(const std::string& what) {
  return static_cast<int16_t>(Integer(what, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

// This consumes what it skips: on false the reader stands at the first character that is not
// blank, possibly some lines further down. Each round either returns or moves past one line end.
bool ControlFileReader::OnlyBlanksLeft() {
  for (;;) {
    reader_.SkipBlanks();
    if (reader_.AtFileEnd()) return true;
    if (!reader_.AtLineEnd()) return false;
    reader_.SkipRestOfLine();
  }
}

std::string ControlFileReader::Where(int line) const {
  return name_ + ", line " + quorv::IntegerString(line) + ": ";
}

}  // namespace duxel
