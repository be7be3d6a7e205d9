#include "language/parsed_command.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "framework/messages.h"
#include "framework/quorv_state.h"

namespace quorv {
namespace {

constexpr int64_t kIntegerArgLimit = kSpecificationIntegerLimit;
constexpr int64_t kLongMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kLongMax = std::numeric_limits<int32_t>::max();
constexpr size_t kNoPosition = std::string::npos;

/// Blank and underscore are interchangeable; a tab counts as a blank.
bool IsBlank(char c) { return c == ' ' || c == '_' || c == '\t'; }

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

void DropLeadingBlanks(std::string& text) {
  size_t first = 0;
  while (first < text.size() && IsBlank(text[first])) ++first;
  text.erase(0, first);
}

std::string WithoutBlanks(const std::string& text) {
  std::string kept;
  for (char c : text) {
    if (!IsBlank(c)) kept += c;
  }
  return kept;
}

/// Position of the ")" that closes a "(" just before `text`, or kNoPosition.
size_t ClosingParenthesis(const std::string& text) {
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')' && --depth < 0) return i;
  }
  return kNoPosition;
}

/// End of the first argument: the first comma outside parentheses, or the end.
size_t ArgumentEnd(const std::string& list) {
  int depth = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] == '(') ++depth;
    if (list[i] == ')') --depth;
    if (list[i] == ',' && depth == 0) return i;
  }
  return list.size();
}

/// Writes the two lines of a parse failure and empties the text.
bool Discard(std::string& text, const std::string& message, const std::string& discarded) {
  WriteMessageLine(message);
  WriteMessageLine("Discarding: " + discarded);
  text.clear();
  return false;
}

/// Reads an optional sign and decimal digits, or "$" and hexadecimal digits,
/// as a value that fits in 32 signed bits.
bool ReadInteger(const std::string& text, int64_t& value) {
  size_t i = 0;
  int base = 10;
  bool negative = false;
  if (!text.empty() && text[0] == '$') {
    base = 16;
    i = 1;
  } else if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    i = 1;
  }
  if (i == text.size()) return false;
  int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    bool digit = base == 10 ? IsDigit(c) : std::isxdigit(static_cast<unsigned char>(c)) != 0;
    if (!digit) return false;
    int d = IsDigit(c) ? c - '0' : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
    magnitude = magnitude * base + d;
    if (magnitude > kLongMax + 1) return false;
  }
  value = negative ? -magnitude : magnitude;
  return value >= kLongMin && value <= kLongMax;
}

/// True when the whole text is a decimal real: optional sign, digits with an
/// optional point and fraction (a digit on at least one side), optional
/// exponent with its own optional sign and at least one digit.
bool HasRealShape(const std::string& text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t exponentDigits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return i == text.size();
}

/// Reads a decimal real; a magnitude beyond the double range is not a real,
/// one below it reads as the nearest double (0 or subnormal).
bool ReadReal(const std::string& text, double& value) {
  if (!HasRealShape(text)) return false;
  const char* first = text.data();
  const char* last = first + text.size();
  if (*first == '+') ++first;
  auto [end, error] = std::from_chars(first, last, value);
  if (error == std::errc() && end == last) return true;
  if (error != std::errc::result_out_of_range) return false;
  double fallback = std::strtod(text.c_str(), nullptr);
  if (std::isinf(fallback)) return false;
  value = fallback;
  return true;
}

}  // namespace

ParsedArgument ClassifyArgument(const std::string& text) {
  ParsedArgument argument;
  argument.Text = text;
  int64_t integer = 0;
  double real = 0;
  if (ReadInteger(text, integer)) {
    argument.Value = static_cast<double>(integer);
    bool small = integer >= -kIntegerArgLimit && integer <= kIntegerArgLimit;
    argument.Kind = small ? ArgKind::IntegerArg : ArgKind::LongArg;
  } else if (ReadReal(text, real)) {
    argument.Value = real;
    argument.Kind = ArgKind::RealArg;
  }
  return argument;
}

bool ParseCommand(std::string& text, ParsedCommand& command) {
  command = ParsedCommand{};
  DropLeadingBlanks(text);
  if (text.empty()) return false;

  size_t nameEnd = 0;
  while (nameEnd < text.size() && !IsBlank(text[nameEnd]) && text[nameEnd] != '(') ++nameEnd;
  if (nameEnd == 0) {
    return Discard(text, Quorv().MessageIndent + "Command Parse Error: Command cannot start with (, _, or space.",
                   text);
  }
  command.Name = text.substr(0, std::min(nameEnd, kMaxCommandNameLength));
  text.erase(0, nameEnd);
  DropLeadingBlanks(text);

  if (!text.empty() && text[0] == '(') {
    text.erase(0, 1);
    size_t close = ClosingParenthesis(text);
    if (close == kNoPosition) return Discard(text, "Command Parser Error: Missing ) in argument list.", text);
    const std::string afterParenthesis = text;
    std::string list = WithoutBlanks(text.substr(0, close));
    text.erase(0, close + 1);

    while (!list.empty()) {
      if (command.NArgs == kMaxArgs) {
        command.NArgs = 0;
        return Discard(text, "Command Parser Error: More than 20 arguments in argument list.", afterParenthesis);
      }
      size_t end = ArgumentEnd(list);
      command.Args[static_cast<size_t>(command.NArgs)] = ClassifyArgument(list.substr(0, end));
      ++command.NArgs;
      list.erase(0, end < list.size() ? end + 1 : end);
    }
  }
  DropLeadingBlanks(text);
  return true;
}

}  // namespace quorv
