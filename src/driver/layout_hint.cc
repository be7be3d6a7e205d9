/*
 * Turns a control file whose structure or mode line is not a keyword into one message: the text
 * found, its place, what was expected, and a guess at the cause. Both entry points look at the
 * neighbouring slots first, because a missing or extra line shifts every later slot and would make
 * a spelling hint misleading. Only when no shift is found do they look for a nearby keyword. The
 * causes and hints begin with a space, or are empty, so they can be appended as they are.
 */
#include "driver/layout_hint.h"

#include <vector>

#include "driver/control_file_reader.h"
#include "framework/number_string.h"
#include "platform/edit_distance.h"

namespace duxel {
namespace {

bool IsStructure(const std::string& line) { return IsStructureLine(line); }
bool IsMode(const std::string& line) { return IsModeLine(line); }

std::string Where(const LayoutLines& lines, const SlotLine& slot) {
  return lines.fileName + ", line " + quorv::IntegerString(slot.number) + ": ";
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

/// Why the X or Y line may not be what the file meant, or "".
std::string CommentOrBlankAbove(const LayoutLines& lines) {
  const std::string line = " Line " + quorv::IntegerString(lines.x.number);
  // This also catches an empty line, and must come before the test for "#", because front() needs
  // at least one character.
  if (lines.x.text.find_first_not_of(" \t") == std::string::npos) {
    return line + " is blank, and the first line that does not begin with \"*\" is the X specification.";
  }
  if (lines.x.text.front() == '#') return line + " begins with \"#\": comment lines begin with \"*\".";
  if (!lines.y.text.empty() && lines.y.text.front() == '*') {
    return " Line " + quorv::IntegerString(lines.y.number) + ", " + Quoted(lines.y.text) +
           ", was taken as the Y specification: comment lines may stand only before the X line.";
  }
  return "";
}

std::string Suggestion(const std::string& text, const char* const* keywords, int count) {
  // Blanks are looked for first, since they would use up the three characters compared: " NOR"
  // would be judged by " NO". With the blank removed it matches NOR, so the advice is about the
  // blank and not the spelling.
  const size_t start = text.find_first_not_of(" \t");
  if (start != 0 && start != std::string::npos && !NearestKeyword(text.substr(start), keywords, count).empty()) {
    return " The keyword must begin the line: remove the blanks before it.";
  }
  const std::string nearest = NearestKeyword(text, keywords, count);
  return nearest.empty() ? "" : " Did you mean " + nearest + "?";
}

}  // namespace

// The count must not exceed the length of the keyword array, because the pointers up to keywords +
// count are read.
std::string NearestKeyword(const std::string& word, const char* const* keywords, int count) {
  const std::string upper = WithKeywordUpperCased(word);
  if (upper.size() < 3) return "";
  // Two edits of three letters (NRM for NOR) are a guess only when the first letter agrees.
  std::vector<std::string> guesses;
  for (const std::string& word : quorv::NearestWords(upper.substr(0, 3), std::vector<std::string>(keywords, keywords + count), 2)) {
    // The loop's word is a keyword and hides the parameter of the same name. MAR, for example, is
    // two edits from NOR, MIX and BAN, but only MIX shares its first letter and is kept.
    if (quorv::EditDistance(upper.substr(0, 3), word) < 2 || word.front() == upper.front()) guesses.push_back(word);
  }
  return quorv::OrList(guesses);
}

std::string StructureLineProblem(const LayoutLines& lines) {
  std::string message = "Unrecognized bivariate structure = " + WithKeywordUpperCased(lines.structure.text) + ". " +
                        Where(lines, lines.structure) + "expected the bivariate structure NOR, MIX or BAN.";
  if (IsMode(lines.structure.text) && IsStructure(lines.y.text)) {
    return message + " " + Quoted(lines.structure.text) + " is a run mode and line " +
           quorv::IntegerString(lines.y.number) + ", " + Quoted(lines.y.text) +
           ", a structure: is the Y specification line missing?";
  }
  const std::string cause = CommentOrBlankAbove(lines);
  return message + (cause.empty() ? Suggestion(lines.structure.text, kStructureKeywords, 3) : cause);
}

std::string ModeLineProblem(const LayoutLines& lines) {
  std::string message = "Unrecognized run mode = " + WithKeywordUpperCased(lines.mode.text) + ". " +
                        Where(lines, lines.mode) + "expected the run mode GEN, COM, LIM, SEA or SGE.";
  // The opposite shift: an extra line above pushes the structure down into the mode slot.
  if (IsStructure(lines.mode.text)) {
    const std::string cause = CommentOrBlankAbove(lines);
    return message + " " + Quoted(lines.mode.text) + " is a bivariate structure, so the lines are one off: line " +
           quorv::IntegerString(lines.structure.number) + ", " + Quoted(lines.structure.text) +
           ", was taken as the structure." + cause;
  }
  return message + Suggestion(lines.mode.text, kModeKeywords, 5);
}

}  // namespace duxel
