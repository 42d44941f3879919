#pragma once
// The invented world of the sample profile, as plain tables: spells (with their buff lines and
// pet summons) and items. The writers turn these into rows; cross references go by spell id.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vaz::sample_wiki {

enum SpellFlag : int {
  kSong = 1,
  kDetrimental = 2,
  kNpcOnly = 4,
  kNoDescription = 8,    // the data has no text; readers fall back to their own descriptions
  kNpcOnlyUnknown = 16,  // the data does not say whether only NPCs cast it (a null flag)
  kSongUnknown = 32,     // the data does not say whether it is a song (a null flag)
};

struct SpellDef {
  int id;
  std::string_view name;
  std::string_view role;      // BUFF, PET_BUFF, DAMAGE, CONTROL, UTILITY, PET_SUMMON or empty
  std::string_view target;    // target type as the data words it
  std::string_view classes;   // class levels, "CLR:9 DRU:12*" (* = autogranted)
  std::string_view effects;   // effect tokens, "STA=12 HPT=3" (see the effect table)
  std::string_view lines;     // ids of the buff lines the spell fills, "8 9"
  std::string_view duration;  // raw duration text; empty for none
  int mana;                   // -1 for none
  int cast_ms;                // -1 for none
  int recast_ms;              // -1 for none
  std::string_view era;
  int icon;  // 0 for none
  int flags = 0;
  std::string_view client_effects = {};  // client focus data "SPA:base:base2 ..."
  std::string_view page_title = {};
};

struct BuffLineDef {
  int id;
  std::string_view name;
  std::string_view category;
  std::string_view statistic;  // empty for none
  int effect_slot;             // 0 for none
  int bard_layer;              // 0 for none
};

// An item or consumable buff that is no item effect of ours: a member with its own raw name.
struct ConsumableDef {
  int line;
  int spell_id;  // 0 for none
  std::string_view raw_name;
  std::string_view source_items;
  double value;
};

struct PetSummonDef {
  int spell_id;
  std::string_view pet_classes;  // empty for unknown
  int base_level, hp, max_hit;   // 0 for unknown
};

struct PetEstimateDef {
  int spell_id;
  int base_level, hp, max_hit;   // 0 for none
  std::string_view pet_classes;  // empty for none
  std::string_view confidence;   // empty for none
};

std::span<const SpellDef> sample_spells();
std::span<const BuffLineDef> sample_buff_lines();
std::span<const ConsumableDef> sample_consumables();
std::span<const PetSummonDef> sample_pet_summons();
std::span<const PetEstimateDef> sample_pet_estimates();
const SpellDef* find_sample_spell(int id);

struct ItemDef {
  int pageid = 0;
  std::string name = {};
  std::string slots = {};    // slot groups, blank-separated; also the stored slot text
  std::string classes = {};  // class codes or ALL, blank-separated
  std::string races = {};    // '|'-separated, as stored
  std::string deities = {};  // '|'-separated
  std::string era = {};
  int ac = -1, dmg = -1, delay = -1, haste = -1;  // -1 for none
  std::string skill = {};
  int required_level = 0, recommended_level = 0;  // 0 for none
  std::string stats = {};  // "STR=5 HP=20"; stat names with blanks use '_' ("SV_FIRE")
  int icon = 0;
  std::string flags = {};  // stored as is; an empty text is stored as empty
  double weight = -1.0;
  std::string size = {}, value = {};
  std::string effects = {};  // "WORN:2101@0 FOCUS:2002@45": kind, spell id, required level
  bool slot_rows = true;     // false: only the slot text is stored, no slot rows
};

std::vector<ItemDef> sample_items();

}  // namespace vaz::sample_wiki
