// Resolving a build as the page asks for it after every edit, on the large game-data profile.
// For a typical and a heavy build it times the whole command path (decode the argument JSON,
// resolve, write the answer) beside its floor (decode the same text and write the same answer
// without resolving), in the same run, and prints their ratio and the answer's size.
//   resolve_build <wiki.db written by: sample_wiki --profile large --out <path>> [rounds]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/db/snapshot.hpp"
#include "app/dispatch/command.hpp"
#include "engine/model/build_input.hpp"
#include "engine/model/resolved_build.hpp"
#include "engine/model/slots.hpp"
#include "engine/model/vocabulary.hpp"
#include "engine/resolve/classes_and_gear.hpp"
#include "engine/resolve/pipeline.hpp"

namespace {

using namespace vaz;
using Clock = std::chrono::steady_clock;

constexpr int kWarmup = 5;
int rounds = 200;
constexpr uint32_t kLevel = 60;
const std::vector<std::string> kClasses{"CLR", "MAG", "ENC"};

bool fits(const Item& item, std::string_view slot) {
  const auto group = slot_group(slot);
  return std::ranges::find(item.slots, group) != item.slots.end();
}

// The n-th item (in page-id order, skipping `used`) that fits the slot and that `ok` accepts.
template <class Ok>
std::optional<int64_t> pick_item(const GameData& data, std::string_view slot,
                                 std::set<int64_t>& used, std::size_t n, Ok ok) {
  for (const auto& [pageid, item] : data.items) {
    if (used.contains(pageid) || !fits(item, slot) || !ok(item)) continue;
    if (n-- > 0) continue;
    used.insert(pageid);
    return pageid;
  }
  return std::nullopt;
}

void add_gear(const GameData& data, BuildInput& b) {
  std::set<int64_t> used;
  for (std::size_t i = 0; i < SLOT_ORDER.size(); ++i) {
    const std::string slot(SLOT_ORDER[i]);
    const auto id = pick_item(data, slot, used, i * 7, [](const Item& it) {
      return classes_can_use(it.classes, kClasses) && it.required_level.value_or(0) <= kLevel;
    });
    if (!id) continue;
    b.equipment[slot] = *id;
    b.equipment_tiers[slot] = static_cast<uint32_t>(i % 11);
  }
  const auto& keys = pet_slot_keys();
  for (std::size_t i = 0; i < 12 && i < keys.size(); ++i) {
    const std::string_view slot = std::string_view(keys[i]).substr(PET_SLOT_PREFIX.size());
    if (const auto id = pick_item(data, slot, used, i, [](const Item&) { return true; })) {
      b.pet_equipment[keys[i]] = *id;
    }
  }
}

void add_augments(const GameData& data, BuildInput& b, std::size_t count) {
  const std::vector<std::string> slots{"HEAD", "CHEST", "PRIMARY", "LEGS", "FEET", "HANDS", "BACK"};
  std::size_t done = 0;
  for (const auto& [pageid, effects] : data.item_effects) {
    if (done == count) break;
    if (effects.empty() || !data.items.contains(pageid)) continue;
    b.augments[slots[done % slots.size()]][effects.front().activation_type] = pageid;
    ++done;
  }
}

// Spells a build class gets by the build's level: for the book, the tiers and the pet.
std::vector<int64_t> own_spells(const GameData& data) {
  std::vector<int64_t> out;
  for (const auto& [spell, levels] : data.spell_class_levels) {
    for (const auto& code : kClasses) {
      const auto it = levels.find(code);
      if (it != levels.end() && it->second <= kLevel) {
        out.push_back(spell);
        break;
      }
    }
  }
  return out;
}

struct Members {
  std::vector<int64_t> spells;          // every spell member
  std::vector<int64_t> combinations;    // spells sitting in two or more lines
  std::vector<std::string> item_names;  // item members, by their shown names
};

Members buff_members(const GameData& data) {
  Members m;
  for (const auto& line : data.buff_lines) {
    for (const auto& member : line.members) {
      if (member.source_kind != "SPELL" && member.member_name_raw) {
        m.item_names.push_back(*member.member_name_raw);
      }
      if (!member.spell_id) continue;
      m.spells.push_back(*member.spell_id);
      if (data.spell_buff_lines.contains(*member.spell_id))
        m.combinations.push_back(*member.spell_id);
    }
  }
  return m;
}

template <class T>
std::vector<T> every_nth(const std::vector<T>& from, std::size_t step, std::size_t count) {
  std::vector<T> out;
  for (std::size_t i = 0; i < from.size() && out.size() < count; i += step) out.push_back(from[i]);
  return out;
}

BuildInput base_build(const GameData& data, std::string name) {
  BuildInput b;
  b.name = std::move(name);
  b.level = kLevel;
  b.classes = kClasses;
  b.race = data.race_base_stats.empty() ? std::nullopt
                                        : std::optional(data.race_base_stats.begin()->first);
  add_gear(data, b);
  const auto spells = own_spells(data);
  const auto book = every_nth(spells, std::max<std::size_t>(1, spells.size() / 150), 150);
  for (std::size_t i = 0; i < book.size(); ++i) b.spellbook[static_cast<uint32_t>(i)] = book[i];
  for (std::size_t i = 0; i < book.size(); i += 8) b.spell_tiers[book[i]] = 1 + i % 10;
  for (const auto& [spell, summon] : data.pet_summons) {
    if (std::ranges::find(spells, spell) != spells.end()) {
      b.pet_summon_spell_id = spell;
      break;
    }
  }
  b.pet_summon_tier = 3;
  b.pet_slot_override = 12;
  for (std::size_t i = 0; i < data.aas.size() && i < 40; i += 4) b.aa_ranks[data.aas[i].id] = 2;
  b.aa_points_available = 100;
  return b;
}

BuildInput typical_build(const GameData& data) {
  BuildInput b = base_build(data, "typical");
  add_augments(data, b, 5);
  const Members m = buff_members(data);
  b.other_buffs = every_nth(m.item_names, 97, 6);
  b.external_buffs = every_nth(m.spells, 211, 10);
  b.manual_buffs = every_nth(m.spells, 499, 5);
  return b;
}

BuildInput heavy_build(const GameData& data) {
  BuildInput b = base_build(data, "heavy");
  add_augments(data, b, 7);
  const Members m = buff_members(data);
  b.strict_buffs = true;
  b.bard_in_group = true;
  b.other_buffs = every_nth(m.item_names, 13, 150);
  b.external_buffs = every_nth(m.spells, 17, 400);
  b.manual_buffs = every_nth(m.spells, 29, 300);
  const auto combos = every_nth(m.combinations, 7, 300);
  b.manual_buffs.insert(b.manual_buffs.end(), combos.begin(), combos.end());
  b.disabled_buffs = every_nth(m.item_names, 101, 20);
  for (std::size_t i = 0; i < data.buff_lines.size(); i += 150) {
    b.disabled_lines.push_back(data.buff_lines[i].name);
  }
  return b;
}

// What the command does with its argument text, up to the build record.
BuildInput decode(const std::string& args_text) {
  const auto payload = parse_json(args_text);
  Args args("resolve_build", Payload{&*payload});
  return *args.get("build", read_build_input);
}

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
  std::ranges::sort(v);
  return v[v.size() / 2];
}

