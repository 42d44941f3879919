// Planners run side by side on one builds.db, as a user runs the command line beside the window:
// the program itself, several copies started at once, round after round. Each answer must be what
// the store holds once they have ended, and no copy may die: a copy that loses the locks SQLite
// holds on the store's log index lets another rebuild the index under it, which ends it by a bus
// error or answers "locking protocol".
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/db/sqlite.hpp"
#include "engine/support/format.hpp"
#include "engine/support/json_read.hpp"
#include "testing/child_process.hpp"
#include "testing/http_client.hpp"
#include "testing/settled_store.hpp"
#include "tests/app/db/db_fixture.hpp"

namespace vaz {
namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 24;
constexpr auto kAnswerWait = std::chrono::seconds(120);

enum class Kind { Save, List, Load, WriteFilter };

// One planner's call, and what the test needs to check its answer.
struct Call {
  Kind kind;
  std::string name;  // the build saved or loaded, the character of the loot filter
  int64_t id = 0;    // the build loaded
};

struct Answer {
  std::optional<int> exit;  // -1: ended by a signal
  std::string line;
};

std::string filter_args(const std::string& character) {
  return vaz::format(
      R"({{"duvazezoz":"{}","city":"Town","entries":[{{"item_id":7,"filter_id":3,"icon_id":0,"name":"Cap"}}]}})",
      character);
}

std::vector<std::string> command_line(const Call& call) {
  std::vector<std::string> argv{VAZ_BINARY_DIR "/vaz-planner", "invoke"};
  switch (call.kind) {
    case Kind::Save:
      argv.insert(argv.end(),
                  {"save_build", vaz::format(R"({{"build":{{"name":"{}","level":5,)"
                                             R"("classes":["WAR"],"equipment":{{}}}}}})",
                                             call.name)});
      break;
    case Kind::List:
      argv.insert(argv.end(), {"list_builds", "{}"});
      break;
    case Kind::Load:
      argv.insert(argv.end(), {"load_build", vaz::format(R"({{"id":{}}})", call.id)});
      break;
    case Kind::WriteFilter:
      argv.insert(argv.end(), {"lf_write", filter_args(call.name)});
      break;
  }
  return argv;
}

// Starts every call at once, then collects each answer line and how its planner ended.
std::vector<Answer> run_at_once(const std::vector<Call>& calls,
                                const std::vector<std::string>& env) {
  std::vector<std::unique_ptr<test::ChildProcess>> planners;
  for (const auto& call : calls) {
    planners.push_back(std::make_unique<test::ChildProcess>(command_line(call), env));
  }
  std::vector<Answer> answers;
  for (auto& planner : planners) {
    Answer answer;
    answer.line = planner->read_line(kAnswerWait).value_or("(no answer)");
    answer.exit = planner->wait_exit(kAnswerWait);
    answers.push_back(std::move(answer));
  }
  return answers;
}

// The builds the store holds, by id.
std::map<int64_t, std::string> stored_builds(const fs::path& store) {
  std::map<int64_t, std::string> builds;
  auto db = Connection::open(store.string(), SQLITE_OPEN_READONLY);
  if (!db) return builds;
  auto rows = db->prepare("SELECT id, name FROM build");
  if (!rows) return builds;
  while (rows->step().value_or(false)) {
    builds[sqlite::read_integer(*rows, 0).value_or(-1)] = sqlite::read_text(*rows, 1).value_or("?");
  }
  return builds;
}

std::string read_whole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// What is wrong with one answer, given what the store and the game folder hold after the round
// and the builds stored before it; empty when nothing is.
std::string fault_of(const Call& call, const Answer& answer,
                     const std::map<int64_t, std::string>& after,
                     const std::map<int64_t, std::string>& before, const fs::path& userdata) {
  if (answer.exit != 0) {
    return vaz::format("ended {} with {}",
                       answer.exit == -1 ? std::string("by a signal")
                                         : vaz::format("{}", answer.exit.value_or(-2)),
                       answer.line);
  }
  auto json = parse_json(answer.line);
  if (!json) return "answered no JSON: " + answer.line;
  switch (call.kind) {
    case Kind::Save: {
      if (!json->is_number_integer()) return "save answered " + answer.line;
      const auto held = after.find(json->get<int64_t>());
      if (held == after.end() || held->second != call.name) {
        return vaz::format("saved {} as {}, which the store does not hold so", call.name,
                           answer.line);
      }
      return "";
    }
    case Kind::List: {
      if (!json->is_array()) return "list answered " + answer.line;
      std::map<int64_t, std::string> listed;
      for (const auto& row : *json) listed[row["id"].get<int64_t>()] = row["name"];
      for (const auto& [id, name] : listed) {
        if (after.find(id) == after.end() || after.at(id) != name) return "listed " + answer.line;
      }
      for (const auto& [id, name] : before) {
        if (listed.find(id) == listed.end()) return "left out " + name + ": " + answer.line;
      }
      return "";
    }
    case Kind::Load:
      if (!json->is_object() || (*json)["name"] != call.name) return "loaded " + answer.line;
      return "";
    case Kind::WriteFilter: {
      const fs::path file = userdata / ("LF_" + call.name + "_Town.ini");
      if (!json->is_object() || (*json)["path"] != file.string()) return "wrote " + answer.line;
      if (read_whole(file) != "#ITEM_ID^FILTER_ID^ICON_ID^ITEM_NAME\n7^3^0^Cap\n") {
        return "the filter holds " + read_whole(file);
      }
      return "";
    }
  }
  return "";
}

// Rounds of four planners: a first save by three of them on a new store while the fourth writes
// a loot filter (which opens the store for the game folder), and on a store in use a save, a
// listing, a load and a loot filter at once. Each save also opens the store a second time for the
// rules, as a first command does.
TEST(PlannersAtOnce, ShareOneStoreAndEveryAnswerIsWhatItHolds) {
  testing::TempDir dir;
  const fs::path game = dir / "game";
  const fs::path userdata = game / "userdata";
  fs::create_directories(userdata);
  const fs::path wiki = fs::path(VAZ_BINARY_DIR) / "resources" / "wiki.db";
  ASSERT_TRUE(fs::exists(wiki));
  const fs::path in_use = dir / "in_use" / "builds.db";
  fs::create_directories(in_use.parent_path());

  std::vector<std::string> faults;
  int failed_rounds = 0;
  for (int round = 0; round < kRounds; ++round) {
    const bool fresh = round % 2 == 0;
    const fs::path store = fresh ? dir / vaz::format("new_{}", round) / "builds.db" : in_use;
    fs::create_directories(store.parent_path());
    const std::vector<std::string> env{
        "VAZ_BUILDS_DB=" + store.string(), "VAZ_WIKI_DB=" + wiki.string(),
        "VAZ_GAME_DIR=" + game.string(), "VAZ_DESKTOP_DIR=" + (dir / "Desk").string()};
    const auto before = stored_builds(store);
    const std::string tag = vaz::format("R{}", round);
    std::vector<Call> calls;
    if (fresh || before.empty()) {
      calls = {{Kind::Save, tag + "a"},
               {Kind::Save, tag + "b"},
               {Kind::Save, tag + "c"},
               {Kind::WriteFilter, tag}};
    } else {
      const auto& [id, name] = *before.begin();
      calls = {{Kind::Save, tag + "a"},
               {Kind::List, ""},
               {Kind::Load, name, id},
               {Kind::WriteFilter, tag}};
    }
    const auto answers = run_at_once(calls, env);
    const auto after = stored_builds(store);
    bool failed = false;
    for (size_t i = 0; i < calls.size(); ++i) {
      if (auto fault = fault_of(calls[i], answers[i], after, before, userdata); !fault.empty()) {
        faults.push_back(vaz::format("round {}, planner {}: {}", round, i, fault));
        failed = true;
      }
    }
    failed_rounds += failed ? 1 : 0;
  }
  std::string shown;
  for (size_t i = 0; i < faults.size() && i < 10; ++i) shown += faults[i] + "\n";
  EXPECT_EQ(failed_rounds, 0) << failed_rounds << " of " << kRounds << " rounds failed:\n" << shown;
}

// The window (here the browser host) runs on while the command line stores a rule: the window's
// next answers compute with it and show it, the Settings dialog's list and get_static alike.
TEST(PlannersAtOnce, ARuleOneStoresIsWhatTheOtherRunningComputesWithNext) {
  testing::TempDir dir;
  const fs::path wiki = fs::path(VAZ_BINARY_DIR) / "resources" / "wiki.db";
  const std::vector<std::string> env{"VAZ_BUILDS_DB=" + (dir / "builds.db").string(),
                                     "VAZ_WIKI_DB=" + wiki.string()};
  test::BrowserHost window(VAZ_BINARY_DIR "/vaz-planner", "rules_elsewhere", {}, env);
  ASSERT_TRUE(window.started());
  // What the window answers of the attribute cap: get_static's, the capped strength of a build
  // whose own is 108, and the Settings dialog's stored value.
  const auto window_cap = [&] {
    const auto call = [&](std::string_view command, std::string_view args) {
      test::Connection c(window.port());
      const auto reply = test::keyed_call(c, window.authority(), window.key(), command, args);
      return parse_json(reply.body).value_or(Json());
    };
    const Json resolved =
        call("resolve_build", R"({"build":{"name":"t","level":50,)"
                              R"("race":"Barbarian","classes":["WAR"],"equipment":{}}})");
    std::string stored = "none";
    for (const auto& rule : call("list_formulas", "{}")) {
      if (rule.value("formula_key", "") == "stat_cap") stored = rule.value("value", "?");
    }
    return vaz::format("get_static {}, resolved STR {}, listed {}",
                       call("get_static", "{}").value("stat_cap", Json()).dump(),
                       resolved.value("/stats/STR/capped_total"_json_pointer, Json()).dump(),
                       stored);
  };
  std::string was = "get_static 510, resolved STR 108.0, listed 510";
  EXPECT_EQ(window_cap(), was);
  for (std::string_view cap : {"100", "321"}) {
    // Between two edits the window's look at the store only finds it as it was.
    test::settle_store(dir / "builds.db");
    EXPECT_EQ(window_cap(), was);
    test::ChildProcess command_line(
        {VAZ_BINARY_DIR "/vaz-planner", "invoke", "set_formula",
         vaz::format(R"({{"key":"stat_cap","value":"{}","verifiedIngame":false}})", cap)},
        env);
    EXPECT_EQ(command_line.read_line(kAnswerWait), "null");
    EXPECT_EQ(command_line.wait_exit(kAnswerWait), 0);
    const std::string capped = cap == "100" ? "100.0" : "108.0";
    was = vaz::format("get_static {}, resolved STR {}, listed {}", cap, capped, cap);
    EXPECT_EQ(window_cap(), was);
  }
}

}  // namespace
}  // namespace vaz
