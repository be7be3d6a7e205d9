#include "platform/status_line.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

namespace quorv::console {
namespace {

/// The width of the status line on the screen; 0 when none is shown.
size_t& ShownWidth() {
  static size_t width = 0;  // the one standard error of the process
  return width;
}

}  // namespace

bool StatusLineAllowed() {
  if (isatty(STDERR_FILENO) == 0) return false;
  const char* term = std::getenv("TERM");
  return term == nullptr || std::strcmp(term, "dumb") != 0;
}

void ShowStatusLine(const std::string& text) {
  std::cout.flush();
  // Blanks over what a longer previous text leaves, then back to the end of
  // the new one: only carriage returns and spaces, which every terminal knows.
  const size_t width = ShownWidth();
  std::string line = "\r" + text;
  if (width > text.size()) line += std::string(width - text.size(), ' ') + "\r" + text;
  std::cerr << line << std::flush;
  ShownWidth() = text.size();
}

void EraseStatusLine() {
  const size_t width = ShownWidth();
  if (width == 0) return;
  std::cerr << '\r' << std::string(width, ' ') << '\r' << std::flush;
  ShownWidth() = 0;
}

}  // namespace quorv::console
