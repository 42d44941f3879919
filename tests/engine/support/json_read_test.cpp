#include "engine/support/json_read.hpp"

#include <gtest/gtest.h>

namespace vaz {
namespace {

Json parse(std::string_view text) {
  return *parse_json(text);
}

TEST(JsonRead, ScalarDecodersNameWhatTheyFound) {
  struct Case {
    std::string_view json;
    Result<uint32_t> want;
  };
  const Case cases[] = {
      {"7", 7u},
      {"4294967295", 4294967295u},
      {"4294967296", fail("invalid value: integer `4294967296`, expected u32")},
      {"-1", fail("invalid value: integer `-1`, expected u32")},
      {"50.0", fail("invalid type: floating point `50.0`, expected u32")},
      {"\"7\"", fail("invalid type: string \"7\", expected u32")},
      {"null", fail("invalid type: null, expected u32")},
      {"true", fail("invalid type: boolean `true`, expected u32")},
      {"[]", fail("invalid type: sequence, expected u32")},
      {"{}", fail("invalid type: map, expected u32")},
  };
  for (const auto& c : cases) EXPECT_EQ(read_u32(parse(c.json)), c.want) << c.json;
  EXPECT_EQ(read_i64(parse("-9223372036854775808")), std::numeric_limits<int64_t>::min());
  EXPECT_FALSE(read_i64(parse("9223372036854775808")));
  EXPECT_EQ(read_u64(parse("18446744073709551615")), std::numeric_limits<uint64_t>::max());
  EXPECT_FALSE(read_u64(parse("1e3")));
}

TEST(JsonRead, IntegerKeys) {
  const std::string bad = "invalid value: expected key to be a number in quotes";
  const std::pair<std::string_view, Result<int64_t>> cases[] = {
      {"1203", 1203},
      {"-5", -5},
      {"0", 0},
      {"", fail(bad)},
      {"1203a", fail(bad)},
      {"a1", fail(bad)},
      {"+1", fail(bad)},
      {" 1", fail(bad)},
      {"-", fail(bad)},
      {"99999999999999999999", fail("invalid value: integer `99999999999999999999`, expected i64")},
  };
  for (const auto& [key, want] : cases) EXPECT_EQ(read_i64_key(key), want) << key;
  EXPECT_EQ(read_u32_key("4294967296"),
            Result<uint32_t>(fail("invalid value: integer `4294967296`, expected u32")));
}

TEST(JsonRead, DuplicateKeys) {
  const auto kept = parse_json(R"({"a":1,"b":{"c":1,"c":2},"a":3})");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->size(), 2u);
  EXPECT_EQ((*kept)["a"], 3);

  const auto all = parse_json_keeping_duplicates(R"({"a":1,"b":{"c":1,"c":2},"a":[3,{"d":null}]})");
  ASSERT_TRUE(all);
  std::vector<std::string> keys;
  for (const auto& [k, v] : all->items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "a"}));
  EXPECT_EQ(all->at("b").size(), 2u);
  EXPECT_EQ(all->dump(), R"({"a":1,"b":{"c":1,"c":2},"a":[3,{"d":null}]})");

  EXPECT_FALSE(parse_json_keeping_duplicates("{\"a\":"));
  EXPECT_FALSE(parse_json("not json"));
}

TEST(JsonRead, NestingDepthIsBounded) {
  const auto nested = [](int depth, std::string_view open, std::string_view close) {
    std::string text = R"({"a":)";
    for (int i = 0; i < depth; ++i) text += open;
    for (int i = 0; i < depth; ++i) text += close;
    return text + R"(,"b":1})";
  };
  const Result<Json> too_deep = fail("JSON nested deeper than 256 levels");
  // The outer object counts as a level; brackets inside strings do not.
  for (const auto& read : {parse_json, parse_json_keeping_duplicates}) {
    EXPECT_TRUE(read(nested(kMaxJsonDepth - 1, "[", "]")));
    EXPECT_EQ(read(nested(kMaxJsonDepth, "[", "]")), too_deep);
    EXPECT_EQ(read(nested(100'000, "[", "]")), too_deep);
    EXPECT_EQ(read(nested(100'000, R"({"k":)", "}")), too_deep);
    EXPECT_TRUE(read(R"({"a":")" + std::string(100'000, '[') + R"(\"[[", "b":1})"));
  }
}

}  // namespace
}  // namespace vaz
