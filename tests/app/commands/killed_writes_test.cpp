// A process that saves builds, saves them under new names, deletes them, edits a game rule and
// exports a build file is killed at random moments. After every kill builds.db must pass its
// integrity and foreign-key checks, every stored build must load, and the store, the rule and the
// exported file must each be as they were before the interrupted command or as that command left
// them, whole: never a build of one save's classes and another's gear, never a part of a file.
//
// The test knows the commands it gave the writer and the writer reports each one it finished, so
// after a kill exactly two outcomes are allowed: all finished commands, with or without the next
// one.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "app/commands/build_files.hpp"
#include "app/platform/desktop.hpp"
#include "app/platform/file_replace.hpp"
#include "app/platform/launcher.hpp"
#include "engine/model/build_input.hpp"
#include "engine/support/format.hpp"
#include "tests/app/commands/command_fixture.hpp"
#include "tests/app/commands/killed_writer.hpp"

namespace vaz {
namespace {

using testing::invoke;
using testing::ScopedEnv;

constexpr std::string_view kWorld = R"sql(
INSERT INTO items (pageid, name) VALUES (101, 'Rusty Sword'), (102, 'Iron Blade'), (103, 'Oak Staff'),
  (201, 'Leather Cap'), (202, 'Bronze Helm'), (203, 'Silk Hood');
CREATE TABLE spell(id, name, page_title, duration_raw);
INSERT INTO spell VALUES (5, 'courage', 'Courage', NULL), (6, 'Minor Healing', NULL, NULL),
  (7, 'Flame Bolt', NULL, NULL), (8, 'Shield', NULL, NULL);
)sql";

constexpr int kVersions = 12;  // versions of one build's content, used in turn
// Every writer is a new process, which costs far more under the address sanitizer.
#ifdef __SANITIZE_ADDRESS__
constexpr int kKills = 100;
#else
constexpr int kKills = 300;
#endif
constexpr size_t kCommandsPerWriter = 8;
constexpr std::string_view kExportName = "export";
constexpr std::string_view kSetsName = "sets";
constexpr std::array<std::string_view, 5> kBuildNames = {"alpha", "beta", "gamma", "delta", "eps"};
constexpr std::array<std::string_view, 3> kClassCodes = {"WAR", "CLR", "MAG"};

// Version `v` differs from every other in each table a build is stored in: its row (level), its
// classes, its gear and gear tiers, its spell tiers and its build_extra row.
BuildInput version_of(std::string_view name, int v) {
  BuildInput b;
  b.name = std::string(name);
  b.level = static_cast<uint32_t>(1 + v);
  for (int i = 0; i <= v % 3; ++i) b.classes.emplace_back(kClassCodes[(v + i) % 3]);
  b.equipment = {{"PRIMARY", 101 + v % 3}, {"HEAD", 201 + v / 4}};
  b.equipment_tiers = {{"PRIMARY", static_cast<uint32_t>(v % 10 + 1)}};
  b.spell_tiers = {{5 + v % 4, static_cast<uint32_t>(v / 4 + 1)}};
  b.aa_ranks = {{1000 + v, 1}};
  b.stance = vaz::format("stance {}", v);
  return b;
}

// The spell sets of version `v`, exported as the spell-set file of kSetsName.
std::string spell_sets_args(int v) {
  return vaz::format(
      R"({{"buildName":"{}","loadouts":[{{"name":"set {}","slots":[{},null,{}]}}]}})", kSetsName, v,
      5 + v % 4, 5 + v / 4 % 4);
}

// What the store, the rule and the export folder hold, as far as the test follows them.
struct State {
  std::map<std::string, int> builds;  // name to version
  std::string stat_cap = "510";
  std::optional<int> exported;       // the version in the exported build file
  std::optional<int> exported_sets;  // the version in the exported spell-set file
  bool operator==(const State&) const = default;
};

std::string describe(const State& s) {
  std::string text = "{";
  for (const auto& [name, v] : s.builds) text += vaz::format("{}:{} ", name, v);
  return text + vaz::format("}} stat_cap {} exported {} sets {}", s.stat_cap,
                            s.exported.value_or(-1), s.exported_sets.value_or(-1));
}

struct Save {
  std::string name;
  int version;
};
struct Delete {
  std::string name;
};
struct SetCap {
  std::string value;
};
struct Export {
  int version;
};
struct ExportSets {
  int version;
};
using Step = std::variant<Save, Delete, SetCap, Export, ExportSets>;

State after(State s, const Step& step) {
  if (auto* save = std::get_if<Save>(&step)) s.builds[save->name] = save->version;
  if (auto* del = std::get_if<Delete>(&step)) s.builds.erase(del->name);
  if (auto* cap = std::get_if<SetCap>(&step)) s.stat_cap = cap->value;
  if (auto* exp = std::get_if<Export>(&step)) s.exported = exp->version;
  if (auto* sets = std::get_if<ExportSets>(&step)) s.exported_sets = sets->version;
  return s;
}

// A writer's commands from `start`: new versions of stored builds, new builds, renames (a save
// under a new name, then the deletion of the old one), deletions, rule edits and exports.
std::vector<Step> plan(State s, std::mt19937& random) {
  std::vector<Step> steps;
  auto pick = [&](size_t n) { return random() % n; };
  while (steps.size() < kCommandsPerWriter) {
    const std::string name(kBuildNames[pick(kBuildNames.size())]);
    const std::string to(kBuildNames[pick(kBuildNames.size())]);
    const auto stored = s.builds.find(name);
    const bool exists = stored != s.builds.end();
    const int next = exists ? (stored->second + 1) % kVersions : int(pick(kVersions));
    std::vector<Step> chosen;
    switch (pick(7)) {
      case 0:
      case 1:
        chosen = {Save{name, next}};
        break;
      case 2:
        if (exists && !s.builds.contains(to)) chosen = {Save{to, stored->second}, Delete{name}};
        break;
      case 3:
        if (exists) chosen = {Delete{name}};
        break;
      case 4:
        chosen = {SetCap{std::to_string(400 + pick(200))}};
        break;
      case 5:
        chosen = {ExportSets{next}};
        break;
      default:
        chosen = {Export{next}};
    }
    for (auto& step : chosen) {
      s = after(s, step);
      steps.push_back(std::move(step));
    }
  }
  return steps;
}

std::string build_args(const BuildInput& build) {
  return "{\"build\":" + to_json(build) + "}";
}

Result<std::map<std::string, int64_t>> stored_ids() {
  TRY(list, invoke("list_builds", "{}"));
  TRY(json, parse_json(list));
  std::map<std::string, int64_t> ids;
  for (const auto& summary : json) {
    const auto name = summary.at("name").get<std::string>();
    if (!ids.emplace(name, summary.at("id").get<int64_t>()).second) {
      return fail("two builds are named " + name);
    }
  }
  return ids;
}

Result<void> run(const Step& step) {
  if (auto* save = std::get_if<Save>(&step)) {
    TRY_VOID(invoke("save_build", build_args(version_of(save->name, save->version))));
  } else if (auto* del = std::get_if<Delete>(&step)) {
    TRY(ids, stored_ids());
    if (!ids.contains(del->name)) return fail("no build is named " + del->name);
    TRY_VOID(invoke("delete_build", vaz::format(R"({{"id":{}}})", ids[del->name])));
  } else if (auto* cap = std::get_if<SetCap>(&step)) {
    TRY_VOID(invoke("set_formula", vaz::format(R"({{"key":"stat_cap","value":"{}",)"
                                               R"("verifiedIngame":false}})",
                                               cap->value)));
  } else if (auto* sets = std::get_if<ExportSets>(&step)) {
    TRY_VOID(invoke("export_spellbook", spell_sets_args(sets->version)));
  } else {
    const auto& exported = std::get<Export>(step);
    TRY_VOID(invoke("export_build", build_args(version_of(kExportName, exported.version))));
  }
  return {};
}

Result<void> check_store_file(const std::filesystem::path& path) {
  TRY(db, Connection::open(path.string(), SQLITE_OPEN_READWRITE));
  TRY(integrity, db.prepare("PRAGMA integrity_check"));
  TRY(has_row, integrity.step());
  if (!has_row) return fail("integrity_check gave no answer");
  TRY(verdict, read_text(integrity, 0));
  if (verdict != "ok") return fail("integrity_check: " + verdict);
  TRY(keys, db.prepare("PRAGMA foreign_key_check"));
  TRY(orphan, keys.step());
  if (orphan) return fail("a row refers to a build that is gone");
  return {};
}

// The version whose content `build` holds, or an error naming what it holds instead.
Result<int> version_held(const BuildInput& build) {
  for (int v = 0; v < kVersions; ++v) {
    if (build == version_of(build.name, v)) return v;
  }
  return fail("build " + build.name + " holds no whole version: " + to_json(build));
}

// The two exported files, and the spell-set file's bytes for each version.
struct Exports {
  std::filesystem::path build_file;
  std::filesystem::path sets_file;
  std::vector<std::string> sets_texts;
};

Result<State> observed_state(const std::filesystem::path& store, const Exports& exports) {
  TRY_VOID(check_store_file(store));
  State s;
  TRY(ids, stored_ids());
  for (const auto& [name, id] : ids) {
    TRY(loaded, invoke("load_build", vaz::format(R"({{"id":{}}})", id)));
    TRY(json, parse_json(loaded));
    TRY(build, read_build_input(json));
    TRY(v, version_held(build));
    s.builds[name] = v;
  }
  TRY(formulas, invoke("list_formulas", "{}"));
  TRY(rows, parse_json(formulas));
  for (const auto& row : rows) {
    if (row.at("formula_key") == "stat_cap") s.stat_cap = row.at("value").get<std::string>();
  }
  if (std::filesystem::exists(exports.build_file)) {
    TRY(text, read_utf8_file(exports.build_file));
    TRY(build, parse_build_file(text, exports.build_file.string()));
    TRY(v, version_held(build));
    s.exported = v;
  }
  if (std::filesystem::exists(exports.sets_file)) {
    TRY(text, read_file_bytes(exports.sets_file));
    const auto v = std::find(exports.sets_texts.begin(), exports.sets_texts.end(), text);
    if (v == exports.sets_texts.end()) return fail("the spell-set file holds no whole version");
    s.exported_sets = static_cast<int>(v - exports.sets_texts.begin());
  }
  return s;
}

class KilledWrites : public testing::ExportHome {
 protected:
  KilledWrites() : ExportHome(kWorld) {}
};

TEST_F(KilledWrites, LeaveTheOldOrTheNewVersionWhole) {
  const auto store = dir_ / "builds.db";
  Exports exports{
      exports_dir() / (std::string(kExportName) + std::string(kBuildFileSuffix)), {}, {}};
  // A build saved and loaded without a kill comes back as it was saved.
  for (int v = 0; v < kVersions; ++v) {
    const auto saved = invoke("save_build", build_args(version_of("probe", v)));
    ASSERT_TRUE(saved) << saved.error();
    const auto loaded = invoke("load_build", vaz::format(R"({{"id":{}}})", *saved));
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(*loaded, to_json(version_of("probe", v)));
  }
  ASSERT_TRUE(invoke("delete_build", R"({"id":1})"));
  // The spell-set file of each version, as an export without a kill writes it.
  for (int v = 0; v < kVersions; ++v) {
    const auto path = invoke("export_spellbook", spell_sets_args(v));
    ASSERT_TRUE(path) << path.error();
    exports.sets_file = parse_json(*path)->get<std::string>();
    exports.sets_texts.push_back(*read_file_bytes(exports.sets_file));
  }
  std::filesystem::remove(exports.sets_file);

  std::mt19937 random(20261216);
  testing::RandomKiller killer(random);
  State state;
  int interrupted_steps_that_took_effect = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    const auto steps = plan(state, random);
    std::vector<State> states{state};
    for (const auto& step : steps) states.push_back(after(states.back(), step));

    const auto reported =
        killer.run_until_killed(steps.size(), [&](size_t i) { return run(steps[i]); });
    ASSERT_TRUE(reported) << "kill " << kill << ": " << reported.error();
    const size_t finished = *reported;

    const auto seen = observed_state(store, exports);
    ASSERT_TRUE(seen) << "after kill " << kill << ": " << seen.error();
    const State& before = states[finished];
    const State& with_next = states[std::min(finished + 1, steps.size())];
    ASSERT_TRUE(*seen == before || *seen == with_next)
        << "after kill " << kill << " with " << finished << " steps finished: " << describe(*seen)
        << "; expected " << describe(before) << " or " << describe(with_next);
    if (before != with_next && *seen == with_next) ++interrupted_steps_that_took_effect;
    state = *seen;
  }
  RecordProperty("interrupted_steps_that_took_effect", interrupted_steps_that_took_effect);
}

}  // namespace
}  // namespace vaz
