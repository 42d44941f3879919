#pragma once
// The immutable picture of the game data that the engine, the optimizer and most commands read.
// It is built in one pass from wiki.db (plus the formula table and the pet-equipment rule of
// builds.db) and never changed afterwards; commands share it through GameDataPtr. Every map is an
// ordered map, so walking one always visits keys in ascending order (text keys byte by byte); the
// large per-item and per-spell ones are flat maps, which hold no tree node per entry.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/model/item.hpp"
#include "engine/model/item_name_index.hpp"
#include "engine/support/flat_map.hpp"
#include "engine/support/json_writer.hpp"

namespace vaz {

// One source of a buff line: a spell, an item's click, proc or worn effect, or a consumable.
struct BuffLineMember {
  std::optional<int64_t> spell_id{};
  std::optional<std::string> member_name_raw{};
  std::string source_kind{};  // SPELL, CLICK, PROC, WORN or CONSUMABLE in the data
  std::optional<double> value_base{};
  std::optional<double> value_max_instrument{};
  std::optional<std::string> source_items{};
  bool is_group = false;
  bool is_self_only = false;

  bool operator==(const BuffLineMember&) const = default;
};

// Buffs of one line do not stack with each other; members in ascending member-row id.
struct BuffLine {
  int64_t id = 0;
  std::string name{};
  std::string category{};
  std::optional<std::string> statistic{};
  std::optional<int64_t> effect_slot{};
  std::optional<int64_t> bard_layer{};
  std::vector<BuffLineMember> members{};

  bool operator==(const BuffLine&) const = default;
};

// A pet-summoning spell with its pet's numbers, completed from estimates where the spell's own
// data lacks them (`estimate_confidence` is present exactly when an estimate filled a number).
struct PetSummonEstimate {
  int64_t spell_id = 0;
  std::string name;
  std::optional<int64_t> base_pet_level;
  std::optional<std::string> pet_classes;  // as stored, several codes joined by "/"
  std::optional<int64_t> pet_hp;
  std::optional<int64_t> pet_max_hit;
  std::map<std::string, uint32_t> class_levels;  // copy of the spell's spell_class_levels entry
  std::optional<std::string> estimate_confidence;

  bool operator==(const PetSummonEstimate&) const = default;
};

// The one writer of a summon, for get_static's list and for the resolved pet.
void write_json(JsonWriter& w, const PetSummonEstimate& summon);

struct ItemEffect {
  std::string effect_name;
  std::string activation_type;  // such as FOCUS, CLICK, WORN or PROC, as stored
  std::optional<int64_t> required_level;
  std::optional<int64_t> spell_id;

  bool operator==(const ItemEffect&) const = default;
};

// How many gear slots a pet gets: a base count plus a bonus per owner class. Field names are the
// stored rule's JSON keys.
struct PetRule {
  uint64_t slots_base = 0;
  std::map<std::string, uint64_t> bonus;

  bool operator==(const PetRule&) const = default;
};

// Base 4; MAG 3, BST 3, NEC 2, ENC 1, DRU 1, SHM 1, SHD 0.
PetRule default_pet_rule();

struct Aa {
  int64_t id = 0;
  std::string name;
  std::string category;
  std::optional<std::string> class_abbr;
  uint32_t max_rank = 0;
  std::vector<std::optional<uint32_t>>
      costs;  // one per rank; empty when the stored list is unusable
  bool cost_complete = false;
  std::optional<uint32_t> required_level;
  std::string description;

  bool operator==(const Aa&) const = default;
};

struct ClassCurvePoint {
  double hp = 0;
  double hp_fac = 0;
  double mana = 0;
  double mana_fac = 0;

  bool operator==(const ClassCurvePoint&) const = default;
};

// One flat stat change of a spell, under a stat code of the build vocabulary ("HP REGEN", "SV
// FIRE").
struct SpellStatEffect {
  std::string stat;
  double amount = 0;

  bool operator==(const SpellStatEffect&) const = default;
};

// (level, class code): orders by level first, then class code.
using ClassCurveKey = std::pair<uint32_t, std::string>;

// One entry of a spell's spell_class_levels map.
struct ClassLevel {
  std::string code;
  uint32_t level = 0;
  uint64_t packed_code = 0;  // pack_class_code(code), for comparing codes as numbers

  bool operator==(const ClassLevel&) const = default;
};

// One buff line member as resolving first tests it: the member's own fields it reads there, and
// its spell's entries in spell_names and spell_class_levels.
struct MemberFacts {
  int64_t spell_id = 0;  // with has_spell
  // with name_hashed: hashes of the name the member is shown under (its spell's name, else its
  // own), as written and ASCII lower-cased, for probing the build's name sets
  uint64_t name_hash = 0;
  uint64_t lowered_name_hash = 0;
  // the spell's entries in ResolveIndex::class_levels, in the map's (class code) order
  uint32_t first_class_level = 0;
  uint32_t class_level_count = 0;
  uint64_t class_bits = 0;  // class_code_bit of each of those classes, ORed together
  bool has_spell = false;
  bool spell_named = false;  // ResolveIndex::member_spell_names holds the spell's name
  bool name_hashed = false;
  bool has_class_levels = false;
  bool has_value_base = false;
  bool has_value_max_instrument = false;
  bool item_kind = false;         // an item source: PROC, WORN, CLICK or CONSUMABLE
  bool has_source_items = false;  // source_items present and not empty
  bool self_only = false;

