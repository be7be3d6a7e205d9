// Text from files and the command line made safe to show on a terminal.
#pragma once

#include <string>
#include <string_view>

namespace quorv {

/// The text with every byte that a terminal would not show as a character
/// written as an escape such as \x1b: control bytes, DEL, the C1 controls and
/// bytes that are not part of valid UTF-8. Printable ASCII and UTF-8
/// characters from U+00A0 on stay as they are.
std::string PrintableText(std::string_view text);

}  // namespace quorv
