/*
 * Parses JSON text by recursive descent into a tree of JsonValue. Value looks at one character and
 * hands over to the method for that kind, and Array and Object call Value again for their
 * contents. All of them move the shared cursor at_ forward and never back over what they consumed.
 * A failure returns false up through every caller, and Whole turns it into a message with the byte
 * reached.
 */
#include "support/json_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace duxel::testing {
namespace {

class Parser {
 public:
  explicit Parser(const std::string& text) : s_(text) {}

  std::optional<JsonValue> Whole(std::string& error) {
    JsonValue value;
    // Trailing space is skipped only after a good value. For "1 x" the cursor stops at byte 2 with
    // why_ still empty, which selects the "text after the value" message.
    const bool ok = Value(value) && (SkipSpace(), at_ == s_.size());
    if (!ok) {
      error = "at byte " + std::to_string(at_) + ": " + (why_.empty() ? "text after the value" : why_);
      return std::nullopt;
    }
    return value;
  }

 private:
  bool Fail(const std::string& why) {
    if (why_.empty()) why_ = why;
    return false;
  }
  void SkipSpace() {
    while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\n' || s_[at_] == '\r' || s_[at_] == '\t')) ++at_;
  }
  bool Literal(const char* word) {
    const std::string w = word;
    // compare stops at the end of the text, so a cut-off "tru" is a mismatch, not an overrun.
    if (s_.compare(at_, w.size(), w) != 0) return Fail("expected " + w);
    at_ += w.size();
    return true;
  }
  bool Value(JsonValue& v) {
    SkipSpace();
    if (at_ >= s_.size()) return Fail("the text ended");
    const char c = s_[at_];
    if (c == '{') return Object(v);
    if (c == '[') return Array(v);
    if (c == '"') return (v.kind = JsonValue::Kind::String, String(v.text));
    if (c == 't') return (v.kind = JsonValue::Kind::Bool, v.boolean = true, Literal("true"));
    // boolean and, for null, kind keep their defaults, so v must arrive freshly constructed, as it
    // does from Whole, Array and Object.
    if (c == 'f') return (v.kind = JsonValue::Kind::Bool, Literal("false"));
    if (c == 'n') return Literal("null");
    return Number(v);
  }
  bool Number(JsonValue& v) {
    // The grammar's shape: -? digits (. digits)? ([eE] [+-]? digits)?
    const size_t start = at_;
    if (s_[at_] == '-') ++at_;
    auto digits = [&] {
      const size_t from = at_;
      while (at_ < s_.size() && s_[at_] >= '0' && s_[at_] <= '9') ++at_;
      return at_ > from;
    };
    if (!digits()) return Fail("expected a value");
    // The point is stepped over inside the condition, so "1." fails for want of digits.
    if (at_ < s_.size() && s_[at_] == '.' && (++at_, !digits())) return Fail("expected digits after the point");
    if (at_ < s_.size() && (s_[at_] == 'e' || s_[at_] == 'E')) {
      ++at_;
      if (at_ < s_.size() && (s_[at_] == '+' || s_[at_] == '-')) ++at_;
      if (!digits()) return Fail("expected exponent digits");
    }
    v.kind = JsonValue::Kind::Number;
    // strtod sees just the scanned characters. Given the rest of the text it would read "0x10" as
    // hexadecimal, where the scan takes "0" and leaves "x10" for the caller to reject.
    v.number = std::strtod(s_.substr(start, at_ - start).c_str(), nullptr);
    return true;
  }
  bool String(std::string& out) {
    ++at_;  // the opening quote
    while (at_ < s_.size() && s_[at_] != '"') {
      // Unsigned, because a UTF-8 byte from 0x80 up could be negative as a plain char and be taken
      // for a control character.
      const auto c = static_cast<unsigned char>(s_[at_++]);
      if (c < 0x20) return Fail("a raw control character in a string");
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      // A backslash as the last byte leaves the loop and is reported as an unterminated string.
      if (at_ >= s_.size()) break;
      const char e = s_[at_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          if (at_ + 4 > s_.size()) return Fail("a short \\u escape");
          const long code = std::strtol(s_.substr(at_, 4).c_str(), nullptr, 16);
          at_ += 4;
          // A code below 0x80 is a single byte in UTF-8, so one char holds it: 0041 gives 0x41,
          // the letter A.
          if (code >= 0x80) return Fail("a \\u escape beyond ASCII (not written by the program)");
          out += static_cast<char>(code);
          break;
        }
        default: return Fail("an unknown escape");
      }
    }
    if (at_ >= s_.size()) return Fail("an unterminated string");
    ++at_;
    return true;
  }
  bool Array(JsonValue& v) {
    v.kind = JsonValue::Kind::Array;
    ++at_;
    SkipSpace();
    // The empty array is settled before the loop, where a value must follow each comma; "[1,]"
    // therefore fails.
    if (at_ < s_.size() && s_[at_] == ']') return ++at_, true;
    for (;;) {
      v.items.emplace_back();
      if (!Value(v.items.back())) return false;
      SkipSpace();
      if (at_ < s_.size() && s_[at_] == ',') {
        ++at_;
        continue;
      }
      if (at_ < s_.size() && s_[at_] == ']') return ++at_, true;
      return Fail("expected , or ]");
    }
  }
  bool Object(JsonValue& v) {
    v.kind = JsonValue::Kind::Object;
    ++at_;
    SkipSpace();
    if (at_ < s_.size() && s_[at_] == '}') return ++at_, true;
    for (;;) {
      SkipSpace();
      if (at_ >= s_.size() || s_[at_] != '"') return Fail("expected a key");
      std::string key;
      if (!String(key)) return false;
      // Must come before members[key] below, which creates the entry.
      if (v.members.count(key)) return Fail("a repeated key " + key);
      SkipSpace();
      if (at_ >= s_.size() || s_[at_] != ':') return Fail("expected :");
      ++at_;
      if (!Value(v.members[key])) return false;
      SkipSpace();
      if (at_ < s_.size() && s_[at_] == ',') {
        ++at_;
        continue;
      }
      if (at_ < s_.size() && s_[at_] == '}') return ++at_, true;
      return Fail("expected , or }");
    }
  }

  // A reference, not a copy: the text must outlive the parser, as it does within ParseJson's
  // single call.
  const std::string& s_;
  size_t at_ = 0;
  std::string why_;
};

// Has static lifetime because operator[] returns a reference to it. A chained lookup through a
// missing key adds another failure and carries on.
const JsonValue kMissing;  // what an absent key gives, after the failure

}  // namespace

const JsonValue& JsonValue::operator[](const std::string& key) const {
  const auto found = members.find(key);
  if (found != members.end()) return found->second;
  ADD_FAILURE() << "no member " << key;
  return kMissing;
}

std::optional<JsonValue> ParseJson(const std::string& text, std::string& error) { return Parser(text).Whole(error); }

}  // namespace duxel::testing
