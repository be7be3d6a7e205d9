#include "platform/printable_text.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <algorithm>

namespace quorv {
namespace {

/// The first code point that is neither ASCII nor a C1 control.
constexpr uint32_t kFirstPrintableBeyondAscii = 0xA0;

bool IsPrintableAscii(unsigned char c) { return c >= 0x20 && c < 0x7F; }

/// The length of the valid UTF-8 sequence of a printable character that
/// starts at `at`, or 0 when there is none: overlong forms, surrogates,
/// code points past U+10FFFF and the C1 controls give 0.
size_t PrintableUtf8Length(std::string_view text, size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  size_t length = 0;
  uint32_t codePoint = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07u;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0u) != 0x80u) return 0;
    codePoint = (codePoint << 6) | (next & 0x3Fu);
  }
  constexpr uint32_t kSmallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
  if (codePoint < kSmallestOfLength[length] || codePoint > 0x10FFFF) return 0;
  if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return 0;
  return codePoint < kFirstPrintableBeyondAscii ? 0 : length;
}

void AppendEscape(std::string& out, unsigned char byte) {
  constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0x0F];
}

/// PrintableText of `text` up to the character that would take the result
/// past `limit` bytes; `used` is how many bytes of `text` it took.
std::string PrintableUpTo(std::string_view text, size_t limit, size_t& used) {
  std::string out;
  out.reserve(std::min(text.size(), limit));
  size_t at = 0;
  while (at < text.size()) {
    const auto byte = static_cast<unsigned char>(text[at]);
    const size_t length = IsPrintableAscii(byte) ? 1 : PrintableUtf8Length(text, at);
    const size_t shown = length == 0 ? 4 : length;  // an escape is 4 bytes
    if (out.size() + shown > limit) break;
    if (length == 0) {
      AppendEscape(out, byte);
      ++at;
    } else {
      out.append(text, at, length);
      at += length;
    }
  }
  used = at;
  return out;
}

}  // namespace

std::string PrintableText(std::string_view text) {
  size_t used = 0;
  return PrintableUpTo(text, std::string::npos, used);
}

std::string PrintableMessage(std::string_view text) {
  // Room for the mark of a cut: " ... (" + up to 20 digits + " bytes more)".
  constexpr size_t kMarkRoom = 40;
  size_t used = 0;
  std::string shown = PrintableUpTo(text, kMostMessageBytes, used);
  if (used == text.size()) return shown;
  shown = PrintableUpTo(text, kMostMessageBytes - kMarkRoom, used);
  return shown + " ... (" + std::to_string(text.size() - used) + " bytes more)";
}

}  // namespace quorv
