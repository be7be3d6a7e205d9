/*
 * Builds indented JSON by appending to one string. Keys and values pass through BeforeValue, which
 * places commas and line breaks, while a stack with one flag per open object or array tells
 * whether a comma is due and how deep to indent. Each End needs its matching Begin, and nesting is
 * not checked.
 */
#include "platform/json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace quorv {

std::string JsonQuoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // Testing the unsigned byte keeps UTF-8 bytes from 0x80 up out of this branch where char
        // is signed.
        if (byte < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(byte));
          out += escape;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

void JsonWriter::Indent() {
  text_ += '\n';
  text_.append(2 * firstInLevel_.size(), ' ');
}

void JsonWriter::BeforeValue() {
  // Key has already placed the comma and indentation, so its value follows on the same line.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (firstInLevel_.empty()) return;
  if (!firstInLevel_.back()) text_ += ',';
  firstInLevel_.back() = false;
  Indent();
}

JsonWriter& JsonWriter::BeginObject() {
  BeforeValue();
  text_ += '{';
  firstInLevel_.push_back(true);
  return *this;
}

JsonWriter& JsonWriter::EndObject() {
  const bool empty = firstInLevel_.back();
  firstInLevel_.pop_back();
  // The level is popped first, so the closing brace lines up with the line that opened it; an
  // empty object stays {}.
  if (!empty) Indent();
  text_ += '}';
  return *this;
}

JsonWriter& JsonWriter::BeginArray() {
  BeforeValue();
  text_ += '[';
  firstInLevel_.push_back(true);
  return *this;
}

JsonWriter& JsonWriter::EndArray() {
  const bool empty = firstInLevel_.back();
  firstInLevel_.pop_back();
  if (!empty) Indent();
  text_ += ']';
  return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key) {
  BeforeValue();
  text_ += JsonQuoted(key);
  text_ += ": ";
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
  BeforeValue();
  text_ += JsonQuoted(text);
  return *this;
}

JsonWriter& JsonWriter::Number(double value) {
  // Null calls BeforeValue itself, so this test comes first; otherwise a stray comma would be
  // written.
  if (!std::isfinite(value)) return Null();
  BeforeValue();
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  text_.append(buffer, error == std::errc() ? end : buffer);
  return *this;
}

JsonWriter& JsonWriter::Integer(int64_t value) {
  BeforeValue();
  text_ += std::to_string(value);
  return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
  BeforeValue();
  text_ += value ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::Null() {
  BeforeValue();
  text_ += "null";
  return *this;
}

}  // namespace quorv
