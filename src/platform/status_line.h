// One line of standard error that a long loop rewrites in place at a terminal
// (what it does, how far it is) and erases before anything else is written.
#pragma once

#include <string>

namespace quorv::console {

/// True when standard error is a terminal whose TERM is not "dumb": only then
/// is a status line ever written.
bool StatusLineAllowed();

/// Writes `text` over the status line shown (if any), without a line end.
/// Standard output is flushed first, so that its text stays above the line.
void ShowStatusLine(const std::string& text);

/// Blanks the status line and returns to its start; nothing when none is
/// shown. Everything that writes to the console calls it first.
void EraseStatusLine();

}  // namespace quorv::console
