// A rule edit through set_formula against what the store then holds and what the next resolve
// computes with: every edit of the shared table is either refused with the rule's sentence and
// nothing stored, or stored as typed; the caps' edits are then in effect.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/app/commands/command_fixture.hpp"

namespace vaz {
namespace {

using testing::invoke;

// One item far above every cap the table sets, so the capped totals show the cap in force.
constexpr std::string_view kWiki = R"sql(
INSERT INTO items (pageid, name) VALUES (7, 'Giant Belt');
INSERT INTO item_classes VALUES (7, 'ALL');
INSERT INTO item_slots VALUES (7, 'WAIST');
INSERT INTO item_stats VALUES (7, 'STR', 1000000), (7, 'SV FIRE', 1000000);
)sql";

constexpr std::string_view kBuild =
    R"({"build":{"name":"t","level":50,"classes":["WAR"],"equipment":{"WAIST":7}}})";

class RuleEdits : public testing::CommandHome {
 protected:
  RuleEdits() : CommandHome(kWiki) {}

  nlohmann::json answer_of(std::string_view command, std::string_view args = "{}") {
    const auto reply = invoke(command, args);
    EXPECT_TRUE(reply) << command << ": " << reply.error();
    return reply ? nlohmann::json::parse(*reply) : nlohmann::json();
  }

  // The stored text of every rule and the number of edits logged.
  std::string stored_rules() {
    std::string all;
    for (const auto& row : answer_of("list_formulas")) {
      all += row.at("formula_key").get<std::string>() + "=" + row.at("value").get<std::string>() +
             (row.at("is_user_edited").get<bool>() ? " (edited)\n" : "\n");
    }
    auto db = Connection::open((dir_ / "builds.db").string(), SQLITE_OPEN_READONLY);
    auto logged = db->prepare("SELECT count(*) FROM formula_version WHERE notes='user edit'");
    EXPECT_TRUE(logged && logged->step().value_or(false));
    return all + "logged " + std::to_string(read_integer(*logged, 0).value_or(-1));
  }

  std::string stored_value(const std::string& key) {
    for (const auto& row : answer_of("list_formulas")) {
      if (row.at("formula_key") == key) return row.at("value").get<std::string>();
    }
    return "<no row>";
  }

  // The cap the resolve and get_static compute with after the edit.
  double cap_in_effect(const std::string& key) {
    const auto resolved = answer_of("resolve_build", kBuild);
    if (key == "buff_slot_cap") return resolved.at("buff_plan").at("buff_slot_cap").get<double>();
    const auto& stat = resolved.at("stats").at(key == "stat_cap" ? "STR" : "SV FIRE");
    const auto shown = answer_of("get_static").at(key).get<double>();
    EXPECT_EQ(stat.at("capped_total").get<double>(),
              std::min(stat.at("raw_total").get<double>(), shown));
    return shown;
  }
};

TEST_F(RuleEdits, WhatSetFormulaStoresIsWhatTheNextResolveComputesWith) {
  std::ifstream in(std::filesystem::path(VAZ_SOURCE_DIR) / "tests/data/formula_rules.json");
  const auto table = nlohmann::json::parse(in);
  for (const auto& edit : table.at("edits")) {
    const auto key = edit.at(0).get<std::string>();
    const auto value = edit.at(1).get<std::string>();
    SCOPED_TRACE(key + " '" + value + "'");
    const std::string before = stored_rules();
    const auto reply =
        invoke("set_formula",
               nlohmann::json{{"key", key}, {"value", value}, {"verifiedIngame", false}}.dump());
    if (!edit.at(2).is_null()) {
      EXPECT_EQ(reply ? "stored, answering " + *reply : reply.error(),
                edit.at(2).get<std::string>());
      EXPECT_EQ(stored_rules(), before);
      continue;
    }
    ASSERT_EQ(reply, "null") << reply.error();
    if (edit.size() < 4) continue;  // a key the table does not hold
    EXPECT_EQ(stored_value(key), value);
    if (key == "buff_slot_cap" || key == "stat_cap" || key == "resist_cap") {
      EXPECT_EQ(cap_in_effect(key), edit.at(3).get<double>());
    }
  }
}

}  // namespace
}  // namespace vaz
