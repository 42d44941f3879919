#include "engine/support/json_writer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <vector>

#include "engine/support/format.hpp"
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

// format_double takes a quick way for short decimals; its text must be, byte for byte, the one laid
// out from the shortest round-trip digits, on awkward values and on many made ones of every kind.
TEST(JsonWriter, DoublesWrittenTheQuickWayMatchTheShortestDigits) {
  std::vector<double> values = {
      0.1,
      0.2,
      0.3,
      0.1 + 0.2,
      1.0 / 3,
      2.0 / 3,
      1.005,
      2.675,
      4.35,
      0.29,
      1e-5,
      1.5e-5,
      9.5e-6,
      1e7,
      9999999.5,
      1e7 + 1,
      1e15 + 0.3,
      0.000123,
      123456.789,
      1234567.8901234,
      0.5e-6,
      1e16,
      1e23,
      5e-324,
      2.2250738585072014e-308,
      std::numeric_limits<double>::max(),
      9007199254740993.0,
      4503599627370497.5,
      0.30000000000000004,
      999999.9999995,
      9999999.9999999,
      0.0000099999999999,
  };
  for (int exponent = -30; exponent <= 30; ++exponent) {
    double v = std::pow(10.0, exponent);
    for (int step = 0; step < 4; ++step) v = std::nextafter(v, 0.0);
    for (int step = 0; step < 8; ++step) values.push_back(v = std::nextafter(v, 1e300));
  }
  for (int i = 0; i < 40000; ++i) {
    values.push_back(i);
    values.push_back(i + 0.5);
    values.push_back(i / 10.0);
    values.push_back(i * 0.1);
    values.push_back(i / 100.0);
    values.push_back(i * 0.01);
    values.push_back(i / 1000.0 + 9000);
    values.push_back(i * 1e-6);
  }
  std::mt19937_64 random(20261216);
  std::uniform_real_distribution<double> below_limit(0, 1e7);
  std::uniform_int_distribution<int> places(0, 8);
  for (int i = 0; i < 60000; ++i) {
    const uint64_t bits = random();
    double any;
    std::memcpy(&any, &bits, sizeof any);
    values.push_back(any);
    values.push_back(below_limit(random));
    const double scale = std::pow(10.0, places(random));
    values.push_back(std::round(below_limit(random) / 100 * scale) / scale);
    values.push_back(std::ldexp(static_cast<double>(bits >> 12), -1074));  // denormals and near
  }
  for (const double v : values) {
    for (const double signed_v : {v, -v}) {
      const std::string quick = format_double(signed_v);
      ASSERT_EQ(quick, format_double_from_digits(signed_v)) << std::hexfloat << signed_v;
      if (std::isfinite(signed_v)) {
        ASSERT_EQ(std::strtod(quick.c_str(), nullptr), signed_v) << quick;
      }
    }
  }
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
    EXPECT_EQ(w.str(), format("{{{}:{}}}", want, want)) << text;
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
          format("\"{}{}{}\"", std::string(pos, 'a'), written, std::string(19 - pos, 'z'));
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
