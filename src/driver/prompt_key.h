// One answer of the user from a set of accepted keys.
#pragma once

#include <string>

namespace duxel {

/// Shows `prompt` (when not empty) with " ? " for a yes/no question and " : "
/// otherwise, then reads keys until one is accepted: an ordinary key is
/// upper-cased and looked up in `keys`, an extended key (a 0 byte and a second
/// code) has its second code looked up in `extendedKeys`. Other keys are
/// ignored. The accepted printable key is echoed and the line ended. Writes to
/// standard error; the end of input halts the run (kExitInputOutput).
char PromptKey(const std::string& prompt, const std::string& keys, const std::string& extendedKeys);

}  // namespace duxel
