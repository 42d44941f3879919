// The quick member test of buff candidate collection and the whole candidate's usability encode
// the same rules twice; over every buff line member of the sample and large worlds, for random
// builds and both modes, they must give the same answer.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/db/snapshot.hpp"
#include "engine/model/vocabulary.hpp"
#include "engine/resolve/buff_candidates.hpp"
#include "engine/resolve/buff_lookup.hpp"
#include "engine/resolve/classes_and_gear.hpp"
#include "engine/resolve/formula_values.hpp"
#include "tests/app/db/db_fixture.hpp"
#include "tests/app/db/worlds.hpp"

namespace vaz {
namespace {

// A small deterministic generator: a given seed yields the same sequence of builds on every run,
// so a failing seed reproduces.
struct Random {
  uint64_t state;
  uint64_t next() {
    uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // below(0) returns 0 instead of taking a modulo by zero.
  std::size_t below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(next() % n); }
  bool chance(unsigned percent) { return next() % 100 < percent; }
};

std::string mixed_case(std::string text, Random& r) {
  for (char& c : text) {
    // Each lowercase ASCII letter is upper-cased with a 30% chance; all other bytes stay as they
    // are.
    if (r.chance(30)) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  }
  return text;
}

// Classes, level, flags and buff choices drawn from what the world holds.
BuildInput random_build(const GameData& data, Random& r) {
  BuildInput b;
  // Levels from 1 to 65.
  b.level = static_cast<uint32_t>(1 + r.below(65));
  // One to three class entries; the same class can be drawn more than once.
  for (std::size_t n = 1 + r.below(3); n > 0; --n) {
    b.classes.emplace_back(CLASSES[r.below(CLASSES.size())]);
  }
  b.strict_buffs = r.chance(50);
  b.bard_in_group = r.chance(50);
  std::vector<const BuffLineMember*> members;
  for (const auto& line : data.buff_lines) {
    for (const auto& member : line.members) members.push_back(&member);
  }
  const auto pick = [&]() { return members[r.below(members.size())]; };
  // Between 5 and 204 draws, or none when the world has no buff line members, so pick never
  // indexes an empty vector.
  const std::size_t choices = members.empty() ? 0 : 5 + r.below(200);
  for (std::size_t i = 0; i < choices; ++i) {
    const BuffLineMember& m = *pick();
    if (m.spell_id) {
      if (r.chance(40)) b.external_buffs.push_back(*m.spell_id);
      if (r.chance(30)) b.manual_buffs.push_back(*m.spell_id);
      // Keys come from the current size, so spellbook slots fill as 0, 1, 2 and so on without
      // gaps.
      if (r.chance(40)) b.spellbook[static_cast<uint32_t>(b.spellbook.size())] = *m.spell_id;
      // Tiers range from 0 to 11; a later draw for the same spell overwrites an earlier one.
      if (r.chance(20)) b.spell_tiers[*m.spell_id] = static_cast<uint32_t>(r.below(12));
    }
    if (m.member_name_raw) {
      if (r.chance(60)) b.other_buffs.push_back(mixed_case(*m.member_name_raw, r));
      if (r.chance(5)) b.disabled_buffs.push_back(*m.member_name_raw);
    }
    if (m.source_items && r.chance(30)) {
      // the item named in the member's text, when the world has one of that name
      for (const auto& [pageid, item] : data.items) {
        // The first item, in data.items order, whose non-empty name appears as a substring of the
        // member's source_items text.
        if (!item.name.empty() && m.source_items->find(item.name) != std::string::npos) {
          // Slot keys SLOT0, SLOT1 and so on come from the map's size, so each equipped item gets
          // a new slot.
          b.equipment["SLOT" + std::to_string(b.equipment.size())] = pageid;
          break;
        }
      }
    }
  }
  return b;
}

void expect_agreement(const GameData& data, const BuildInput& build, std::string_view what) {
  const BuffLookup lookup = build_lookup_sets(data, build);
  // Active classes depend only on the build, so they are computed once for both modes.
  const auto active = active_classes(data.formulas, build);
  for (const bool pet_mode : {false, true}) {
    const CandidateInputs in{.active_classes = active,
                             .level = build.level,
                             .pet_mode = pet_mode,
                             .bard_in_group = build.bard_in_group,
                             .spell_tiers = build.spell_tiers,
                             .tier_scaling_pct = spell_tier_scaling_pct(data.formulas)};
    // Each ruling holds the quick test's answer and the whole candidate's usability for one
    // member; the two must match.
    const auto rulings = rule_on_members(data, in, lookup);
    for (std::size_t i = 0; i < rulings.size(); ++i) {
      // The assertion stops at the first member that disagrees; the build's JSON is cut to 300
      // characters to keep the message short.
      ASSERT_EQ(rulings[i].quick, rulings[i].usable)
          << what << ", member " << i << (pet_mode ? " in pet mode" : "") << ", build "
          << to_json(build).substr(0, 300);
    }
  }
}

void check_world(const std::filesystem::path& wiki, int builds, uint64_t seed) {
  testing::TempDir dir;
  // The store goes to a temporary directory, so the loaded world never touches a shared builds
  // file.
  auto loaded = load_snapshot(wiki, dir / "builds.db");
  ASSERT_TRUE(loaded) << loaded.error();
  const GameDataPtr data = freeze_game_data(std::move(*loaded));
  // A world with no buff lines would pass without comparing anything.
  ASSERT_FALSE(data->buff_lines.empty());
  Random r{seed};
  for (int i = 0; i < builds; ++i) {
    SCOPED_TRACE(i);
    expect_agreement(*data, random_build(*data, r), wiki.filename().string());
    // A failed ASSERT only returns from expect_agreement, so this check is what ends the loop
    // after the first fatal failure.
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(BuffRulings, QuickTestAgreesWithWholeCandidatesOnTheSampleWorld) {
  // Fixed seeds keep the builds the same on every run; the large world gets fewer builds because
  // each one covers far more members.
  check_world(testing::sample_world(), 60, 16);
}

TEST(BuffRulings, QuickTestAgreesWithWholeCandidatesOnTheLargeWorld) {
  check_world(testing::large_world(), 4, 61);
}

}  // namespace
}  // namespace vaz
