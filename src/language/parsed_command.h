// The command parser: one specification such as Normal(0,1) taken from the
// front of a text into a name and its classified arguments.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace quorv {

/// What an argument's text reads as.
/// The largest magnitude of an integer argument (a 16-bit integer).
inline constexpr int64_t kSpecificationIntegerLimit = 32767;

enum class ArgKind : uint8_t {
  IntegerArg = 0,  // an integer of magnitude at most 32767
  LongArg = 1,     // a larger integer that fits in 32 signed bits
  RealArg = 2,     // not such an integer, but a real number
  TextArg = 3,     // anything else: nested specifications, file names
};

inline constexpr int16_t kMaxArgs = 20;
inline constexpr size_t kMaxCommandNameLength = 20;

/// One argument: its text (blanks and underscores removed), value and kind.
struct ParsedArgument {
  std::string Text;
  double Value = 0;  // 0 for a TextArg
  ArgKind Kind = ArgKind::TextArg;
};

/// A parsed specification: the name as typed and its arguments in order.
/// Args is indexed from 0; only the first NArgs entries are meaningful.
struct ParsedCommand {
  std::string Name;  // cut to kMaxCommandNameLength characters
  int16_t NArgs = 0;
  std::array<ParsedArgument, kMaxArgs> Args{};
};

/// Parses one command from the front of `text`, removes it (and the blanks
/// and underscores after it) from the text and fills `command`. False after
/// an empty text (silently) or a malformed command (with messages; the text
/// is then emptied). Whatever follows the command stays in the text.
bool ParseCommand(std::string& text, ParsedCommand& command);

/// Classifies one argument text: its kind and, for numbers, its value.
ParsedArgument ClassifyArgument(const std::string& text);

}  // namespace quorv
