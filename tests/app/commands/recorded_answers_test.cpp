// The answers of the commands that read game data, on the sample world and on the large one, for a
// fixed list of calls and a set of builds made from the data, must stay byte for byte what was
// recorded. Short answers of the sample world are kept whole, the rest as SHA-256 digests and
// sizes. To record them anew (only when a change of answers is intended):
//   VAZ_RECORD_ANSWERS=1 build/tests/vaz_tests --gtest_filter='RecordedAnswers.*'
#include <glib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/db/snapshot.hpp"
#include "app/dispatch/dispatcher.hpp"
#include "testing/builds.hpp"
#include "tests/app/db/db_fixture.hpp"
#include "tests/app/db/worlds.hpp"

namespace vaz {
namespace {

using testing::ScopedEnv;
using testing::TempDir;

const std::filesystem::path kAnswers = std::filesystem::path(VAZ_SOURCE_DIR) / "tests/data/answers";
constexpr std::string_view kWikiPathMark = "<wiki.db>";

struct Call {
  std::string name;
  std::string args;
};

std::string build_args(const BuildInput& build) {
  return "{\"build\":" + to_json(build) + "}";
}

// Calls that only read the game data or the fresh store, and one build per shape and kind.
std::vector<Call> reading_calls(const GameData& data) {
  std::vector<Call> calls{
      {"list_formulas", "{}"},
      {"get_static", "{}"},
      {"list_modes", "{}"},
      {"list_aas", "{}"},
      {"list_augments", "{}"},
      {"external_receivable", "{}"},
      {"list_other_buffs", "{}"},
      {"query_items", R"({"classes":[]})"},
      {"query_items", R"({"classes":["WAR"]})"},
      {"query_items", R"({"classes":["CLR","MAG","ENC"]})"},
      {"query_items", R"({"classes":["brd"]})"},
      {"query_items", R"({"classes":["NOPE"]})"},
  };
  std::string ids = "{\"ids\":[-1,0";
  std::size_t n = 0;
  for (const auto& [spell, name] : data.spell_names) {
    if (n++ % 997 == 0) ids += "," + std::to_string(spell);
  }
  calls.push_back({"spell_details", ids + "]}"});
  const std::vector<bench::BuildShape> shapes{
      {{"CLR", "MAG", "ENC"}, 60}, {{"WAR"}, 1},         {{"BRD", "NEC"}, 35},
      {{"SHM", "BST", "DRU"}, 60}, {{"PAL", "SHD"}, 50}, {{"mag"}, 20},
  };
  for (const auto& shape : shapes) {
    calls.push_back({"resolve_build", build_args(bench::typical_build(data, shape))});
    calls.push_back({"resolve_build", build_args(bench::heavy_build(data, shape))});
    calls.push_back({"resolve_build", build_args(bench::dense_build(data, shape))});
    BuildInput over = bench::dense_build(data, shape);
    over.allow_over_cap = true;
    over.strict_buffs = false;
    calls.push_back({"resolve_build", build_args(over)});
  }
  return calls;
}

std::string answer_of(const Call& call, const std::string& wiki_path) {
  const auto payload = parse_json(call.args);
  if (!payload) return "bad arguments";
  const auto reply = dispatch(call.name, Payload{&*payload});
  if (!reply) return "no such command";
  if (!*reply) return "error " + reply->error();
  std::string text = "ok " + **reply;
  // get_static names the file it read, which differs from machine to machine.
  for (auto at = text.find(wiki_path); at != std::string::npos; at = text.find(wiki_path, at)) {
    text.replace(at, wiki_path.size(), kWikiPathMark);
  }
  return text;
}

// Every call against the world at `wiki`, then, with a slot cap of 5, the builds again.
std::vector<std::pair<Call, std::string>> answers_on(const std::filesystem::path& wiki) {
  TempDir dir;
  ScopedEnv wiki_env("VAZ_WIKI_DB", wiki.string());
  ScopedEnv store_env("VAZ_BUILDS_DB", (dir / "builds.db").string());
  std::vector<std::pair<Call, std::string>> out;
  EXPECT_TRUE(reload_snapshot());
  const auto data = snapshot();
  EXPECT_TRUE(data);
  if (!data) return out;
  const auto calls = reading_calls(**data);
  for (const auto& call : calls) out.emplace_back(call, answer_of(call, wiki.string()));
  const Call cap{"set_formula", R"({"key":"buff_slot_cap","value":"5","verifiedIngame":false})"};
  out.emplace_back(cap, answer_of(cap, wiki.string()));
  for (const auto& call : calls) {
    if (call.name == "resolve_build") out.emplace_back(call, answer_of(call, wiki.string()));
  }
  return out;
}

std::string sha256(std::string_view text) {
  gchar* digest = g_compute_checksum_for_data(
      G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(text.data()), text.size());
  std::string out(digest);
  g_free(digest);
  return out;
}

// One record per call: the call's line, then the answer; either is kept whole when no longer than
// `whole_up_to` bytes, else as its digest and size.
std::string record_of(const std::vector<std::pair<Call, std::string>>& answers,
                      std::size_t whole_up_to) {
  const auto kept = [&](const std::string& text) {
    return text.size() <= whole_up_to ? text : sha256(text) + " " + std::to_string(text.size());
  };
  std::string out;
  for (const auto& [call, answer] : answers) {
    out += "> " + call.name + " " + kept(call.args) + "\n" + kept(answer) + "\n";
  }
  return out;
}

std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void compare_or_record(const std::string& got, const std::filesystem::path& recorded) {
  if (std::getenv("VAZ_RECORD_ANSWERS")) {
    std::ofstream(recorded, std::ios::binary) << got;
    return;
  }
  const std::string want = read_text(recorded);
  ASSERT_FALSE(want.empty()) << "nothing recorded at " << recorded;
  std::istringstream got_lines(got), want_lines(want);
  std::string g, w, call;
  while (std::getline(want_lines, w)) {
    if (!std::getline(got_lines, g)) g = "<no more answers>";
    if (w.starts_with("> ")) call = w;
    ASSERT_EQ(g, w) << "after " << call.substr(0, 200);
  }
  EXPECT_FALSE(std::getline(got_lines, g)) << "more answers than recorded";
}

TEST(RecordedAnswers, SampleWorld) {
  compare_or_record(record_of(answers_on(testing::sample_world()), 8192), kAnswers / "sample.txt");
}

TEST(RecordedAnswers, LargeWorld) {
  compare_or_record(record_of(answers_on(testing::large_world()), 0), kAnswers / "large.txt");
}

}  // namespace
}  // namespace vaz