  bool operator==(const MemberFacts&) const = default;
};

// Copies of the parts of the game data a resolve reads for every buff line member and every item,
// laid out in the order it walks them, so that a resolve reads memory in sequence instead of
// looking each one up in the maps below, and the facts every resolve would otherwise work out
// again. It is derived data, made by build_resolve_index from complete game data.
struct ResolveIndex {
  std::vector<std::size_t> line_first_member;   // per buff line, its first entry in `members`
  std::vector<bool> line_pet_seed;              // per buff line: of the PET_SEED category
  std::vector<MemberFacts> members;             // every buff line member, line by line
  std::vector<std::string> member_spell_names;  // beside `members`
  std::vector<ClassLevel> class_levels;
  // the spells spell_buff_lines lists with two or more lines, ascending
  std::vector<int64_t> combination_spell_ids;
  // spell_durations as ascending spell ids and, at the same positions, their texts in the game
  // data the index was built from (answers point at them)
  std::vector<int64_t> duration_spell_ids;
  std::vector<const std::string*> durations;
  // Items by who may wear them. Every class code the items list, ASCII upper-cased, gets one bit
  // (the exact marker "ALL" excepted); `item_class_masks` counts the items of each distinct set of
  // bits, leaving out the `items_for_all` items that list "ALL". When the items list more codes
  // than a mask holds, `item_classes_masked` is false and the items are tested one by one.
  bool item_classes_masked = false;
  std::vector<std::string> item_class_codes;                    // bit i is item_class_codes[i]
  std::vector<std::pair<uint64_t, uint64_t>> item_class_masks;  // mask, items; ascending mask
  uint64_t items_for_all = 0;

  bool operator==(const ResolveIndex&) const = default;
};

struct GameData;
using GameDataPtr = std::shared_ptr<const GameData>;

// Where a snapshot keeps its resolve index. Only freeze_game_data gives game data one, and only
// once that data can no longer change (it is then reached only through a GameDataPtr); the index
// is built on the first resolve and kept for the snapshot's life. A copy of the game data starts
// without one, since the copy may be changed: an index always describes the data holding it.
class ResolveIndexSlot {
 public:
  ResolveIndexSlot() = default;
  ResolveIndexSlot(const ResolveIndexSlot&) noexcept {}
  ResolveIndexSlot& operator=(const ResolveIndexSlot&) noexcept {
    state_.reset();
    return *this;
  }

  bool frozen() const { return state_ != nullptr; }

 private:
  friend GameDataPtr freeze_game_data(GameData data);
  friend const ResolveIndex* frozen_resolve_index(const GameData& data);
  struct State {
    std::once_flag built;
    std::unique_ptr<const ResolveIndex> index;
  };
  std::shared_ptr<State> state_;
};

struct GameData {
  ItemCatalog items;
  // The state of the game-data file that `items` were read from, as the loader tells states apart;
  // empty when the items were not read or the state could not be told.
  std::string items_source_state;
  std::vector<BuffLine> buff_lines;  // ascending line id
  // spell id → class code → the lowest level at which that class gets the spell
  FlatMap<int64_t, FlatMap<std::string, uint32_t>> spell_class_levels;
  FlatMap<int64_t, std::string> spell_names;  // page title, else name
  // the spell's own name, only where its page title is another ("Searing Lance" for the spell
  // titled "Searing Lance (Wizard)"): the client's files name spells so
  FlatMap<int64_t, std::string> spell_own_names;
  // race full name → stat code → starting value
  std::map<std::string, std::map<std::string, int64_t>> race_base_stats;
  // class code → STR, STA, AGI, DEX, WIS, INT, CHA → modifier
  std::map<std::string, std::map<std::string, int64_t>> class_stat_mods;
  std::map<int64_t, PetSummonEstimate> pet_summons;
  // only spells in two or more buff lines; line names in ascending line id
  FlatMap<int64_t, std::vector<std::string>> spell_buff_lines;
  // undimensioned formula rows, value as text; each reader parses its keys with its own fallback
  std::map<std::string, std::string> formulas;
  FlatMap<int64_t, std::vector<ItemEffect>> item_effects;  // page id → effects in row-id order
  PetRule pet_rule;
  // Why the rules of builds.db (the formulas and the pet rule) could not be read, so that the
  // shipped ones are in force; empty when they were read.
  std::string rules_warning;
  std::vector<Aa> aas;                            // by category, then class code, then name
  FlatMap<int64_t, std::string> spell_durations;  // raw duration text, never empty
  FlatMap<int64_t, std::vector<SpellStatEffect>> spell_stat_effects;
  std::map<ClassCurveKey, ClassCurvePoint> class_base_curve;
  ResolveIndexSlot resolve_index;
  ItemNameIndexSlot item_name_index;  // derived from `items`, for a frozen snapshot
};

// The game data as a snapshot: shared, never changed again, with its own resolve index. Commands
// hold the snapshot they started with through a GameDataPtr, even across a reload.
GameDataPtr freeze_game_data(GameData data);

}  // namespace vaz
