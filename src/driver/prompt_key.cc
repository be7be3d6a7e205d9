/*
 * Writes a prompt to standard error, then reads key codes in a loop until one is acceptable.
 * Ordinary keys are compared without regard to case, extended codes exactly. An empty prompt also
 * suppresses the echo and the line end.
 */
#include "driver/prompt_key.h"

#include <cctype>
#include <iostream>
#include <optional>

#include "driver/halt.h"
#include "platform/exit_codes.h"
#include "platform/console.h"

namespace duxel {
namespace {

char UpperCased(int code) { return static_cast<char>(std::toupper(code)); }

std::string UpperCased(std::string text) {
  // toupper takes only EOF and unsigned char values, so a negative char has to be converted first.
  for (char& c : text) c = UpperCased(static_cast<unsigned char>(c));
  return text;
}

bool IsYesNo(const std::string& keys) { return keys == "YN" || keys == "NY"; }

/// The next key code; the end of input ends the run rather than the loop.
int NextKey() {
  std::optional<int> key = quorv::console::ReadKey();
  if (!key) {
    std::cerr << '\n';
    HaltRun("end of input while waiting for an answer.", quorv::kExitInputOutput);
  }
  return *key;
}

}  // namespace

char PromptKey(const std::string& prompt, const std::string& keys, const std::string& extendedKeys) {
  const std::string accepted = UpperCased(keys);
  if (!prompt.empty()) std::cerr << prompt << (IsYesNo(accepted) ? " ? " : " : ") << std::flush;
  for (;;) {
    const int code = NextKey();
    // The second code is read at once, or the next pass would take it for an ordinary key.
    if (code == 0) {
      const char second = static_cast<char>(NextKey());
      if (extendedKeys.find(second) == std::string::npos) continue;
      if (!prompt.empty()) std::cerr << '\n' << std::flush;
      return second;
    }
    const char key = UpperCased(code);
    if (key == 0 || accepted.find(key) == std::string::npos) continue;
    if (!prompt.empty()) {
      // An accepted control code such as Enter (13) only ends the line.
      if (code >= 32 && code <= 126) std::cerr << key;
      std::cerr << '\n' << std::flush;
    }
    return key;
  }
}

}  // namespace duxel
