// Buff lines of the large profile: eight members each, mostly castable spells, the rest granted
// by items and consumables.
#include <array>
#include <set>
#include <string>

#include "tools/sample_wiki/effect_tokens.hpp"
#include "tools/sample_wiki/large_common.hpp"

namespace vaz::sample_wiki::large {

namespace {

// Six of the ten entries are SPELL, so a member draw is a castable spell six times in ten and each
// other kind once in ten.
constexpr std::array<std::string_view, 10> kKinds{"SPELL", "SPELL", "SPELL", "SPELL", "SPELL",
                                                  "SPELL", "CLICK", "WORN",  "PROC",  "CONSUMABLE"};

int castable_spell(SplitMix64& rng) {
  const int first = kFirstSpellId + kEffectSpellCount + kPetSummonCount;
  // Picks a spell past the effect spells and pet summons. The first id is 100000 + 3000 + 300 =
  // 103300, and there are 36700 choices, so ids run from 103300 to 139999.
  return first + static_cast<int>(rng.next() % (kSpellCount - kEffectSpellCount - kPetSummonCount));
}

}  // namespace

void write_large_buff_lines(Database& db) {
  SplitMix64 rng(0xB0FFull);
  TableWriter lines(db, "buff_line",
                    {"id", "name", "category", "statistic", "effect_slot", "bard_layer"});
  TableWriter members(
      db, "buff_line_member",
      {"id", "buff_line_id", "spell_id", "member_name_raw", "source_kind", "value_base",
       "value_max_instrument", "source_items", "is_group", "is_self_only"});
  // links holds each spell and line pair once, however often a line draws the same spell.
  std::set<std::pair<int, int>> links;
  int member_id = 0;
  for (int line = 1; line <= kBuffLineCount; ++line) {
    const bool pet = line % 20 == 0, song = line % 13 == 0;
    const std::string_view statistic =
        kStatisticTokens[rng.next() % kStatisticTokens.size()].statistic;
    lines.row({line, proper_name(rng) + " " + std::string(statistic) + " " + std::to_string(line),
               pet    ? "PET_SEED"
               : song ? "SONG"
                      : "BUFF",
               statistic, rng.between(1, 12), song ? Value(rng.between(1, 3)) : Value(nullptr)});
    for (int m = 0; m < kMembersPerLine; ++m) {
      const std::string_view kind = kKinds[rng.next() % kKinds.size()];
      const double value = rng.between(1, 80);
      if (kind == "SPELL") {
        const int spell = castable_spell(rng);
        // The elements of a braced list are evaluated in order, so the two chance calls run in
        // column order. Songs store 1.6 times the value as the instrument maximum, so 50 becomes
        // 80.
        members.row({++member_id, line, spell, nullptr, kind, value,
                     song ? Value(value * 1.6) : Value(nullptr), nullptr, rng.chance(30) ? 1 : 0,
                     rng.chance(10) ? 1 : 0});
        links.insert({spell, line});
      } else {
        // Other kinds point at an effect spell, with ids from 100000 to 102999, and are always
        // marked self-only and never group.
        const int spell = kFirstSpellId + static_cast<int>(rng.next() % kEffectSpellCount);
        const std::string items = proper_name(rng) + "'s Charm, " + proper_name(rng) + "'s Band";
        members.row(
            {++member_id, line, spell, large_spell_name(spell), kind, value, nullptr, items, 0, 1});
        links.insert({spell, line});
      }
    }
  }
  // spell_buff_line is written after all the lines, in set order: by spell id, then by line.
  TableWriter spell_lines(db, "spell_buff_line", {"spell_id", "buff_line_id"});
  for (const auto& [spell, line] : links) spell_lines.row({spell, line});
}

}  // namespace vaz::sample_wiki::large
