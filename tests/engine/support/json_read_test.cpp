#include "engine/support/json_read.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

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

// The readers visit members in text order: a repeated key stays where it first appeared and takes
// its last value, at every depth.
TEST(JsonRead, RepeatedKeyKeepsItsFirstPlaceAndItsLastValue) {
  struct Case {
    std::string_view text, want;
  };
  const Case cases[] = {
      {R"({"b":1,"a":2,"b":3})", R"({"b":3,"a":2})"},
      {R"({"k":[1],"k":null,"j":0,"k":"s"})", R"({"k":"s","j":0})"},
      {R"({"a":{"x":1,"x":2},"a":{"y":[1,{"z":1,"z":2}]}})", R"({"a":{"y":[1,{"z":2}]}})"},
      {R"([{"a":1,"a":2},{"a":3}])", R"([{"a":2},{"a":3}])"},
      {R"({"":1,"":2})", R"({"":2})"},
      {R"({"abcdefgh1":1,"abcdefgh2":2,"abcdefgh1":3})", R"({"abcdefgh1":3,"abcdefgh2":2})"},
      {R"({"a\u0000b":1,"a":2,"a\u0000b":3,"a\u0000":4})", R"({"a\u0000b":3,"a":2,"a\u0000":4})"},
      {R"({"z":1,"y":2,"x":3,"w":4,"v":5,"u":6,"t":7,"s":8,"r":9,"q":10,"p":11,"y":12})",
       R"({"z":1,"y":12,"x":3,"w":4,"v":5,"u":6,"t":7,"s":8,"r":9,"q":10,"p":11})"},
  };
  for (const auto& c : cases) {
    const auto json = parse_json(c.text);
    ASSERT_TRUE(json) << c.text;
    EXPECT_EQ(json->dump(), c.want) << c.text;
  }
}

// An object of `members` members "<i>":<i>, or fewer where the text would pass `max_bytes`; every
// 64th member repeats the key of the member 10 before it.
struct Members {
  std::string text;
  std::size_t count = 0;
};
Members object_of(std::size_t members, std::size_t max_bytes = SIZE_MAX) {
  Members out{"{"};
  out.text.reserve(members <= max_bytes / 16 ? members * 16 : max_bytes);
  for (; out.count < members; ++out.count) {
    const std::size_t i = out.count;
    const std::string key = std::to_string(i % 64 == 63 ? i - 10 : i);
    const std::string value = std::to_string(i);
    if (out.text.size() + key.size() + value.size() + 5 > max_bytes) break;
    if (i > 0) out.text += ',';
    out.text.append("\"").append(key).append("\":").append(value);
  }
  out.text += "}";
  return out;
}

std::size_t key_comparisons(const std::string& text) {
  JsonDecodeWork work;
  EXPECT_TRUE(parse_json_measured(text, work));
  return work.key_comparisons;
}

// Every command argument goes through this reader, up to the host's 16 MiB: keeping the last of
// repeated keys must cost n log n key comparisons at most, never one look-up through the object
// per member.
TEST(JsonRead, ObjectsAreDecodedInNLogNKeyComparisons) {
  const std::size_t n = 4096;
  const std::size_t at_n = key_comparisons(object_of(n).text);
  const std::size_t at_4n = key_comparisons(object_of(4 * n).text);
  // From n to 4n members, n log n grows about 4.7 times and n² 16 times.
  ASSERT_LE(at_4n, 6 * at_n) << "four times the members cost " << at_4n << " against " << at_n;

  const auto [text, members] = object_of(SIZE_MAX, std::size_t{16} << 20);
  JsonDecodeWork work;
  const auto json = parse_json_measured(text, work);
  ASSERT_TRUE(json);
  const std::size_t repeats = members / 64;
  EXPECT_EQ(json->size(), members - repeats);
  const std::size_t last_repeat = repeats * 64 - 1;
  EXPECT_EQ(json->at(std::to_string(last_repeat - 10)), last_repeat);
  EXPECT_LE(work.key_comparisons, members * std::bit_width(members))
      << members << " members in " << text.size() << " bytes";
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

// The whole text is read: a value with a NUL and more after it is not that value. A NUL outside a
// string is refused where it stands; one inside a string, or an error before it, reads as before.
TEST(JsonRead, ANulCharacterIsRefusedWhereItStands) {
  using namespace std::string_literals;
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"{\"a\":1}\0{\"a\":2}"s, "parse error at line 1, column 8: a NUL character is not JSON"},
      {"[1,\n 22\0garbage]"s, "parse error at line 2, column 4: a NUL character is not JSON"},
      {"[1,\0 2]"s, "parse error at line 1, column 4: a NUL character is not JSON"},
      {"tru\0e"s, "parse error at line 1, column 4: a NUL character is not JSON"},
      {"\"a\\\\\"\0"s, "parse error at line 1, column 6: a NUL character is not JSON"},
      {"\"a\\\"\0\""s,
       "parse error at line 1, column 5: syntax error while parsing value - invalid string: "
       "control character U+0000 (NUL) must be escaped to \\u0000; last read: '\"a\\\"<U+0000>'"},
      {"[1 x\0"s,
       "parse error at line 1, column 4: syntax error while parsing array - invalid literal; last "
       "read: '1 x'; expected ']'"},
  };
  for (const auto& read : {parse_json, parse_json_keeping_duplicates}) {
    for (const auto& c : cases) EXPECT_EQ(read(c.text), fail(c.error)) << c.text;
  }
}

}  // namespace
}  // namespace vaz