struct Figures {
  double full_ms = 0;
  double floor_ms = 0;
  std::size_t answer_bytes = 0;
  std::size_t active_buffs = 0;
  std::size_t rejected_buffs = 0;
};

Figures measure(const GameData& data, const BuildInput& build) {
  const std::string args_text = "{\"build\":" + to_json(build) + "}";
  const ResolvedBuild answer = resolve_build(decode(args_text), data);
  std::vector<double> full, floor;
  std::size_t sink = 0;
  for (int round = 0; round < kWarmup + rounds; ++round) {
    auto start = Clock::now();
    sink += write_resolved_build(resolve_build(decode(args_text), data)).size();
    const double full_ms = ms_since(start);
    start = Clock::now();
    const BuildInput decoded = decode(args_text);
    sink += write_resolved_build(answer).size() + decoded.classes.size();
    const double floor_ms = ms_since(start);
    if (round >= kWarmup) {
      full.push_back(full_ms);
      floor.push_back(floor_ms);
    }
  }
  const std::size_t bytes = write_resolved_build(answer).size();
  if (sink == 0) std::puts("");  // keeps the timed work observable
  return {median(full), median(floor), bytes, answer.buff_plan.active.size(),
          answer.buff_plan.rejected.size()};
}

void report(const char* name, const Figures& f) {
  std::printf("%-8s %10.3f %10.3f %8.2fx %12zu %7zu %9zu\n", name, f.full_ms, f.floor_ms,
              f.full_ms / f.floor_ms, f.answer_bytes, f.active_buffs, f.rejected_buffs);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fputs("usage: resolve_build <large wiki.db> [rounds]\n", stderr);
    return 2;
  }
  if (argc == 3) rounds = std::max(1, std::atoi(argv[2]));
  const auto builds_dir = std::filesystem::temp_directory_path() / "vaz-bench-resolve";
  std::filesystem::create_directories(builds_dir);
  auto loaded = vaz::load_snapshot(argv[1], builds_dir / "builds.db");
  std::filesystem::remove_all(builds_dir);
  if (!loaded) {
    std::fprintf(stderr, "resolve_build: %s\n", loaded.error().c_str());
    return 1;
  }
  const vaz::GameData& data = *loaded;
  vaz::GameData capped = data;
  capped.formulas["buff_slot_cap"] = "5";

  const auto typical = typical_build(data);
  const auto heavy = heavy_build(capped);
  std::printf("game data: %zu items, %zu buff lines, %zu spells\n", data.items.size(),
              data.buff_lines.size(), data.spell_names.size());
  std::printf("typical: %zu items, %zu pet items, %zu augments, %zu spells in the book\n",
              typical.equipment.size(), typical.pet_equipment.size(), typical.augments.size(),
              typical.spellbook.size());
  std::printf("heavy: %zu manual, %zu external, %zu other buffs, buff slot cap 5\n",
              heavy.manual_buffs.size(), heavy.external_buffs.size(), heavy.other_buffs.size());
  std::printf("median of %d rounds, ms per call\n", rounds);
  std::printf("%-8s %10s %10s %9s %12s %7s %9s\n", "build", "full", "floor", "ratio",
              "answer bytes", "active", "rejected");
  report("typical", measure(data, typical));
  report("heavy", measure(capped, heavy));
  std::puts("target: full at most 3x floor, far below the page's 150 ms debounce");
  return 0;
}
