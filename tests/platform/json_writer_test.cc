// The record's JSON writer, read back by the tests' own parser.
#include "platform/json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "support/json_reader.h"

namespace quorv {
namespace {

using duxel::testing::JsonValue;
using duxel::testing::ParseJson;

// Each text makes a round trip: written as the only element of an array, parsed again, then
// compared byte for byte, so the test depends on what the JSON means and not on which escape the
// writer picks.
TEST(JsonWriterTest, StringsReadBackAsWritten) {
  // The explicit length 18 keeps the bytes after the NUL, where a plain C string would end at 4.
  // The last literal is split because "e" is a hex digit and would otherwise join the \x9f escape.
  const std::string texts[] = {"", "plain", "a \"quoted\" word", "back\\slash", "line\nend\r\ttab",
                               std::string("nul \0 and \x1b escape", 18), "Gr\xc3\xb6\xc3\x9f" "e, UTF-8"};
  for (const std::string& text : texts) {
    JsonWriter json;
    json.BeginArray().String(text).EndArray();
    std::string error;
    const auto value = ParseJson(json.Text(), error);
    ASSERT_TRUE(value) << error << "\n" << json.Text();
    ASSERT_EQ(value->items.size(), 1u);
    EXPECT_EQ(value->items[0].text, text);
  }
}

TEST(JsonWriterTest, NumbersKeepEveryBitAndNonFiniteOnesBecomeNull) {
  const double numbers[] = {0.1, -1.0 / 3.0, 5e-324, std::numeric_limits<double>::max(), 1e21, 123456789, -0.0};
  for (const double x : numbers) {
    JsonWriter json;
    json.BeginObject().Key("x").Number(x).EndObject();
    std::string error;
    const auto value = ParseJson(json.Text(), error);
    ASSERT_TRUE(value) << error;
    // Exact equality, with no tolerance: a writer that drops digits of -1.0 / 3.0 fails here.
    EXPECT_EQ((*value)["x"].number, x) << json.Text();
    // -0.0 == 0.0 holds, so only the sign bit shows a lost minus.
    EXPECT_EQ(std::signbit((*value)["x"].number), std::signbit(x));
  }
  // JSON has no literal for infinity or NaN.
  for (const double x : {std::numeric_limits<double>::infinity(), std::nan("")}) {
    JsonWriter json;
    json.BeginArray().Number(x).EndArray();
    std::string error;
    const auto value = ParseJson(json.Text(), error);
    ASSERT_TRUE(value) << error;
    EXPECT_EQ(value->items[0].kind, JsonValue::Kind::Null);
  }
}

TEST(JsonWriterTest, NestingAndEmptyContainers) {
  JsonWriter json;
  json.BeginObject();
  json.Key("empty object").BeginObject().EndObject();
  json.Key("empty array").BeginArray().EndArray();
  // The chain closes only the inner object; the list stays open until the next statement.
  json.Key("list").BeginArray().Integer(-3).Bool(true).Bool(false).Null().BeginObject().Key("k").String("v").EndObject();
  json.EndArray();
  json.EndObject();
  std::string error;
  const auto value = ParseJson(json.Text(), error);
  ASSERT_TRUE(value) << error << "\n" << json.Text();
  EXPECT_EQ((*value)["empty object"].kind, JsonValue::Kind::Object);
  EXPECT_TRUE((*value)["empty array"].items.empty());
  const JsonValue& list = (*value)["list"];
  // Five items: -3, true, false, null and the object. A missing one must stop the test before the
  // indexing below.
  ASSERT_EQ(list.items.size(), 5u);
  EXPECT_EQ(list.items[0].number, -3);
  EXPECT_TRUE(list.items[1].boolean);
  EXPECT_EQ(list.items[2].kind, JsonValue::Kind::Bool);
  EXPECT_FALSE(list.items[2].boolean);
  EXPECT_EQ(list.items[3].kind, JsonValue::Kind::Null);
  EXPECT_EQ(list.items[4]["k"].text, "v");
}

}  // namespace
}  // namespace quorv
