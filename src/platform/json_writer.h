// A small JSON writer for the run's record. Our own rather than a library:
// the program depends on the standard library alone, and a record needs only
// objects, arrays, strings, numbers and booleans.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorv {

/// Builds one JSON text; keys and values are written in the order given.
/// The caller nests Begin and End calls properly.
class JsonWriter {
 public:
  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  /// The key of the next value in the current object.
  JsonWriter& Key(std::string_view key);
  JsonWriter& String(std::string_view text);
  /// The shortest text that reads back as the same double; null when not finite.
  JsonWriter& Number(double value);
  JsonWriter& Integer(int64_t value);
  JsonWriter& Bool(bool value);
  JsonWriter& Null();

  /// The text so far, with a final line end once everything is closed.
  std::string Text() const { return text_ + "\n"; }

 private:
  void BeforeValue();
  void Indent();

  std::string text_;
  std::vector<bool> firstInLevel_;  // one entry per open object or array
  bool afterKey_ = false;
};

/// `text` as a JSON string literal, quotes included; bytes below 0x20, the
/// quote and the backslash escaped, other bytes kept as they are (UTF-8 passes).
std::string JsonQuoted(std::string_view text);

}  // namespace quorv
