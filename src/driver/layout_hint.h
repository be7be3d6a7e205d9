// What to say when the structure or mode line of a control file is not a
// keyword: the line, what was expected there, and the likely cause (a blank
// or misplaced comment line above it, a missing Y line, a typo).
#pragma once

#include <string>

namespace duxel {

/// One line the reader took for a slot of the layout.
struct SlotLine {
  int number = 0;
  std::string text;
};

/// The four slots of a two-variable control file as read.
struct LayoutLines {
  std::string fileName;
  SlotLine x, y, structure, mode;
};

/// The keywords of `keywords` (three letters each) nearest the first three
/// characters of `word`, within two edits, as "A" or "A or B"; else "".
std::string NearestKeyword(const std::string& word, const char* const* keywords, int count);

/// The whole message for a structure line that is not NOR, MIX or BAN.
std::string StructureLineProblem(const LayoutLines& lines);

/// The whole message for a mode line that is not GEN, COM, LIM, SEA or SGE.
std::string ModeLineProblem(const LayoutLines& lines);

}  // namespace duxel
