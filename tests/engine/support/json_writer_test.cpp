#include "engine/support/json_writer.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "engine/support/json_read.hpp"

namespace vaz {
namespace {

TEST(JsonWriter, DoubleLayout) {
  const std::pair<double, std::string_view> cases[] = {
      {10.0, "10.0"},
      {0.1, "0.1"},
      {1e16, "1e16"},
      {1.5e-7, "1.5e-7"},
      {123456.789, "123456.789"},
      {-0.0, "-0.0"},
      {0.0, "0.0"},
      {-2.5, "-2.5"},
      {1e-5, "0.00001"},
      {9.999e-6, "9.999e-6"},
      {9999999999999998.0, "9999999999999998.0"},
      {1.2345e20, "1.2345e20"},
      {1e-300, "1e-300"},
      {3.0e300, "3e300"},
      {100.0, "100.0"},
      {0.000123, "0.000123"},
      {std::numeric_limits<double>::infinity(), "null"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
  };
  for (const auto& [v, want] : cases) EXPECT_EQ(format_double(v), want) << v;
}

TEST(JsonWriter, TextEscapesAndRawUnicode) {
  JsonWriter w;
  w.text("a\"b\\c\nd\te\x01 Ærø 日本");
  EXPECT_EQ(w.str(), "\"a\\\"b\\\\c\\nd\\te\\u0001 Ærø 日本\"");
}

// Texts from outside (a command name, a stored column) may hold any bytes; what is written must
// still be valid JSON, and a U+FFFD that is really in the text stays one.
TEST(JsonWriter, IllFormedUtf8BecomesReplacementCharacters) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"a\xff"
       "b",
       "\"a\uFFFDb\""},
      {"\xc3", "\"\uFFFD\""},                      // truncated at the end
      {"\xe6\x97x", "\"\uFFFDx\""},                // truncated, then ASCII
      {"\xc0\xaf", "\"\uFFFD\uFFFD\""},            // overlong
      {"\xed\xa0\x80", "\"\uFFFD\uFFFD\uFFFD\""},  // surrogate
      {"\xef\xbf\xbd\x80\"", "\"\uFFFD\uFFFD\\\"\""},
      {"日\xff本", "\"日\uFFFD本\""},
  };
  for (const auto& [text, want] : cases) {
    JsonWriter w;
    w.begin_object().key(text).text(text).end_object();
    EXPECT_EQ(w.str(), "{" + std::string(want) + ":" + std::string(want) + "}") << text;
    EXPECT_TRUE(Json::accept(w.str())) << text;
  }
}

// Plain ASCII is skipped eight bytes at a time: a byte that needs a look is found wherever it
// sits in a longer text, next to the stretches copied whole.
TEST(JsonWriter, EveryByteThatNeedsALookIsFoundAtEveryPosition) {
  const std::pair<std::string_view, std::string_view> specials[] = {
      {"\"", "\\\""},
      {"\\", "\\\\"},
      {"\n", "\\n"},
      {"\x1f", "\\u001f"},
      {std::string_view("\0", 1), "\\u0000"},
      {"\x7f", "\x7f"},
      {"\xc3\xa9", "\xc3\xa9"},
      {"\xff", "\uFFFD"},
      {" ", " "},
      {"~", "~"},
  };
  for (const auto& [special, written] : specials) {
    for (size_t pos = 0; pos <= 19; ++pos) {
      const std::string text =
          std::string(pos, 'a') + std::string(special) + std::string(19 - pos, 'z');
      const std::string want =
          "\"" + std::string(pos, 'a') + std::string(written) + std::string(19 - pos, 'z') + "\"";
      JsonWriter w;
      w.text(text);
      EXPECT_EQ(w.str(), want) << pos << " " << written;
    }
  }
}

TEST(JsonWriter, CompactNestingAndKeyOrders) {
  JsonWriter w;
  w.begin_object();
  field(w, "z", std::map<int64_t, int64_t>{{1200, 1}, {900, 2}, {-3, 3}});
  field(w, "a", std::map<std::string, bool>{{"b", true}, {"B", false}});
  field(w, "n", std::optional<int64_t>{});
  field(w, "l", std::vector<std::vector<int64_t>>{{}, {1, 2}});
  w.key("o").begin_object().end_object();
  w.end_object();
  EXPECT_EQ(
      w.str(),
      R"({"z":{"-3":3,"900":2,"1200":1},"a":{"B":false,"b":true},"n":null,"l":[[],[1,2]],"o":{}})");
}

}  // namespace
}  // namespace vaz
