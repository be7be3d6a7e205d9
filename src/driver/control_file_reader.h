// Reading a control file line by line and number by number, every problem
// ending the run with the usage line and the place it was found.
#pragma once

#include <cstdint>
#include <string>

#include "driver/driver_state.h"
#include "platform/text_reader.h"

namespace duxel {

/// Reads the control file's lines and numbers, halting on anything unusable.
class ControlFileReader {
 public:
  explicit ControlFileReader(const std::string& name);

  /// The next whole line; `what` names it when the file has ended.
  std::string Line(const std::string& what);

  double Real();

  /// An integer that must lie in lo..hi; `what` names it when it does not.
  int64_t Integer(const std::string& what, int64_t lo, int64_t hi);
  int32_t Integer32(const std::string& what);
  int16_t Integer16(const std::string& what);

  bool AtLineEnd() { return reader_.AtLineEnd(); }
  /// True when nothing but blanks and line ends is left.
  bool OnlyBlanksLeft();
  /// 1-based line of the read position.
  int LineNumber() const { return reader_.LineNumber(); }
  /// The number of the line the last Line call read.
  int LastLine() const { return lastLine_; }
  /// Moves past the rest of the current line.
  void SkipRestOfLine() { reader_.SkipRestOfLine(); }
  const std::string& Name() const { return name_; }

  /// "File, line N: ", the start of a message about that line.
  std::string Where(int line) const;

 private:
  std::string name_;
  quorv::TextReader reader_;
  int linesRead_ = 0;
  int lastLine_ = 0;
};

// Keywords in the order of the enumerations' values.
inline constexpr const char* kStructureKeywords[] = {"NOR", "MIX", "BAN"};
inline constexpr const char* kModeKeywords[] = {"GEN", "COM", "LIM", "SEA", "SGE"};

/// The structure (NOR, MIX, BAN) or the mode (GEN, COM, LIM, SEA, SGE) a line
/// begins with, by its first three characters in any case; an unknown one
/// ends the run.
BivariateStructure StructureFrom(const std::string& line);
/// Whether StructureFrom (ModeFrom) would take the line.
bool IsStructureLine(const std::string& line);
bool IsModeLine(const std::string& line);
RunMode ModeFrom(const std::string& line);

/// The line with its first three characters upper-cased.
std::string WithKeywordUpperCased(std::string line);

}  // namespace duxel
