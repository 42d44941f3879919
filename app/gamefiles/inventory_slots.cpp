/*
 * Translates the dump's location words and socket numbers into the planner's slot names through
 * two fixed tables, each scanned in order.
 */
#include "app/gamefiles/inventory_slots.hpp"

#include <array>
#include <utility>

#include "engine/support/text.hpp"

namespace vaz {

namespace {

// Each group's array address identifies it to callers that count rows per group; two-slot groups
// are filled in row order.
constexpr std::array<std::string_view, 2> kEars{"EAR1", "EAR2"};
constexpr std::array<std::string_view, 1> kHead{"HEAD"};
constexpr std::array<std::string_view, 1> kFace{"FACE"};
constexpr std::array<std::string_view, 1> kNeck{"NECK"};
constexpr std::array<std::string_view, 1> kShoulders{"SHOULDERS"};
constexpr std::array<std::string_view, 1> kArms{"ARMS"};
constexpr std::array<std::string_view, 1> kBack{"BACK"};
constexpr std::array<std::string_view, 2> kWrists{"WRIST1", "WRIST2"};
constexpr std::array<std::string_view, 1> kRange{"RANGE"};
constexpr std::array<std::string_view, 1> kHands{"HANDS"};
constexpr std::array<std::string_view, 1> kPrimary{"PRIMARY"};
constexpr std::array<std::string_view, 1> kSecondary{"SECONDARY"};
constexpr std::array<std::string_view, 2> kFingers{"FINGER1", "FINGER2"};
constexpr std::array<std::string_view, 1> kChest{"CHEST"};
constexpr std::array<std::string_view, 1> kLegs{"LEGS"};
constexpr std::array<std::string_view, 1> kFeet{"FEET"};
constexpr std::array<std::string_view, 1> kWaist{"WAIST"};
constexpr std::array<std::string_view, 1> kAmmo{"AMMO"};
constexpr std::array<std::string_view, 2> kAny{"ANY1", "ANY2"};

using SlotList = std::span<const std::string_view>;

// Singular and plural words, and synonyms such as "ring" and "finger", point to the same array, so
// they return the same span.
constexpr std::array<std::pair<std::string_view, SlotList>, 31> kLocationWords{{
    {"ear", kEars},
    {"ears", kEars},
    {"head", kHead},
    {"face", kFace},
    {"neck", kNeck},
    {"shoulder", kShoulders},
    {"shoulders", kShoulders},
    {"arm", kArms},
    {"arms", kArms},
    {"back", kBack},
    {"wrist", kWrists},
    {"wrists", kWrists},
    {"range", kRange},
    {"ranged", kRange},
    {"hand", kHands},
    {"hands", kHands},
    {"primary", kPrimary},
    {"secondary", kSecondary},
    {"ring", kFingers},
    {"rings", kFingers},
    {"finger", kFingers},
    {"fingers", kFingers},
    {"chest", kChest},
    {"leg", kLegs},
    {"legs", kLegs},
    {"feet", kFeet},
    {"foot", kFeet},
    {"waist", kWaist},
    {"ammo", kAmmo},
    {"any", kAny},
    {"any slot", kAny},
}};

// Socket numbers are matched as exact text, so "07" or "7a" gets no type.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kSocketTypes{{
    {"1", "ORNAMENTATION"},
    {"7", "FOCUS"},
    {"8", "CLICK"},
    {"9", "WORN"},
    {"10", "PROC"},
}};

}  // namespace

std::span<const std::string_view> slot_words_to_paperdoll(std::string_view word) {
  word = trim_unicode_whitespace(word);
  for (const auto& [name, slots] : kLocationWords) {
    // The first matching word wins; comparison ignores ASCII case only.
    if (ascii_iequals(name, word)) return slots;
  }
  // An empty span marks a word that names no equipment; the importer skips these rows before
  // counting.
  return {};
}

std::optional<std::string_view> socket_type_of(std::string_view socket) {
  socket = trim_unicode_whitespace(socket);
  for (const auto& [number, type] : kSocketTypes) {
    // A plain byte comparison after trimming.
    if (number == socket) return type;
  }
  return std::nullopt;
}

}  // namespace vaz
