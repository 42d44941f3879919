/*
 * Tests the command dispatcher: how Args decodes each argument type from a JSON payload, with its
 * exact error texts; that command names match only exactly; and that open_url launches only https
 * links that hold no NUL. decode makes one Args call per type and renders a success as JSON text,
 * so every case compares a Result<std::string>.
 */
#include "app/dispatch/dispatcher.hpp"

#include <gtest/gtest.h>

#include "app/platform/launcher.hpp"

namespace vaz {
namespace {

// Decodes one argument of each type through Args, the way bodies do.
Result<std::string> decode(std::string_view type, std::string_view payload_text,
                           bool bytes = false) {
  const Json payload = *parse_json(payload_text);
  // With bytes set, the Payload carries no JSON; this is the case the bytes-payload error at the
  // end checks.
  Args args("probe", bytes ? Payload{} : Payload{&payload});
  // A generic lambda: it passes the decoder's error on unchanged and otherwise renders the value
  // with to_json.
  auto to_text = [](auto r) -> Result<std::string> {
    if (!r) return fail(r.error());
    return to_json(*r);
  };
  if (type == "text") return to_text(args.text("k"));
  if (type == "integer") return to_text(args.integer("k"));
  if (type == "u32") return to_text(args.u32("k"));
  if (type == "u64") return to_text(args.u64("k"));
  // optional_count treats a missing key and a null value alike, both giving "null".
  if (type == "count") return to_text(args.optional_count("k"));
  if (type == "flag") return to_text(args.flag("k"));
  if (type == "list") return to_text(args.integers("k"));
  return fail("unknown type");
}

TEST(Dispatcher, ArgumentDecoding) {
  // A payload that is not an object, such as [1], gives the same missing-key error as {}.
  const std::string missing =
      "invalid args `k` for command `probe`: command probe missing required key k";
  struct Case {
    std::string_view type, payload;
    Result<std::string> want;
  };
  // Worked rows: 7.0 and "7" are both refused as integers, so no conversion happens; 1e2 is
  // reported as 100.0; -1 for u32 is an invalid value rather than an invalid type; a list fails at
  // its first element of the wrong type.
  const Case cases[] = {
      {"text", R"({"k":" a "})", "\" a \""},
      {"text", R"({"k":1})",
       fail("invalid args `k` for command `probe`: invalid type: integer `1`, expected a string")},
      {"text", R"({})", fail(missing)},
      {"text", R"([1])", fail(missing)},
      {"integer", R"({"k":7})", "7"},
      {"integer", R"({"k":7.0})",
       fail("invalid args `k` for command `probe`: invalid type: floating point `7.0`, expected "
            "i64")},
      {"integer", R"({"k":"7"})",
       fail("invalid args `k` for command `probe`: invalid type: string \"7\", expected i64")},
      {"integer", R"({"k":null})",
       fail("invalid args `k` for command `probe`: invalid type: null, expected i64")},
      {"u32", R"({"k":4294967295})", "4294967295"},
      {"u32", R"({"k":-1})",
       fail("invalid args `k` for command `probe`: invalid value: integer `-1`, expected u32")},
      {"u64", R"({"k":18446744073709551615})", "18446744073709551615"},
      {"u64", R"({"k":1e2})",
       fail("invalid args `k` for command `probe`: invalid type: floating point `100.0`, expected "
            "u64")},
      {"count", R"({})", "null"},
      {"count", R"({"k":null})", "null"},
      {"count", R"({"k":0})", "0"},
      {"count", R"({"k":-2})",
       fail("invalid args `k` for command `probe`: invalid value: integer `-2`, expected u64")},
      {"flag", R"({"k":true})", "true"},
      {"flag", R"({"k":1})",
       fail("invalid args `k` for command `probe`: invalid type: integer `1`, expected a boolean")},
      {"list", R"({"k":[]})", "[]"},
      {"list", R"({"k":[1,"2"]})",
       fail("invalid args `k` for command `probe`: invalid type: string \"2\", expected i64")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(decode(c.type, c.payload), c.want) << c.type << " " << c.payload;
  // A call made with a bytes payload cannot supply a keyed value, and the error says so.
  EXPECT_EQ(decode("text", "{}", true),
            Result<std::string>(fail(
                "invalid args `k` for command `probe`: command probe expected a value for key k "
                "but the IPC call used a bytes payload")));
}

TEST(Dispatcher, NamesAreExact) {
  const Json empty = Json::object();
  for (std::string_view name : {"App_info", "app_info ", "app", ""}) {
    // A differently cased name, a trailing space, a prefix and the empty name are all unknown
    // commands.
    EXPECT_FALSE(dispatch(name, Payload{&empty})) << name;
  }
  EXPECT_EQ(command_not_found("App_info"), "Command App_info not found");
  const Json extra = *parse_json(R"({"anything":[1,2]})");
  // app_info ignores keys it does not read; info && *info checks both the dispatch and its reply.
  const auto info = dispatch("app_info", Payload{&extra});
  ASSERT_TRUE(info && *info);
  // The reply opens with the name and version taken from the build's macros.
  EXPECT_TRUE(info->value().starts_with(R"({"name":")" VAZ_PRODUCT_TITLE
                                        R"(","version":")" VAZ_VERSION R"(",)"));
}

TEST(Dispatcher, OpenUrlAcceptsOnlyHttpsLinksWithoutANul) {
  using namespace std::string_view_literals;
  // Launches are recorded instead of opened, so the test starts no program.
  record_launches_instead();
  struct Case {
    std::string_view url;
    std::string_view refusal;  // empty: opened
  };
  const Case cases[] = {
      {"https://", ""},
      {"https://example.invalid/a b\"c", ""},
      {"http://example.invalid", "only https links"},
      {"HTTPS://example.invalid", "only https links"},
      {" https://example.invalid", "only https links"},
      {"file:///etc/passwd", "only https links"},
      // The opener would read the link only up to the NUL.
      {"https://example.invalid/\0.evil.example"sv, "the link contains a NUL character"},
      {"https:\0//example.invalid"sv, "the link contains a NUL character"},
  };
  for (const auto& c : cases) {
    // The sv literals keep the embedded NUL; a plain literal would end the view at the NUL.
    Json payload = {{"url", c.url}};
    const auto reply = dispatch("open_url", Payload{&payload});
    // A refused link still dispatches successfully; the refusal comes back as a failed Reply.
    ASSERT_TRUE(reply);
    if (c.refusal.empty()) {
      EXPECT_EQ(*reply, Reply("null")) << c.url;
    } else {
      EXPECT_EQ(*reply, Reply(fail(std::string(c.refusal)))) << c.url;
    }
  }
  // Only the two accepted links reach the launcher, in the order they were given.
  EXPECT_EQ(recorded_launches(),
            (std::vector<std::string>{"https://", "https://example.invalid/a b\"c"}));
}

}  // namespace
}  // namespace vaz
