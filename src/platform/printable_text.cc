#include "platform/printable_text.h"

#include <cstddef>
#include <cstdint>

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

}  // namespace

std::string PrintableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (IsPrintableAscii(byte)) {
      out += text[at++];
      continue;
    }
    const size_t length = PrintableUtf8Length(text, at);
    if (length == 0) {
      AppendEscape(out, byte);
      ++at;
      continue;
    }
    out.append(text, at, length);
    at += length;
  }
  return out;
}

}  // namespace quorv
