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

/// The most bytes one message line shows; a specification or a file's text
/// quoted in it can be of any length.
inline constexpr size_t kMostMessageBytes = 512;

/// PrintableText cut so that the line stays within kMostMessageBytes: what
/// does not fit is left out, whole characters and escapes only, and the cut
/// is marked with " ..." and the number of bytes left out.
std::string PrintableMessage(std::string_view text);

}  // namespace quorv
