// A small JSON parser for the tests, so that a record written by the program
// is checked by code that shares nothing with its writer.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace duxel::testing {

/// One JSON value; exactly one of the members is in use, as `kind` says.
struct JsonValue {
  enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<JsonValue> items;
  std::map<std::string, JsonValue> members;

  /// The member `key` of an object; a test failure and a null value when it is missing.
  const JsonValue& operator[](const std::string& key) const;
};

/// The value of the whole text, or nothing (with the reason in `error`) when
/// the text is not one JSON value with only white space around it.
std::optional<JsonValue> ParseJson(const std::string& text, std::string& error);

}  // namespace duxel::testing
